/*
 * Checks the arithmetic of a shot on plain values, with no scene or player: how many pellets leave
 * and in which pattern, their angles or times, the aim, the delay, the spread and the melee reach.
 * Each rule is called as a static function, and the cases sit on the edges where a rule changes
 * its answer.
 */
#include "combat/shot_rules.h"

#include <gtest/gtest.h>

#include "foundation/data/records/weapon_data.h"
#include "tests/support/vector_expect.h"

namespace {

TEST(ShotRules, PelletsAndPattern) {
    struct Case {
        int count, bonus;
        float gap;
        int pellets;
        ShotPattern pattern;
    };
    const Case cases[] = {
        {1, 3, 0.1f, 1, ShotPattern::SINGLE},  // the bonus and the gap need 2 or more
        {1, 0, 0, 1, ShotPattern::SINGLE},    {3, 0, 0, 3, ShotPattern::FAN},
        {3, 2, 0, 5, ShotPattern::FAN},       {2, 0, 0.1f, 2, ShotPattern::BURST},
    };
    for (const Case& c : cases) {
        // The finished pellet count, bonus included, is what goes into the pattern. With two or
        // more pellets, a gap in time makes a burst and no gap makes a fan.
        const int pellets = ShotRules::PelletCount(c.count, c.bonus);
        EXPECT_EQ(pellets, c.pellets) << c.count << "+" << c.bonus;
        EXPECT_EQ(ShotRules::Pattern(pellets, c.gap), c.pattern) << c.count;
    }
}

TEST(ShotRules, FanAngles) {
    // The spread widens the fan by its size whatever its sign: (10 + 4) / 2 = 7 to either side.
    // Five pellets over 8 degrees stand 8 / 4 = 2 apart. A single pellet has no fan and takes the
    // signed spread itself as its angle.
    EXPECT_EQ(ShotRules::FanAngles(3, 4, 10), (std::vector<float>{-7, 0, 7}));
    EXPECT_EQ(ShotRules::FanAngles(3, -4, 10), (std::vector<float>{-7, 0, 7}));
    EXPECT_EQ(ShotRules::FanAngles(5, 0, 8), (std::vector<float>{-4, -2, 0, 2, 4}));
    EXPECT_EQ(ShotRules::FanAngles(1, 3, 10), (std::vector<float>{3}));
    EXPECT_TRUE(ShotRules::FanAngles(0, 3, 10).empty());
}

TEST(ShotRules, BurstSteps) {
    const std::vector<float> times = ShotRules::BurstTimes(3, 0.1f);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_FLOAT_EQ(times[0], 0.0f);
    EXPECT_FLOAT_EQ(times[1], 0.1f);
    EXPECT_FLOAT_EQ(times[2], 0.2f);
    EXPECT_TRUE(ShotRules::BurstTimes(0, 0.1f).empty());
    EXPECT_TRUE(ShotRules::BurstTimes(-2, 0.1f).empty());
}

TEST(ShotRules, AimDirectionAndTarget) {
    // The height of the facing is dropped, not renormalised; a yaw of 90 turns +z into +x.
    testsupport::ExpectNear(ShotRules::ShotDirection({0, 0.6f, 0.8f}, 0), glm::vec3(0, 0, 0.8f),
                            1e-6f);
    testsupport::ExpectNear(ShotRules::ShotDirection({0, 0, 1}, 90), glm::vec3(1, 0, 0), 1e-6f);
    testsupport::ExpectNear(ShotRules::TargetPoint({1, 1, 1}, {0, 0, 1}, -90, 10),
                            glm::vec3(-9, 1, 1), 1e-5f);
}

TEST(ShotRules, ShotDelay) {
    WeaponData rpg;
    rpg._name = "RPG";
    rpg._time = 2.0f;
    WeaponData smg;
    smg._name = "Hornet";
    smg._time = 0.2f;
    // The rocket launcher loses its bonus in seconds and ignores its class's bonus.
    EXPECT_FLOAT_EQ(ShotRules::ShotDelay(&rpg, 0.5f, 0.9f), 1.5f);
    EXPECT_FLOAT_EQ(ShotRules::ShotDelay(&rpg, 3.0f, 0), -1.0f);  // ready on the next frame
    // The class bonus is a share of the delay, 0.2 x (1 - 0.25) = 0.15, and the bonus in seconds
    // is ignored.
    EXPECT_FLOAT_EQ(ShotRules::ShotDelay(&smg, 0.5f, 0.25f), 0.15f);
    EXPECT_EQ(ShotRules::ShotDelay(nullptr, 1, 1), 0.0f);
}

TEST(ShotRules, SpreadGrowsWithSpeed) {
    EXPECT_FLOAT_EQ(ShotRules::SpreadBound(1, 5, 0), 1);
    // The bound runs from the first value to the second as the speed goes from 0 to 7: 1 + 4 x 3.5
    // / 7 = 3. Speeds outside that range are clamped to its ends.
    EXPECT_FLOAT_EQ(ShotRules::SpreadBound(1, 5, 3.5f), 3);
    EXPECT_FLOAT_EQ(ShotRules::SpreadBound(1, 5, 20), 5);
    EXPECT_FLOAT_EQ(ShotRules::SpreadBound(1, 5, -2), 1);
}

TEST(ShotRules, MeleeReach) {
    const glm::vec3 at{0, 0, 0}, forward{0, 0, 1};
    struct Case {
        const char* what;
        glm::vec3 target;
        bool hit;
    };
    // Reach 2: the swing reaches 3.
    const Case cases[] = {
        {"straight ahead", {0, 0, 2.9f}, true},
        {"exactly 1.5 x reach is out", {0, 0, 3}, false},
        {"exactly beside (90 degrees)", {2, 0, 0}, true},
        {"a little behind", {2, 0, -0.01f}, false},
        {"standing on the attacker", {0, 0, 0}, true},
    };
    // The distance limit is exclusive while the angle limit is inclusive. A target on the same
    // spot has no direction at all and must still be hit.
    for (const Case& c : cases)
        EXPECT_EQ(ShotRules::InMeleeReach(at, forward, c.target, 2), c.hit) << c.what;
}

}  // namespace
