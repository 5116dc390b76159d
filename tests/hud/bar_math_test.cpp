/*
 * Checks the arithmetic behind bars and timers without an engine: a fill stays between 0 and 1,
 * and a countdown reports its end once it reaches or passes zero.
 */
#include "hud/bar_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(BarMath, FillsShowNothingForAZeroOrNegativeMaximum) {
    const float inf = std::numeric_limits<float>::infinity();
    // Infinity over infinity is NaN, as is anything over a NaN maximum; both rows must still give
    // an empty bar.
    struct Row {
        float part, whole, fill;
    } rows[] = {
        {5, 10, 0.5f}, {15, 10, 1.0f}, {-3, 10, 0.0f},   {5, 0, 0.0f},
        {0, 0, 0.0f},  {5, -2, 0.0f},  {inf, inf, 0.0f}, {5, std::nanf(""), 0.0f},
    };
    for (const Row& r : rows)
        EXPECT_EQ(hudbar::Fill(r.part, r.whole), r.fill) << r.part << " / " << r.whole;
    EXPECT_EQ(hudbar::Rate(15, 10), 1.5f);  // a rate is not clamped
}

TEST(BarMath, ATimerEndsOnTheFrameItReachesZeroEvenPastIt) {
    float timer = 3.0f;
    int frames = 0;
    while (!hudbar::RunDown(timer, 1.0f / 60.0f)) ++frames;
    // The call that ends the loop is not counted by its body, hence the added one: 3 s at 60
    // frames per second.
    EXPECT_EQ(frames + 1, 180);
    float jumped = 0.5f;
    EXPECT_TRUE(hudbar::RunDown(jumped, 2.0f));  // one long frame past the end
    EXPECT_LT(jumped, 0.0f);
}

}  // namespace
