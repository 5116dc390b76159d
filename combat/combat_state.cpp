/*
 * Holds the client's HoneyHolds in an EngineLocal, handed out by reference.
 */
#include "combat/combat_state.h"

#include "platform/core/engine_local.h"

namespace combatstate {

namespace {
engine::EngineLocal<HoneyHolds> g_honey;
}  // namespace

HoneyHolds& Honey() {
    return g_honey.value();
}

}  // namespace combatstate
