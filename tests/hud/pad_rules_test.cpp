/*
 * Checks the pad's decisions as plain functions, with no engine or scene: whether a press arms the
 * shot, how far a drag turns, and whether an armed touch fires while held or at its release.
 */
#include "hud/pad_rules.h"

#include <gtest/gtest.h>

namespace {

using padrules::Firing;

TEST(PadRules, APressArmsBelowNinetyPixelsFromTheShotButton) {
    const glm::vec2 button(900, 200);
    // The distance is a circle's and the limit is strict, so exactly 90 is outside. The diagonal
    // cases matter: 63.7 on both axes would pass a check made per axis.
    EXPECT_TRUE(padrules::ArmsShot(button, button));
    EXPECT_TRUE(padrules::ArmsShot(button, button + glm::vec2(89, 0)));
    EXPECT_FALSE(padrules::ArmsShot(button, button + glm::vec2(90, 0)));
    EXPECT_FALSE(padrules::ArmsShot(button, button + glm::vec2(0, -90)));
    EXPECT_TRUE(padrules::ArmsShot(button, button + glm::vec2(62.9f, 62.9f)));   // 88.95
    EXPECT_FALSE(padrules::ArmsShot(button, button + glm::vec2(63.7f, 63.7f)));  // 90.09
}

TEST(PadRules, TurnRateFollowsTheSensitivity) {
    // The factor is 0.6 times the sensitivity plus 0.1, so even 0 still turns. At 0.5 it is 0.4,
    // and 10 pixels give 4.
    EXPECT_FLOAT_EQ(padrules::Turn(10, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(padrules::Turn(10, 0.5f), 4.0f);
    EXPECT_FLOAT_EQ(padrules::Turn(10, 1.0f), 7.0f);
    EXPECT_FLOAT_EQ(padrules::Turn(-25, 0.5f), -10.0f);
}

TEST(PadRules, WhenAnArmedTouchFires) {
    Firing single{.humanShown = true, .shotTouch = true};
    Firing automatic = single;
    automatic.autoShot = true;
    Firing zombie{.zombieShown = true, .shotTouch = true};
    struct Row {
        const char* what;
        Firing f;
        bool release, held;
    } rows[] = {
        {"single", single, true, false},
        {"automatic", automatic, false, true},
        {"zombie", zombie, true, true},
        {"no display", Firing{.shotTouch = true}, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(padrules::ReleaseFires(r.f), r.release);
        EXPECT_EQ(padrules::HeldFires(r.f), r.held);
        // Each of these blocks every way of firing.
        for (auto block :
             {+[](Firing& f) { f.shotTouch = false; }, +[](Firing& f) { f.casting = true; },
              +[](Firing& f) { f.bombReady = true; },
              +[](Firing& f) { f.currentShotDelay = 0.01f; }}) {
            // The copy keeps the blocks apart, so each one is shown to be enough alone.
            Firing f = r.f;
            block(f);
            EXPECT_FALSE(padrules::ReleaseFires(f));
            EXPECT_FALSE(padrules::HeldFires(f));
        }
    }
    // The human display decides while it is shown, even beside a zombie one.
    Firing both = single;
    both.zombieShown = true;
    EXPECT_FALSE(padrules::HeldFires(both));
}

}  // namespace
