#pragma once
// Touches, mouse, keys, typed text and named virtual axes, as of this frame.
//
// The platform (or a test) feeds events with the Inject functions at any
// time; they take effect at the start of the next frame, in the order given.
// Each touch lives through the phases Began (its first frame), Moved or
// Stationary, then Ended or Canceled (its last frame). A touch that goes down
// and up between two frames still shows Began in one frame and Ended in the
// next (with any movement fed in between), and likewise a key or mouse
// button pressed and released at once. Events for a finger that is not down
// are dropped.
//
// The mouse stands in for one touch: while its left button is held it is
// the touch with finger id kMousePointerId. Escape is the back key.
//
// Virtual axes are named values that on-screen controls write ("Horizontal"
// and "Vertical" from the move stick, "RotH" from the turn pad) and game code
// reads; an axis never written reads 0. ResetInputAxes makes every axis,
// key and mouse button read as idle for the rest of the frame (touches stay
// readable).
//
// Main thread only, like the rest of the interface.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/pointer_event.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    // Screen pixels, origin bottom-left.
    glm::vec2 position{0.0f};
    // Movement since the previous frame.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    Escape,
    Return,
    Backspace,
    Tab,
    Space,
    Delete,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow
};

class Input {
public:
    // Reading (this frame).
    static int touchCount();
    // The touch at an index in the order the fingers went down (a default
    // touch for an index out of range).
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static glm::vec2 mousePosition();
    // Whether a mouse was ever reported.
    static bool mousePresent();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Text typed since the previous frame (UTF-8, control characters removed).
    static const std::string& inputString();

    static float GetAxis(std::string_view name);
    // Sets a virtual axis until it is set again.
    static void SetAxis(std::string_view name, float value);
    // Sets a virtual axis for this frame only; it reads 0 from the next frame
    // unless set again (the turn pad's movement of the latest drag).
    static void SetAxisForFrame(std::string_view name, float value);
    static void ResetInputAxes();

    // Feeding (applied at the start of the next frame).
    static void InjectTouchDown(int fingerId, const glm::vec2& position);
    static void InjectTouchMove(int fingerId, const glm::vec2& position);
    static void InjectTouchUp(int fingerId);
    static void InjectTouchCancel(int fingerId);
    // A press and release at one point: Began next frame, Ended the frame after.
    static void InjectTap(const glm::vec2& position, int fingerId = 0);
    static void InjectMouseMove(const glm::vec2& position);
    static void InjectMouseButton(int button, bool down);
    static void InjectKey(KeyCode key, bool down);
    static void InjectText(std::string_view utf8);

    // Applies the fed events for a new frame (run by the frame hook).
    static void BeginFrame();
};

}  // namespace engine
