/*
 * Stores a plain pointer to the registered roster, one per client, without owning it; LocalPlayer
 * tests it before the virtual call.
 */
#include "match/match_roster.h"

#include "platform/core/engine_local.h"

namespace {

// The registered roster of each client.
engine::EngineLocal<MatchRoster*> g_roster{nullptr};

}  // namespace

void MatchRoster::Set(MatchRoster* roster) {
    g_roster = roster;
}

MatchRoster* MatchRoster::Get() {
    return g_roster;
}

MatchCharacter* MatchRoster::LocalPlayer() {
    return g_roster ? g_roster->GetPlayer() : nullptr;
}
