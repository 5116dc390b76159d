#pragma once
// Combat's class-wide state of the running client: which honey areas hold
// which units. Not for other code.

#include "combat/mine_rules.h"

namespace combatstate {
HoneyHolds& Honey();
}  // namespace combatstate
