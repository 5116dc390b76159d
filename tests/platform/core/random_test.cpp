/*
 * Checks the ends of the integer and float ranges and that a seed repeats its numbers. The static
 * Random calls draw from the live harness's engine, so each test needs one first.
 */
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::Random;

TEST(RandomTest, IntRangeIsHalfOpenAndGivesTheLowerEndWhenEmpty) {
    testsupport::EngineHarness h;
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    bool seen[3] = {};
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        // Shifts the values -1 to 1 onto the indices 0 to 2.
        seen[v + 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(RandomTest, FloatsReachBothEndsOfTheUnitInterval) {
    testsupport::EngineHarness h;
    auto& src = h.engine().randomSource();
    src.OverrideForTests([] { return uint64_t{0}; });
    EXPECT_EQ(Random::value(), 0.0f);
    src.OverrideForTests([] { return uint64_t{Random::kFloatSteps}; });
    EXPECT_EQ(Random::value(), 1.0f);
    // The float range includes its upper end, unlike the integer one: 2 + 1 * (4 - 2) = 4.
    EXPECT_EQ(Random::Range(2.0f, 4.0f), 4.0f);
    // Removes the override, so the loop below draws ordinary numbers.
    src.OverrideForTests(nullptr);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    std::vector<int> a, b;
    {
        testsupport::EngineHarness h({.seed = 7});
        for (int i = 0; i < 20; ++i) a.push_back(Random::Range(0, 1000));
    }
    {
        // A new harness, so the sequence starts over from the seed.
        testsupport::EngineHarness h({.seed = 7});
        for (int i = 0; i < 20; ++i) b.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(a, b);
}

}  // namespace
