#pragma once
// Turns the window's events into the interface's input, so a desktop plays
// through the same path as a phone:
//
// - The left mouse button is one touch (finger 0 unless a touch-screen
//   finger holds it, then the lowest free id); the mouse also moves the
//   hover pointer. The right and middle buttons are mouse buttons 1 and 2.
// - A drag with the right button writes its horizontal movement in screen
//   pixels to "RotH" for the frame, as the on-screen turn pad does.
// - W A S D and the arrow keys write "Horizontal" and "Vertical" (-1, 0 or
//   1) whenever the keys held change, and hold them like the move stick.
// - Escape (and a device's back key) is the back key; Return, Backspace,
//   Tab, Space, Delete and the arrows are keys; typed text is text.
// - Touch-screen fingers are touches, each with the lowest free id.
// - Losing the focus lets go of every key, button and finger.
//
// Window points (origin top-left, window units) become screen pixels
// (origin bottom-left, drawable pixels).

#include <cstdint>
#include <map>
#include <set>

#include <glm/glm.hpp>

#include "platform/render/window/device.h"

namespace engine::render {

struct ScreenMapping {
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;

    glm::vec2 FromWindow(float x, float y) const;
    glm::vec2 FromFraction(float x, float y) const;
};

class WindowInput {
public:
    // Feeds one event to the input (applied at the start of the next frame
    // like any injected input). Quit and resize are for the caller.
    void Handle(const DeviceEvent& e, const ScreenMapping& screen);
    // After the events of a frame: writes this frame's "RotH".
    void FinishFrame();

private:
    int TakeFinger();
    void ReleaseAll();
    void WriteMoveAxes();

    std::set<int> fingersInUse_;
    std::map<int64_t, int> touchFingers_;  // touch-screen finger -> touch id
    int mouseFinger_ = -1;                 // touch id while the left button is held
    bool rightHeld_ = false;
    glm::vec2 lastMouse_{0.0f};
    float turn_ = 0.0f;
    std::set<DeviceKey> held_;
    glm::vec2 axes_{0.0f};
};

}  // namespace engine::render
