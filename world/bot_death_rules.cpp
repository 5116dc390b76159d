/*
 * Small calculations for a bot's spawn protection and its taunts; no state is kept between calls.
 */
#include "world/bot_death_rules.h"

#include <algorithm>

#include "foundation/data/records/emoticon_data.h"
#include "platform/core/random.h"

float BotDeathRules::SpawnProtection(double elapsed) {
    // 4 s elapsed leaves 6 s, 12 s leaves none, and a negative elapsed time still gives at most
    // 10.
    return static_cast<float>(std::clamp(SPAWN_PROTECTION - elapsed, 0.0, 10.0));
}

bool BotDeathRules::RollEmote() {
    return engine::Random::Range(0, 100) < EMOTE_CHANCE;
}

int BotDeathRules::DrawEmoticon(const std::vector<const EmoticonData*>& list) {
    if (list.empty()) return 0;
    const EmoticonData* e = list[engine::Random::Range(0, static_cast<int>(list.size()))];
    return e ? e->_id : 0;
}
