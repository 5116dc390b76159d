/*
 * Turns one held pointer into a deflection, writes it to two input axes and moves the knob to
 * match. Press and drag share one path, and release and disable share another that recentres
 * everything.
 */
#include "platform/ui/move_stick.h"

#include "platform/core/game_object.h"
#include "platform/ui/input.h"

namespace engine {

void MoveStick::SetAxes(std::string horizontal, std::string vertical) {
    // The old axes are zeroed before the rename, or they would keep the last deflection; the new
    // ones then take over the current value.
    Write(glm::vec2(0.0f));
    horizontalAxis_ = std::move(horizontal);
    verticalAxis_ = std::move(vertical);
    Write(value_);
}

void MoveStick::OnPointerDown(PointerEventData& e) {
    if (held_ || !isActiveAndEnabled()) return;
    held_ = true;
    pointer_ = e.pointerId;
    Follow(e.position);
}

void MoveStick::OnDrag(PointerEventData& e) {
    if (held_ && e.pointerId == pointer_) Follow(e.position);
}

void MoveStick::OnPointerUp(PointerEventData& e) {
    if (held_ && e.pointerId == pointer_) Release();
}

void MoveStick::Follow(const glm::vec2& screen) {
    RectTransform* rt = RectTransform::Of(*gameObject());
    glm::vec2 local;
    if (!rt->ScreenToLocalPoint(screen, local) || radius_ <= 0.0f) return;
    glm::vec2 v = (local - rt->rect().center()) / radius_;
    float len = glm::length(v);
    // With radius 100, an offset of (120, 160) becomes (1.2, 1.6), length 2, and is scaled to
    // (0.6, 0.8).
    if (len > 1.0f) v /= len;
    value_ = v;
    Write(v);
    if (RectTransform* k = knob_.get()) k->SetAnchoredPosition(v * radius_);
}

void MoveStick::Write(const glm::vec2& v) {
    Input::SetAxis(horizontalAxis_, v.x);
    Input::SetAxis(verticalAxis_, v.y);
}

void MoveStick::Release() {
    if (!held_) return;
    held_ = false;
    value_ = glm::vec2(0.0f);
    Write(value_);
    if (RectTransform* k = knob_.get()) k->SetAnchoredPosition(glm::vec2(0.0f));
}

}  // namespace engine
