/*
 * Moves a content rectangle within a viewport, doing the arithmetic in the viewport's local space
 * so that scale and rotation do not disturb it. Bounds measures both rectangles there; the
 * normalized positions and OutOfBounds build on it, and MoveContent applies the resulting offsets
 * and raises onValueChanged. A drag records its starting points in OnBeginDrag, and OnDrag works
 * from those until the same pointer ends it. The setters only mark the layout dirty, and
 * KeepContentInBounds does the clamping outside drags.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

ScrollRect::ScrollRect() {
    ui_detail::AddLive(this);
}
ScrollRect::~ScrollRect() {
    ui_detail::RemoveLive(this);
}

void ScrollRect::OnEnable() {
    ui_detail::MarkLayoutDirty();
}

void ScrollRect::OnDisable() {
    // Drops a drag in progress, so later moves of that pointer are ignored even if the component
    // is enabled again.
    dragging_ = false;
    ui_detail::MarkLayoutDirty();
}

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    // Despite being const, this adds a RectTransform to the object when it has none.
    return RectTransform::Of(*gameObject());
}

bool ScrollRect::Bounds(Rect& view, Rect& content) const {
    RectTransform* vp = viewport();
    RectTransform* c = content_.get();
    if (!vp || !c) return false;
    view = vp->rect();
    glm::vec2 lo(0.0f), hi(0.0f);
    bool first = true;
    // World corners are converted one by one, so content rotated relative to the viewport is
    // measured by its bounding box.
    for (const glm::vec3& corner : c->GetWorldCorners()) {
        glm::vec2 p;
        if (!vp->ScreenToLocalPoint(glm::vec2(corner), p)) return false;
        lo = first ? p : glm::min(lo, p);
        hi = first ? p : glm::max(hi, p);
        first = false;
    }
    // Content smaller than the view counts as view-sized, held at its pivot side.
    glm::vec2 size = hi - lo;
    glm::vec2 excess = view.size() - size;
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0.0f) {
            // The pivot decides which side stays put. For a view from -50 to 50 and content from
            // 10 to 50 with pivot 1, the excess is 60, so lo becomes -50 and the top stays at 50.
            lo[a] -= excess[a] * c->pivot()[a];
            hi[a] = lo[a] + view.size()[a];
        }
    content = Rect::FromMinMax(lo, hi);
    return true;
}

glm::vec2 ScrollRect::OutOfBounds(const glm::vec2& shift) const {
    Rect view, content;
    if (!Bounds(view, content)) return glm::vec2(0.0f);
    glm::vec2 off(0.0f);
    for (int a = 0; a < 2; ++a) {
        float lo = content.min()[a] + shift[a], hi = content.max()[a] + shift[a];
        // Bounds has widened the content to at least the view's size, so closing a gap on one side
        // does not open one on the other. Content from 5 to 305 in a view from 0 to 100 gives -5.
        if (lo > view.min()[a])
            off[a] = view.min()[a] - lo;
        else if (hi < view.max()[a])
            off[a] = view.max()[a] - hi;
    }
    return off;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Rect view, content;
    if (!Bounds(view, content)) return 0.0f;
    float hidden = content.size()[axis] - view.size()[axis];
    // With nothing to scroll there is no range to divide by, so the result is one of the two ends.
    if (hidden <= 0.0f) return view.min()[axis] > content.min()[axis] ? 1.0f : 0.0f;
    // A view from 0 to 100 over content from -150 to 150 hides 200, which gives 150 / 200 = 0.75.
    return (view.min()[axis] - content.min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    // std::clamp lets NaN through, and it would end up in the content's position.
    if (std::isnan(value)) return;
    if (movement_ == MovementType::Clamped) value = std::clamp(value, 0.0f, 1.0f);
    Rect view, content;
    if (!Bounds(view, content)) return;
    float hidden = std::max(content.size()[axis] - view.size()[axis], 0.0f);
    glm::vec2 offset(0.0f);
    // Inverse of NormalizedPosition: in the same example a value of 1 gives 0 - 200 + 150 = -50,
    // and the content then ends at the view's upper edge, 100. The horizontal and vertical
    // switches are not consulted, so code can scroll an axis that dragging cannot.
    offset[axis] = view.min()[axis] - value * hidden - content.min()[axis];
    MoveContent(offset);
}

void ScrollRect::MoveContent(const glm::vec2& offset) {
    // A zero offset returns before the signal, so listeners hear only of attempted moves.
    if (offset == glm::vec2(0.0f)) return;
    RectTransform* vp = viewport();
    RectTransform* c = content_.get();
    if (!vp || !c) return;
    Transform* ct = c->transform();
    glm::vec3 world = ct->position();
    glm::vec2 local;
    if (!vp->ScreenToLocalPoint(glm::vec2(world), local)) return;
    glm::vec3 moved = vp->transform()->TransformPoint(glm::vec3(local + offset, 0.0f));
    // Keeps the world depth, since the trip through the viewport's plane loses it.
    ct->SetPosition({moved.x, moved.y, world.z});
    // Raised after the move, because the normalized position is measured anew from the placed
    // content.
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content_.get();
    if (!isActiveAndEnabled() || !c) return;
    RectTransform* vp = viewport();
    glm::vec2 pointer, pivot;
    // From where the finger went down: the content keeps to the finger, the
    // way to the drag threshold included.
    if (!vp->ScreenToLocalPoint(e.pressPosition, pointer) ||
        !vp->ScreenToLocalPoint(glm::vec2(c->transform()->position()), pivot))
        return;
    dragging_ = true;
    ui_detail::MarkLayoutDirty();
    dragPointer_ = e.pointerId;
    dragStartPointer_ = pointer;
    dragStartContent_ = pivot;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content_.get();
    if (!dragging_ || e.pointerId != dragPointer_ || !c || !isActiveAndEnabled()) return;
    RectTransform* vp = viewport();
    glm::vec2 pointer, pivot;
    if (!vp->ScreenToLocalPoint(e.position, pointer) ||
        !vp->ScreenToLocalPoint(glm::vec2(c->transform()->position()), pivot))
        return;
    // Measured from the start of the drag rather than summed per event, so movement lost to
    // clamping does not build up. With the content starting at 0 and the pointer going from 10 to
    // 40, the target is 30; content already at 20 moves by 10.
    glm::vec2 target = dragStartContent_ + (pointer - dragStartPointer_);
    glm::vec2 offset = target - pivot;
    if (!horizontal_) offset.x = 0.0f;
    if (!vertical_) offset.y = 0.0f;
    if (movement_ == MovementType::Clamped) {
        // Tests the bounds as they would be after the move, then shortens the offset by the
        // overshoot on the enabled axes.
        glm::vec2 back = OutOfBounds(offset);
        if (horizontal_) offset.x += back.x;
        if (vertical_) offset.y += back.y;
    }
    MoveContent(offset);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != dragPointer_) return;
    dragging_ = false;
    ui_detail::MarkLayoutDirty();  // clamped content is pulled back in
}

void ScrollRect::KeepContentInBounds() {
    // During a drag OnDrag does the clamping itself, so this pass leaves the content alone.
    if (movement_ != MovementType::Clamped || dragging_ || !content_.get()) return;
    glm::vec2 back = OutOfBounds(glm::vec2(0.0f));
    if (!horizontal_) back.x = 0.0f;
    if (!vertical_) back.y = 0.0f;
    MoveContent(back);
}

void ScrollRect::SetContent(RectTransform* rt) {
    content_ = rt;
    ui_detail::MarkLayoutDirty();
}

void ScrollRect::SetViewport(RectTransform* rt) {
    viewport_ = rt;
    ui_detail::MarkLayoutDirty();
}

void ScrollRect::SetHorizontal(bool on) {
    horizontal_ = on;
    ui_detail::MarkLayoutDirty();
}

void ScrollRect::SetVertical(bool on) {
    vertical_ = on;
    ui_detail::MarkLayoutDirty();
}

void ScrollRect::SetMovementType(MovementType m) {
    movement_ = m;
    ui_detail::MarkLayoutDirty();
}

}  // namespace engine
