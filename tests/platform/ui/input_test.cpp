/*
 * Feeds raw touch, key, axis and text events into the input layer and checks what a game sees of
 * them frame by frame. Injected events wait in line until a step publishes them, and opposite
 * events such as down and up are spread over separate frames so that neither is lost. Tests
 * therefore alternate between injecting and stepping, and read the state after each step.
 */
#include <gtest/gtest.h>

#include "platform/ui/input.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

class InputTest : public ::testing::Test {
protected:
    // Lists the phases in the order of the touches, so one comparison checks both their number and
    // their order.
    std::vector<TouchPhase> Phases() {
        std::vector<TouchPhase> out;
        for (auto& t : Input::touches()) out.push_back(t.phase);
        return out;
    }
    testsupport::EngineHarness h;
};

TEST_F(InputTest, TouchesGoThroughTheirPhasesOneFrameAtATime) {
    Input::InjectTouchDown(3, {10, 10});
    // Moved and lifted before the next frame: the touch still has its first
    // frame, and ends in the next one with its last movement.
    Input::InjectTouchMove(3, {14, 13});
    Input::InjectTouchUp(3);
    h.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The first frame reports where the finger went down, not (14, 13), where it had already
    // moved.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10, 10));
    h.Step();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
    // The movement held back from the first frame: (14 - 10, 13 - 10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(4, 3));
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Down again at once after a lift: a new touch from the next frame.
    Input::InjectTouchDown(3, {1, 1});
    h.Step();
    Input::InjectTouchUp(3);
    Input::InjectTouchDown(3, {50, 50});
    h.Step();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
    h.Step();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(50, 50));
}

TEST_F(InputTest, FingersKeepTheOrderTheyWentDownIn) {
    Input::InjectTouchDown(0, {1, 1});
    h.Step();
    Input::InjectTouchDown(1, {2, 2});
    Input::InjectTouchMove(0, {1, 5});
    h.Step();
    // Finger 0 stays first although its move was injected after finger 1 went down.
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Began}));
    h.Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Stationary}));
    Input::InjectTouchCancel(0);
    h.Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Stationary}));
    h.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // Events for a finger that is not down are dropped.
    Input::InjectTouchMove(5, {9, 9});
    Input::InjectTouchUp(5);
    h.Step();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, KeysAndAxesAndTheirResetForTheRestOfTheFrame) {
    Input::InjectKey(KeyCode::Escape, true);
    Input::InjectKey(KeyCode::Escape, false);
    Input::SetAxis("Horizontal", 0.5f);
    Input::SetAxisForFrame("RotH", 12.0f);
    // An axis can be read as soon as it is written, with no step in between.
    EXPECT_EQ(Input::GetAxis("RotH"), 12.0f);
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_EQ(Input::GetAxis("RotH"), 0.0f);  // written for the previous frame only
    // A name that was never written reads as zero.
    EXPECT_EQ(Input::GetAxis("Never"), 0.0f);

    // Hides the input for the rest of this frame without erasing it. After the next step the
    // stored 0.5 is back, and the key's release still comes through.
    Input::ResetInputAxes();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
}

TEST_F(InputTest, TypedTextKeepsOnlyPrintableUtf8) {
    // Both control characters are dropped, the line break included.
    Input::InjectText("ab\x01\n");
    Input::InjectText("\xc3\xa9\xff\xe4\xb8");  // é, a stray byte, a cut sequence
    Input::InjectText("\xed\x95\x9c");          // 한
    h.Step();
    // The pieces are joined in the order they came. The cut sequence lacks its third byte, and the
    // next piece starts a character of its own, so nothing completes it.
    EXPECT_EQ(Input::inputString(), "ab\xc3\xa9\xed\x95\x9c");
    h.Step();
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
