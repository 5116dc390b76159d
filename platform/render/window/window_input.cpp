/*
 * Translates window events into the game's input calls, in drawable pixels with the origin at the
 * lower left. Handle takes events one by one and keeps what is held: keys, the right button, and a
 * finger id for the left button and for each touch. The mouse thus acts as one more finger,
 * drawing its id from the same pool as real touches. FinishFrame must follow a frame's events to
 * publish the turn they added up.
 */
#include "platform/render/window/window_input.h"

#include <optional>

#include "platform/ui/input.h"

namespace engine::render {
namespace {

std::optional<KeyCode> KeyCodeOf(DeviceKey k) {
    switch (k) {
        case DeviceKey::Escape:
            return KeyCode::Escape;
        case DeviceKey::Return:
            return KeyCode::Return;
        case DeviceKey::Backspace:
            return KeyCode::Backspace;
        case DeviceKey::Tab:
            return KeyCode::Tab;
        case DeviceKey::Space:
            return KeyCode::Space;
        case DeviceKey::Delete:
            return KeyCode::Delete;
        case DeviceKey::Left:
            return KeyCode::LeftArrow;
        case DeviceKey::Right:
            return KeyCode::RightArrow;
        case DeviceKey::Up:
            return KeyCode::UpArrow;
        case DeviceKey::Down:
            return KeyCode::DownArrow;
        // Keys without a code here, such as W, A, S and D, act only through the movement axes.
        default:
            return std::nullopt;
    }
}

}  // namespace

// Scales window units to drawable pixels and flips y. With a window of 800 by 600 and a drawable
// of 1600 by 1200, (100, 50) becomes (200, 1100).
glm::vec2 ScreenMapping::FromWindow(float x, float y) const {
    float sx = windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth)
                               : 1.0f;
    float sy = windowHeight > 0
                   ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight)
                   : 1.0f;
    return {x * sx, static_cast<float>(drawableHeight) - y * sy};
}

glm::vec2 ScreenMapping::FromFraction(float x, float y) const {
    return {x * static_cast<float>(drawableWidth), (1.0f - y) * static_cast<float>(drawableHeight)};
}

// Hands out the lowest free id, so ids are reused once lifted and never shared by two active
// fingers.
int WindowInput::TakeFinger() {
    int id = 0;
    while (fingersInUse_.count(id)) ++id;
    fingersInUse_.insert(id);
    return id;
}

void WindowInput::WriteMoveAxes() {
    // Either key of a pair counts once, and opposite directions cancel to zero.
    auto on = [&](DeviceKey a, DeviceKey b) { return held_.count(a) || held_.count(b); };
    glm::vec2 axes(static_cast<float>(on(DeviceKey::D, DeviceKey::Right)) -
                       static_cast<float>(on(DeviceKey::A, DeviceKey::Left)),
                   static_cast<float>(on(DeviceKey::W, DeviceKey::Up)) -
                       static_cast<float>(on(DeviceKey::S, DeviceKey::Down)));
    // Input is written only on a change, so key events that leave the axes alone don't set them
    // again.
    if (axes == axes_) return;
    axes_ = axes;
    Input::SetAxis("Horizontal", axes.x);
    Input::SetAxis("Vertical", axes.y);
}

// Touches are cancelled rather than lifted, and held keys are reported as up, since their releases
// may never arrive once focus is gone.
void WindowInput::ReleaseAll() {
    if (mouseFinger_ >= 0) Input::InjectTouchCancel(mouseFinger_);
    for (auto& [finger, id] : touchFingers_) Input::InjectTouchCancel(id);
    touchFingers_.clear();
    fingersInUse_.clear();
    mouseFinger_ = -1;
    if (rightHeld_) Input::InjectMouseButton(1, false);
    rightHeld_ = false;
    for (DeviceKey k : held_)
        if (auto code = KeyCodeOf(k)) Input::InjectKey(*code, false);
    // Must come before the axes are computed, so that they return to zero.
    held_.clear();
    WriteMoveAxes();
}

void WindowInput::Handle(const DeviceEvent& e, const ScreenMapping& screen) {
    using Type = DeviceEvent::Type;
    switch (e.type) {
        case Type::MouseMove: {
            glm::vec2 p = screen.FromWindow(e.x, e.y);
            // Only movement with the right button held turns. The last position is updated either
            // way, so pressing the button later causes no jump.
            if (rightHeld_) turn_ += p.x - lastMouse_.x;
            lastMouse_ = p;
            Input::InjectMouseMove(p);
            if (mouseFinger_ >= 0) Input::InjectTouchMove(mouseFinger_, p);
            break;
        }
        case Type::MouseButton: {
            glm::vec2 p = screen.FromWindow(e.x, e.y);
            lastMouse_ = p;
            Input::InjectMouseMove(p);
            if (e.button == 0) {
                // A second press without a release is ignored, as is a release whose finger
                // ReleaseAll has already cancelled.
                if (e.down && mouseFinger_ < 0) {
                    mouseFinger_ = TakeFinger();
                    Input::InjectTouchDown(mouseFinger_, p);
                } else if (!e.down && mouseFinger_ >= 0) {
                    // Moves the finger to the release point first, because the lift carries no
                    // position.
                    Input::InjectTouchMove(mouseFinger_, p);
                    Input::InjectTouchUp(mouseFinger_);
                    fingersInUse_.erase(mouseFinger_);
                    mouseFinger_ = -1;
                }
            } else if (e.button == 1 || e.button == 2) {
                if (e.button == 1) rightHeld_ = e.down;
                Input::InjectMouseButton(e.button, e.down);
            }
            break;
        }
        case Type::Key: {
            // Auto-repeat would otherwise report the same key as pressed again and again.
            if (e.repeat) break;
            if (e.down)
                held_.insert(e.key);
            else
                held_.erase(e.key);
            if (auto code = KeyCodeOf(e.key)) Input::InjectKey(*code, e.down);
            WriteMoveAxes();
            break;
        }
        case Type::Text:
            Input::InjectText(e.text);
            break;
        case Type::FingerDown: {
            // A finger already down keeps its id; taking another would leave the first one in use.
            if (touchFingers_.count(e.finger)) break;
            int id = TakeFinger();
            touchFingers_[e.finger] = id;
            Input::InjectTouchDown(id, screen.FromFraction(e.x, e.y));
            break;
        }
        case Type::FingerMove:
            if (auto it = touchFingers_.find(e.finger); it != touchFingers_.end())
                Input::InjectTouchMove(it->second, screen.FromFraction(e.x, e.y));
            break;
        case Type::FingerUp:
            if (auto it = touchFingers_.find(e.finger); it != touchFingers_.end()) {
                Input::InjectTouchMove(it->second, screen.FromFraction(e.x, e.y));
                Input::InjectTouchUp(it->second);
                fingersInUse_.erase(it->second);
                touchFingers_.erase(it);
            }
            break;
        case Type::FocusLost:
            ReleaseAll();
            break;
        case Type::Quit:
        case Type::Resized:
            break;
    }
}

// Hands over the turn summed during the frame if the button is still held, then clears it so it
// isn't counted in the next one.
void WindowInput::FinishFrame() {
    if (rightHeld_ && turn_ != 0.0f) Input::SetAxisForFrame("RotH", turn_);
    turn_ = 0.0f;
}

}  // namespace engine::render
