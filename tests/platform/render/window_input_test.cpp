/*
 * Feeds hand-made device events to WindowInput and checks what the game then reads from Input,
 * with no window open. Feed passes an event on, a harness step makes it visible to Input, and
 * FinishFrame writes the per-frame axes, so tests that read axes go through Frame. Mouse events
 * carry window units and finger events carry fractions of the window, both measured from the top,
 * while Input reports screen pixels from the bottom.
 */
#include <gtest/gtest.h>

#include "platform/render/window/window_input.h"
#include "platform/ui/input.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::render::DeviceEvent;
using engine::render::DeviceKey;
using Type = engine::render::DeviceEvent::Type;

// The button defaults to 0, the left one, and is of no interest for plain moves.
DeviceEvent Mouse(Type type, float x, float y, int button = 0, bool down = false) {
    DeviceEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    e.down = down;
    return e;
}
DeviceEvent Key(DeviceKey k, bool down) {
    DeviceEvent e;
    e.type = Type::Key;
    e.key = k;
    e.down = down;
    return e;
}
// The id is the device's own and can be any number; x and y run from 0 to 1 across the window.
DeviceEvent Finger(Type type, int64_t id, float x, float y) {
    DeviceEvent e;
    e.type = type;
    e.finger = id;
    e.x = x;
    e.y = y;
    return e;
}

class WindowInputTest : public ::testing::Test {
protected:
    // The mapping is passed with each event, so a test can change screen before it feeds anything.
    void Feed(const DeviceEvent& e) { input.Handle(e, screen); }
    // One frame: the events so far apply, then this frame's turn is written.
    void Frame() {
        harness.Step();
        input.FinishFrame();
    }

    testsupport::EngineHarness harness;
    engine::render::WindowInput input;
    // Window size first, then size in pixels. Here they are equal, so one window unit is one
    // pixel.
    engine::render::ScreenMapping screen{1136, 640, 1136, 640};
};

TEST_F(WindowInputTest, LeftButtonIsTouchZeroInScreenPixelsFromTheBottom) {
    screen = {568, 320, 1136, 640};  // a high-density display: two pixels per window unit
    Feed(Mouse(Type::MouseButton, 100, 20, 0, true));
    harness.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // x is 100 * 2 = 200. y is flipped: 640 - 20 * 2 = 600.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 600));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(200, 600));

    Feed(Mouse(Type::MouseMove, 110, 20));
    harness.Step();
    // Ten window units to the right make twenty pixels.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));
    Feed(Mouse(Type::MouseButton, 110, 20, 0, false));
    harness.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the left button is the touch, not a second one";
}

TEST_F(WindowInputTest, TouchScreenFingersTakeTheLowestFreeIds) {
    Feed(Mouse(Type::MouseButton, 10, 10, 0, true));
    Feed(Finger(Type::FingerDown, 9001, 0.5f, 0.25f));
    harness.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // 0.5 * 1136 = 568 across, and (1 - 0.25) * 640 = 480 up from the bottom. The finger gets id 1
    // because the mouse still holds 0.
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(568, 480));

    Feed(Mouse(Type::MouseButton, 10, 10, 0, false));
    Feed(Finger(Type::FingerDown, 9002, 0.1f, 0.1f));
    // An ended touch is still listed for one step, with its Ended phase, so a second step is
    // needed before only the two fingers remain.
    harness.Step(2);
    ASSERT_EQ(Input::touchCount(), 2);
    // The list index is not the finger id: the older finger comes first with id 1, and the new one
    // follows with the reused id 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the id the mouse let go";

    Feed(Finger(Type::FingerUp, 9001, 0.5f, 0.25f));
    Feed(Finger(Type::FingerMove, 4242, 0.2f, 0.2f));  // unknown finger: nothing
    harness.Step(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(WindowInputTest, MoveKeysHoldTheAxesAndFocusLossLetsGo) {
    struct Case {
        std::vector<DeviceKey> held;
        glm::vec2 axes;
    };
    // Letters and arrows drive the same axes. Two keys for one direction give 1, not 2, and
    // opposite keys cancel to 0.
    for (const Case& c : std::vector<Case>{{{DeviceKey::W}, {0, 1}},
                                           {{DeviceKey::A, DeviceKey::Down}, {-1, -1}},
                                           {{DeviceKey::Right, DeviceKey::D}, {1, 0}},
                                           {{DeviceKey::A, DeviceKey::D}, {0, 0}}}) {
        for (DeviceKey k : c.held) Feed(Key(k, true));
        Frame();
        EXPECT_EQ(glm::vec2(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")), c.axes);
        // Releasing the keys must bring both axes back to zero, which also gives the next case a
        // clean start.
        for (DeviceKey k : c.held) Feed(Key(k, false));
        Frame();
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    }

    Input::SetAxis("Horizontal", 0.4f);  // the on-screen stick is not overwritten
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.4f);

    Feed(Key(DeviceKey::W, true));
    Feed(Mouse(Type::MouseButton, 10, 10, 0, true));
    Frame();
    // No key-up or button-up is fed after this. Losing focus alone has to release W and end the
    // touch, which is reported as Canceled rather than Ended.
    DeviceEvent lost;
    lost.type = Type::FocusLost;
    Feed(lost);
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(WindowInputTest, RightDragTurnsForTheFrameAndEscapeIsTheBackKey) {
    // This move only sets where the pointer starts. With the button down the steps are +30 and -5,
    // so the turn for the frame is 25.
    Feed(Mouse(Type::MouseMove, 100, 100));
    Feed(Mouse(Type::MouseButton, 100, 100, 1, true));
    Feed(Mouse(Type::MouseMove, 130, 90));
    Feed(Mouse(Type::MouseMove, 125, 80));
    Frame();
    EXPECT_EQ(Input::GetAxis("RotH"), 25.0f);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::touchCount(), 0) << "the right button is not a touch";
    // The button is still held but nothing moved, so the turn must fall to zero instead of
    // repeating the last value.
    Frame();
    EXPECT_EQ(Input::GetAxis("RotH"), 0.0f);

    Feed(Mouse(Type::MouseButton, 125, 80, 1, false));
    Feed(Mouse(Type::MouseMove, 200, 80));  // moving without the button turns nothing
    Frame();
    EXPECT_EQ(Input::GetAxis("RotH"), 0.0f);

    Feed(Key(DeviceKey::Escape, true));
    harness.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // A key-repeat event and the release land in the same step, and the release must still be
    // reported.
    DeviceEvent repeat = Key(DeviceKey::Escape, true);
    repeat.repeat = true;
    Feed(repeat);
    Feed(Key(DeviceKey::Escape, false));
    harness.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

}  // namespace
