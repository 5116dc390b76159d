/*
 * Checks the falling crate's animation: the controller validates without an error, and its Fall
 * state plays once and fires a single event, "Open", at its very end.
 */
#include "world/crate_animator_definition.h"

#include <gtest/gtest.h>

namespace {

TEST(CrateAnimator, TheCrateOpensAsItsFallEnds) {
    auto crate = CrateFallAnimatorController();
    EXPECT_EQ(crate->Validate(), "");
    const engine::AnimatorState* fall = nullptr;
    for (const auto& s : crate->layers.at(0).states)
        if (s.name == "Fall") fall = &s;
    // This stops the test on null, as the lines below dereference the state.
    ASSERT_NE(fall, nullptr);
    EXPECT_FALSE(fall->loop);
    ASSERT_EQ(fall->events.size(), 1u);
    EXPECT_EQ(fall->events[0].functionName, "OnCallback");
    EXPECT_EQ(fall->events[0].stringParameter, "Open");
    EXPECT_FLOAT_EQ(fall->events[0].time, fall->length);
}

}  // namespace
