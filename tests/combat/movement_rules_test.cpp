/*
 * Checks the movement formulas on plain numbers: the speed from a state of boosts and health, the
 * factor for walking at an angle to the view, and the place of the camera when something blocks
 * it. The speed cases change copies of a human and a zombie baseline, while the other two tests
 * pass their inputs directly.
 */
#include "combat/movement_rules.h"

#include <gtest/gtest.h>

#include "tests/support/vector_expect.h"

namespace {

TEST(MovementRules, Speed) {
    struct Case {
        const char* what;
        SpeedState s;
        float expected;
    };
    SpeedState human;
    // The on-rate is a share of 100, so 0.5 switches the boost on at a boostTime of 50. The
    // boosted speed is then 8 x (1 + 0.25) = 10.
    human.speed = 8.0f;
    human.boostMoveOnRate = 0.5f;
    human.boostMoveSpeed = 0.25f;
    SpeedState zombie = human;
    zombie.playType = PLAY_TYPE::ZOMBIE;
    zombie.zombieBoostSpeed = 0.5f;

    auto with = [](SpeedState s, auto change) {
        change(s);
        return s;
    };
    const Case cases[] = {
        {"human, no drink", human, 8.0f},
        {"human, boost below threshold", with(human, [](SpeedState& s) { s.boostTime = 49; }),
         8.0f},
        {"human, boost at threshold", with(human, [](SpeedState& s) { s.boostTime = 50; }), 10.0f},
        // Without "boost_move" the threshold is 0 and every human is boosted by 0.
        {"human, no boost tuning",
         with(human,
              [](SpeedState& s) {
                  s.boostMoveOnRate = 0;
                  s.boostMoveSpeed = 0;
              }),
         8.0f},
        {"zombie ignores the drink", with(zombie, [](SpeedState& s) { s.boostTime = 100; }), 8.0f},
        {"zombie boost", with(zombie, [](SpeedState& s) { s.zombieBoostTime = 0.1f; }), 12.0f},
        // 7.6 missing HP count as 7.
        {"hurt gentleman",
         with(human,
              [](SpeedState& s) {
                  // Missing health adds speed in whole points: 100 - 92.4 = 7.6 counts as 7, and 8
                  // + 7 x 0.5 = 11.5.
                  s.gentleman = true;
                  s.masochism = 0.5f;
                  s.maxHP = 100;
                  s.currentHP = 92.4f;
              }),
         11.5f},
        {"masochism without the skin",
         with(human,
              [](SpeedState& s) {
                  s.masochism = 0.5f;
                  s.maxHP = 100;
                  s.currentHP = 50;
              }),
         8.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MovementRules::GetSpeed(c.s), c.expected) << c.what;

    EXPECT_TRUE(
        MovementRules::IsBoostMove(with(human, [](SpeedState& s) { s.boostMoveOnRate = 0; })));
    EXPECT_FALSE(MovementRules::IsBoostMove(zombie));
}

TEST(MovementRules, AngleFactor) {
    struct Case {
        float angle, minAngle, shotSlow, bonusSlow, expected;
    };
    // The angle blends from 1 down to minAngle: at 90 that is 0.3 + 0.5 x 0.7 = 0.65. The shot
    // slow is subtracted next, a negative result becomes 0.1, and the backwards bonus multiplies
    // last. In the final case 0.3 - 0.5 gives 0.1, then 0.1 x (1 + 1) = 0.2; taking the bonus
    // first would end at 0.1.
    const Case cases[] = {
        {0, 0.3f, 0, 0, 1.0f},                                   // straight ahead
        {90, 0.3f, 0, 0, 0.65f},                                 // sideways: half way
        {180, 0.3f, 0, 0, 0.3f},                                 // straight back
        {180, 0.3f, 0, 0.5f, 0.45f},                             // backwards bonus
        {160, 0.3f, 0, 0.5f, 0.3f + (1 - 160.0f / 180) * 0.7f},  // 160 is not yet backwards
        {0, 0.3f, 1.5f, 0, 0.1f},                                // a shot slow below 0 gives 0.1
        {0, 0.3f, 1.0f, 0, 0.0f},                                // exactly 0 stays 0
        {180, 0.3f, 0.5f, 1.0f, 0.2f},  // the floor, then the backwards bonus
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MovementRules::AngleFactor(c.angle, c.minAngle, c.shotSlow, c.bonusSlow),
                    c.expected, 1e-5f)
            << c.angle << " " << c.shotSlow;
}

TEST(MovementRules, CameraComesInFrontOfObstacles) {
    const glm::vec3 rest{0, 0, -12};
    testsupport::ExpectNear(MovementRules::CameraTarget(rest, false, 0), rest);
    // An obstacle at 2 with a rest offset of 12 pulls the target in to 7.5.
    testsupport::ExpectNear(MovementRules::CameraTarget(rest, true, 2), glm::vec3(0, 0, -7.5f));
    // At 7 the offset reaches less than the margin past it: rest offset.
    testsupport::ExpectNear(MovementRules::CameraTarget(rest, true, 7), rest);
    // The edge of the margin: 6.5 + 5.5 is exactly the rest distance of 12, just as 2 + 5.5 gave
    // 7.5, so the camera does not jump where the pull begins.
    testsupport::ExpectNear(MovementRules::CameraTarget(rest, true, 6.5f), glm::vec3(0, 0, -12));
    // A zero offset has no direction to normalise; the result must still be zero and not NaN.
    testsupport::ExpectNear(MovementRules::CameraTarget(glm::vec3(0), true, 0), glm::vec3(0));
}

}  // namespace
