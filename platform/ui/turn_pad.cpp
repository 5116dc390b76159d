/*
 * The pointer that starts a press owns it: other pointers can neither steer nor release until
 * Release clears pressed_.
 */
#include "platform/ui/turn_pad.h"

#include "platform/ui/input.h"

namespace engine {

void TurnPad::OnPointerDown(PointerEventData& e) {
    if (pressed_ || !isActiveAndEnabled()) return;
    pressed_ = true;
    pointer_ = e.pointerId;
    pressPosition_ = e.position;
}

void TurnPad::OnDrag(PointerEventData& e) {
    if (pressed_ && e.pointerId == pointer_) Input::SetAxisForFrame(axis_, e.delta.x);
}

void TurnPad::OnPointerUp(PointerEventData& e) {
    if (pressed_ && e.pointerId == pointer_) Release();
}

void TurnPad::Release() {
    // OnDisable also comes here, so without a press the axis is left untouched.
    if (!pressed_) return;
    pressed_ = false;
    Input::SetAxisForFrame(axis_, 0.0f);
}

}  // namespace engine
