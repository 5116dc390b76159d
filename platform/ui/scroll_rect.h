#pragma once
// A scroll list: its content (usually laid out by a layout group and sized
// by a content-size fitter) moves inside the viewport (usually clipped by a
// Mask) when dragged. With clamped movement the content never leaves the
// viewport's edges; when it is smaller than the viewport it stays at its
// pivot side. Normalized positions run from 0 (left, bottom) to 1 (right,
// top): a vertical list scrolled to its top is at 1.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/signal.h"

namespace engine {

class RectTransform;

class ScrollRect final : public Behaviour,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    ScrollRect();
    ~ScrollRect() override;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* rt);
    // The scroll rect's own rectangle when not set.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* rt);

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on);
    bool vertical() const { return vertical_; }
    void SetVertical(bool on);
    MovementType movementType() const { return movement_; }
    void SetMovementType(MovementType m);

    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    glm::vec2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }

    bool isDragging() const { return dragging_; }

    // Raised with the normalized position whenever the content moves.
    Signal<glm::vec2> onValueChanged;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

    // Keeps clamped content inside after layout changes (run by the canvas pass).
    void KeepContentInBounds();

private:
    // Content and viewport bounds in the viewport's local space.
    bool Bounds(Rect& view, Rect& content) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    // Moves the content by an offset in the viewport's local space.
    void MoveContent(const glm::vec2& offset);
    // The offset that brings the content back inside (zero when it is).
    glm::vec2 OutOfBounds(const glm::vec2& shift) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Clamped;
    bool dragging_ = false;
    int dragPointer_ = 0;
    glm::vec2 dragStartPointer_{0.0f};  // viewport space
    glm::vec2 dragStartContent_{0.0f};
};

}  // namespace engine
