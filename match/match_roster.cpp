#include "match/match_roster.h"

#include "platform/core/static_reset.h"

namespace {

MatchRoster* g_roster = nullptr;

void ResetRoster() {
    g_roster = nullptr;
}

}  // namespace

void MatchRoster::Set(MatchRoster* roster) {
    engine::StaticReset::Register(&ResetRoster);
    g_roster = roster;
}

MatchRoster* MatchRoster::Get() {
    return g_roster;
}

MatchCharacter* MatchRoster::LocalPlayer() {
    return g_roster ? g_roster->GetPlayer() : nullptr;
}
