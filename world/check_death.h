#pragma once
// The first leaf of every bot's tree and of the treasure zombie's: the
// character is alive. A dead one's tree goes no further.

#include "combat/unit.h"
#include "platform/core/ref.h"
#include "world/behavior_tree.h"

class CheckDeath : public Node {
public:
    explicit CheckDeath(Unit* unit) : _unit(unit) {}
    bool Run() override {
        Unit* unit = _unit.get();
        return unit && unit->IsLive();
    }

private:
    engine::Ref<Unit> _unit;
};
