#include "hud/hud_match.h"

#include "platform/core/engine_local.h"

namespace {

// The match the displays of the current client see.
engine::EngineLocal<HudMatch*> g_match{nullptr};

}  // namespace

void HudMatch::Set(HudMatch* match) {
    g_match = match;
}

HudMatch* HudMatch::Get() {
    return g_match.value();
}

HudPlayer* HudMatch::Player() {
    HudMatch* match = g_match.value();
    return match ? match->GetPlayer() : nullptr;
}
