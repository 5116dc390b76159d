/*
 * Keeps a value in a range and mirrors it into the anchors of the fill and handle. value_ is
 * written only in Set, which range, mode, direct, normalized and pointer changes all reach.
 * Presses and drags become a 0..1 fraction of the track, then a value. Direction affects only the
 * conversion between fraction and screen, never the value.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace engine {

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // A NaN would pass through the clamp and compare unequal to any value, so it must stop here.
    if (std::isnan(v)) return;
    // std::clamp needs ordered bounds, while min_ may be above max_ for a descending range.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, because a new range moves its fraction: 5 is 0.5 of 0..10
    // but 0.25 of 0..20. Listeners called below find the anchors already updated.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    if (std::isnan(n)) return;
    SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::SetFillRect(RectTransform* rt) {
    fill_ = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    handle_ = rt;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* f = fill_.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // At n = 0.3 the fill spans 0..0.3, or 0.7..1 when reversed; the other axis stays
        // stretched over 0..1.
        if (reversed())
            lo[a] = 1.0f - n;
        else
            hi[a] = n;
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = handle_.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[a] = hi[a] = reversed() ? 1.0f - n : n;
        h->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::track() const {
    if (RectTransform* h = handle_.get())
        if (RectTransform* p = h->parentRect()) return p;
    if (RectTransform* f = fill_.get())
        if (RectTransform* p = f->parentRect()) return p;
    return RectTransform::Of(*gameObject());
}

void Slider::SetFromPointer(const glm::vec2& screen) {
    RectTransform* t = track();
    glm::vec2 local;
    if (!t->ScreenToLocalPoint(screen, local)) return;
    Rect r = t->rect();
    int a = axis();
    float extent = r.size()[a];
    if (extent <= 0.0f) return;
    // Subtracting the minimum makes the result independent of the rectangle's origin: minimum -50,
    // extent 200 and local 100 give 0.75, or 0.25 once reversed.
    float n = std::clamp((local[a] - r.min()[a]) / extent, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
