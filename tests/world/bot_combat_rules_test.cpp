#include "world/bot_combat_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "tests/support/engine_harness.h"
#include "tests/support/vector_expect.h"

namespace {

using Band = BotCombatRules::Band;

TEST(BotCombatRules, ScanPeriodByLevelWithAFloor) {
    const struct {
        int level;
        float period;
    } cases[] = {{1, 3}, {2, 2}, {3, 1}, {4, 1}, {9, 1}};
    for (const auto& c : cases) EXPECT_EQ(BotCombatRules::FindTime(c.level), c.period) << c.level;
    EXPECT_EQ(BotCombatRules::FindTime(BotCombatRules::DEFAULT_LEVEL), 1.0f);
}

TEST(BotCombatRules, DistanceBands) {
    const struct {
        float metres;  // to the target
        float reach;   // of the weapon
        bool zombie;
        Band band;
    } cases[] = {
        {10, 8, false, Band::CHASE},  // 100 lies between 64 and 114
        {12, 8, false, Band::DROP},   // 144 > 114
        {7, 8, false, Band::CHECK_SIGHT},
        {8, 8, false, Band::ATTACK},  // right at the rim
        {2, 8, false, Band::ATTACK},  // point blank: no sight check
        {1, 8, false, Band::ATTACK},
        {3, 8, false, Band::CHECK_SIGHT},
        // Against a zombie the reach is 2.5 m shorter: 5.5 m.
        {7, 8, true, Band::CHASE},
        {5, 8, true, Band::CHECK_SIGHT},
        {9.5f, 8, true, Band::DROP},  // 90.25 > 30.25 + 50
    };
    for (const auto& c : cases)
        EXPECT_EQ(BotCombatRules::DistanceBand(c.metres * c.metres, c.reach, c.zombie), c.band)
            << c.metres << " m, reach " << c.reach << (c.zombie ? " zombie" : "");
}

// The zombie correction only shortens the reach: a weapon of under 2.5 m
// (the chicken's 0, a zombie hand's 1.6) has no reach left against a
// zombie, rather than one that grows as the weapon gets shorter.
TEST(BotCombatRules, TheZombieCorrectionNeverLengthensAShortReach) {
    const struct {
        float metres;
        float reach;
        bool zombie;
        Band band;
    } cases[] = {
        {1.5f, 0, true, Band::CHASE},  // not point blank: nothing to hit with
        {2.4f, 0, true, Band::CHASE},
        {7.2f, 0, true, Band::DROP},  // 51.84 > 0 + 50
        {7.0f, 0, true, Band::CHASE},
        {1.0f, 1.6f, true, Band::CHASE},
        {7.2f, 1.6f, true, Band::DROP},
        {0.0f, 2.5f, true, Band::ATTACK},  // no reach, but standing on it
        {3.0f, 2.5f, true, Band::CHASE},
        {0.4f, 3.0f, true, Band::ATTACK},  // a 0.5 m reach, unchanged
        {1.0f, 3.0f, true, Band::CHASE},
        // Players get no correction at all.
        {1.5f, 0, false, Band::CHASE},
        {1.5f, 1.6f, false, Band::ATTACK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BotCombatRules::DistanceBand(c.metres * c.metres, c.reach, c.zombie), c.band)
            << c.metres << " m, reach " << c.reach << (c.zombie ? " zombie" : "");
}

glm::vec3 AtYaw(float degrees) {
    const float r = glm::radians(degrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}

TEST(BotCombatRules, ViewCone) {
    EXPECT_EQ(BotCombatRules::ViewAngle(false, false), 180.0f);
    EXPECT_EQ(BotCombatRules::ViewAngle(true, false), 360.0f);
    EXPECT_EQ(BotCombatRules::ViewAngle(false, true), 360.0f);

    const glm::vec3 forward{0, 0, 1};
    const struct {
        float targetYaw;  // degrees off the bot's facing
        float view;
        bool seen;
    } cases[] =
        {
            {0, 180, true},    {89, 180, true}, {-89, 180, true}, {91, 180, false},
            {180, 180, false}, {91, 360, true}, {179, 360, true}, {-179, 360, true},
            {180, 360, false},  // only straight behind is out of an all-round view
        };
    for (const auto& c : cases)
        EXPECT_EQ(BotCombatRules::InView(forward, AtYaw(c.targetYaw), c.view), c.seen)
            << c.targetYaw << " deg in a " << c.view << " deg view";
}

TEST(BotCombatRules, AnIdleAssassinNoticesWithinFifteenMetres) {
    EXPECT_TRUE(BotCombatRules::AssassinNotices(225.0f));
    EXPECT_TRUE(BotCombatRules::AssassinNotices(0.0f));
    EXPECT_FALSE(BotCombatRules::AssassinNotices(225.5f));
}

TEST(BotCombatRules, AnUnseenTargetInReachIsChasedUnlessTheBotIsTheWeaker) {
    const struct {
        float own, target;
        bool chase;
    } cases[] = {
        {0.6f, 1.0f, true},  {0.5f, 0.4f, true},  {1.0f, 0.0f, true},
        {0.5f, 0.5f, false}, {0.2f, 0.9f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BotCombatRules::ChaseUnseen(c.own, c.target), c.chase)
            << c.own << " " << c.target;
}

TEST(BotCombatRules, AimLagTurnsAGrowingFractionAndStartsOverAtOne) {
    // aim 1 over quarter-second frames: a quarter, a half, three quarters,
    // the whole way, then a quarter again.
    float acc = 0.0f;
    for (float expected : {0.25f, 0.5f, 0.75f, 1.0f, 0.25f}) {
        const auto aim = BotCombatRules::FollowAim(acc, 1.0f, 0.25f);
        EXPECT_FLOAT_EQ(aim.fraction, expected);
        acc = aim.followAim;
    }
    // A poorer aim (0.5) builds up four times slower.
    EXPECT_FLOAT_EQ(BotCombatRules::FollowAim(0.0f, 0.5f, 0.25f).fraction, 0.0625f);

    const glm::quat from = BotCombatRules::LookRotation({0, 0, 1});
    const glm::quat to = BotCombatRules::LookRotation({1, 0, 0});
    testsupport::ExpectNear(to * glm::vec3(0, 0, 1), {1, 0, 0});
    const glm::vec3 half = BotCombatRules::Lerp(from, to, 0.5f) * glm::vec3(0, 0, 1);
    testsupport::ExpectNear(half, glm::normalize(glm::vec3(1, 0, 1)));
    // The same rotation written the other way round still turns the short way.
    testsupport::ExpectNear(BotCombatRules::Lerp(from, -to, 0.5f) * glm::vec3(0, 0, 1),
                            glm::normalize(glm::vec3(1, 0, 1)));
}

TEST(BotCombatRules, DodgingBacksAwayWhenWeakOrAgainstMeleeZombies) {
    const struct {
        float own, target;
        bool melee;
        bool retreat;
    } cases[] = {
        {0.29f, 0.51f, false, true}, {0.3f, 0.9f, false, false}, {0.1f, 0.5f, false, false},
        {1.0f, 1.0f, true, true},    {0.9f, 0.2f, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BotCombatRules::Retreats(c.own, c.target, c.melee), c.retreat)
            << c.own << " " << c.target << " " << c.melee;

    testsupport::EngineHarness h;
    const glm::vec3 forward = glm::normalize(glm::vec3(1, 0, 1));
    for (int i = 0; i < 200; ++i) {
        const float t = BotCombatRules::DodgeInterval();
        EXPECT_GE(t, 0.2f);
        EXPECT_LE(t, 0.6f);
        const glm::vec3 back = BotCombatRules::DodgeOffset(true, forward);
        EXPECT_EQ(back.y, 0.0f);
        for (float axis : {back.x, back.z}) {
            EXPECT_LE(axis, -2.5f * forward.x + 1e-5f);
            EXPECT_GE(axis, -5.0f * forward.x - 1e-5f);
        }
        const glm::vec3 side = BotCombatRules::DodgeOffset(false, forward);
        EXPECT_LE(std::abs(side.x), 4.0f);
        EXPECT_LE(std::abs(side.z), 4.0f);
        EXPECT_EQ(side.y, 0.0f);
    }
}

}  // namespace
