#pragma once
// A value between a minimum and a maximum set by pressing or dragging along
// the slider. The fill rectangle stretches from the start to the value and
// the handle sits at the value. Pointer positions are read along the
// handle's (or else the fill's) parent rectangle, or the slider's own.

#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/signal.h"

namespace engine {

class Slider final : public Selectable,
                     public IInitializePotentialDragHandler,
                     public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Keeps the value within the new range.
    void SetRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    float value() const { return value_; }
    // Clamped to the range (and rounded for whole numbers); raises
    // onValueChanged when the value changes. Not a number is ignored.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    RectTransform* fillRect() const { return fill_.get(); }
    void SetFillRect(RectTransform* rt);
    RectTransform* handleRect() const { return handle_.get(); }
    void SetHandleRect(RectTransform* rt);

    Signal<float> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const glm::vec2& screen);
    RectTransform* track() const;
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }
    int axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace engine
