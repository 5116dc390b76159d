/*
 * Derives an element's rectangle and its anchor reference point on demand from its anchors, pivot,
 * size delta and the parent's rectangle, so a size query walks up the parent chain. No anchored
 * position is stored: it is the Transform's local position minus the reference point. Changes of
 * anchors, pivot or size therefore pass through ChangeKeepingPlacement, which reads the affected
 * anchored positions first and writes them back afterwards. Corners and screen tests apply the
 * Transform's matrix to the derived rectangle.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

using Saved = std::vector<std::pair<RectTransform*, glm::vec2>>;

// Children whose placement follows this rectangle; a stretching child changes
// size with it, so that child's own children follow too.
void CollectDependents(const Transform& t, Saved& out) {
    for (Transform* c : t.children()) {
        auto* rt = c->gameObject()->GetComponent<RectTransform>();
        if (!rt) continue;
        out.emplace_back(rt, rt->anchoredPosition());
        // A child with equal anchors keeps its size, so the reference points of its own children
        // do not move and the walk can stop there.
        if (rt->anchorMin() != rt->anchorMax()) CollectDependents(*c, out);
    }
}

}  // namespace

RectTransform::RectTransform() {
    ui_detail::AddLive(this);
}
RectTransform::~RectTransform() {
    ui_detail::RemoveLive(this);
}

RectTransform* RectTransform::Of(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return rt;
    return go.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform()->parent();
    if (!p) return nullptr;
    size_t n = p->gameObject()->components().size();
    // Adding or removing a component changes the count and forces a new lookup, so a RectTransform
    // added to the parent later is still found. A null result is cached too.
    if (p->handleSerial() != cachedParent_ || n != cachedParentComponents_) {
        cachedParent_ = p->handleSerial();
        cachedParentComponents_ = n;
        cachedParentRect_ = p->gameObject()->GetComponent<RectTransform>();
    }
    return cachedParentRect_.get();
}

glm::vec2 RectTransform::parentSize() const {
    RectTransform* p = parentRect();
    // Without a parent rectangle the anchors span nothing, and the element's size is its size
    // delta alone.
    return p ? p->size() : glm::vec2(0.0f);
}

Rect RectTransform::RectInParentOfSize(const glm::vec2& parent) const {
    // In a parent 200 wide, anchors 0 to 1 with a size delta of -20 give a width of 180; a pivot
    // of 0.5 then puts the left edge at -90.
    glm::vec2 size = parent * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    return RectInParentOfSize(parentSize());
}

glm::vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return glm::vec2(0.0f);
    Rect pr = p->rect();
    glm::vec2 ps = pr.size();
    // With differing anchors the pivot picks the point between them. A parent 200 wide with pivot
    // 0.5 starts at -100, so anchors 0 to 1 and an own pivot of 0.25 give -50.
    return pr.min() + ps * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform()->localPosition()) - AnchorReference();
}

void RectTransform::SetLocalXY(const glm::vec2& p) {
    glm::vec3 lp = transform()->localPosition();
    if (lp.x == p.x && lp.y == p.y) return;
    transform()->SetLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::SetAnchoredPosition(const glm::vec2& p) {
    SetLocalXY(AnchorReference() + p);
}

template <typename F>
void RectTransform::ChangeKeepingPlacement(F&& change) {
    // Both reads must come before the change, because anchored positions are computed from the
    // current anchors and sizes. If the parent grows from 200 to 300 around a centred pivot, a
    // child anchored to the right edge at -10 goes from local x 90 to 140. The write-back order is
    // free: reference points depend on rectangles, not on positions.
    glm::vec2 own = anchoredPosition();
    Saved saved;
    CollectDependents(*transform(), saved);
    change();
    ui_detail::MarkLayoutDirty();
    SetAnchoredPosition(own);
    for (auto& [rt, pos] : saved) rt->SetAnchoredPosition(pos);
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    ChangeKeepingPlacement([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(const glm::vec2& p) {
    if (p == pivot_) return;
    ChangeKeepingPlacement([&] { pivot_ = p; });
}

void RectTransform::SetSizeDelta(const glm::vec2& s) {
    if (s == sizeDelta_) return;
    ChangeKeepingPlacement([&] { sizeDelta_ = s; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 delta = sizeDelta_;
    // Solves the size formula for the delta: a size of 80 in a parent 200 wide with anchors 0 to
    // 0.5 needs 80 - 100 = -20.
    delta[i] = size - parentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetSize(const glm::vec2& size) {
    SetSizeDelta(size - parentSize() * (anchorMax_ - anchorMin_));
}

void RectTransform::StretchToParent() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    // The pivot need not change: with full anchors the reference point moves by the same share of
    // the size as the rectangle's own corner, so the two cancel out.
    SetAnchoredPosition({0, 0});
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    glm::mat4 m = transform()->localToWorldMatrix();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    glm::vec2 lo = r.min(), hi = r.max();
    return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

Rect RectTransform::screenRect() const {
    auto c = GetWorldCorners();
    // Starts from a real corner, since starting from zero would stretch the bounds to the origin.
    // For a rotated element the result is larger than the element.
    glm::vec2 lo(c[0]), hi(c[0]);
    for (auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return Rect::FromMinMax(lo, hi);
}

namespace {

// The element's plane maps to the screen by an affine map; invert its 2x2 part.
bool ToLocal(const glm::mat4& m, const glm::vec2& screenPoint, glm::vec2& local) {
    glm::vec2 origin(m[3]);
    glm::vec2 ax(m[0]), ay(m[1]);
    float det = ax.x * ay.y - ax.y * ay.x;
    // The determinant is zero when an axis has zero scale or the element is seen edge-on; dividing
    // by it would give no usable point.
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return false;
    glm::vec2 d = screenPoint - origin;
    // Cramer's rule: with a scale of 2 and the origin at (100, 50), the screen point (120, 60)
    // gives d = (20, 10), det = 4 and local (10, 5).
    local = {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

}  // namespace

bool RectTransform::ScreenToLocalPoint(const glm::vec2& screenPoint, glm::vec2& local) const {
    return ToLocal(transform()->localToWorldMatrix(), screenPoint, local);
}

bool RectTransform::PlacedRectContains(const glm::mat4& m, const Rect& r,
                                       const glm::vec2& screenPoint) {
    glm::vec2 local;
    // The order matters: local is meaningful only when ToLocal returns true.
    return ToLocal(m, screenPoint, local) && r.Contains(local);
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPoint) const {
    return PlacedRectContains(transform()->localToWorldMatrix(), rect(), screenPoint);
}

}  // namespace engine
