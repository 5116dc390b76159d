/*
 * Checks three rules for bots: how much spawn protection is left at a given age, which emoticon
 * record is drawn, and how often a bot emotes at all. The last two are random, so they are tested
 * by repeated draws.
 */
#include "world/bot_death_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/data/records/emoticon_data.h"
#include "tests/support/engine_harness.h"

namespace {

TEST(BotDeathRules, SpawnProtectionIsTenSecondsLessTheTimeSinceCreation) {
    const struct {
        double elapsed;
        // A negative elapsed time counts as none: -2 gives the full 10 s, not 12.
        float protection;
    } cases[] = {{0, 10}, {3, 7}, {9.5, 0.5f}, {10, 0}, {25, 0}, {-2, 10}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(BotDeathRules::SpawnProtection(c.elapsed), c.protection) << c.elapsed;
}

TEST(BotDeathRules, AnEmoteIsAnyExistingRecord) {
    testsupport::EngineHarness h;
    EXPECT_EQ(BotDeathRules::DrawEmoticon({}), 0);

    EmoticonData only;
    only._id = 4;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(BotDeathRules::DrawEmoticon({&only}), 4);

    EmoticonData a, b, c;
    a._id = 1;
    b._id = 2;
    c._id = 7;
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(BotDeathRules::DrawEmoticon({&a, &b, &c}));
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 7}));

    int taunts = 0;
    // The result of each roll adds 0 or 1 to the count.
    for (int i = 0; i < 2000; ++i) taunts += BotDeathRules::RollEmote();
    EXPECT_GT(taunts, 50);  // about 100 in 2000
    EXPECT_LT(taunts, 170);
}

}  // namespace
