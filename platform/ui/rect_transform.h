#pragma once
// Placement of an interface element inside its parent's rectangle.
//
// The element's Transform stays the truth for where it is: its local position
// is the element's pivot point in the parent's space, so code that moves an
// element through its Transform and code that uses anchored positions agree.
// The anchors are the fractions of the parent's rectangle the element hangs
// from (equal anchors: a point; different ones: the element stretches with
// the parent), `sizeDelta` is the size beyond what the anchors span, and the
// pivot is the fraction of the element's own rectangle its position refers
// to. When a rectangle changes size, its children keep their anchored
// positions, so an element anchored to the right edge stays there.
//
// Units are canvas units; on a screen-overlay canvas world positions are
// screen pixels (origin bottom-left).

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"

namespace engine {

class GameObject;
class Transform;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform();
    ~RectTransform() override;

    // The object's RectTransform, added when it has none.
    static RectTransform* Of(GameObject& go);

    const glm::vec2& anchorMin() const { return anchorMin_; }
    const glm::vec2& anchorMax() const { return anchorMax_; }
    const glm::vec2& pivot() const { return pivot_; }
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const glm::vec2& a) { SetAnchors(a, anchorMax_); }
    void SetAnchorMax(const glm::vec2& a) { SetAnchors(anchorMin_, a); }
    // Keeps the anchored position.
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    // Keeps the anchored position.
    void SetPivot(const glm::vec2& p);
    void SetSizeDelta(const glm::vec2& s);

    // The pivot's offset from the anchor reference point.
    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& p);

    // The element's own rectangle in its local space (the pivot is at 0,0).
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(const glm::vec2& size);
    // Fills the parent: anchors (0,0)-(1,1), no size delta, no offset.
    void StretchToParent();

    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // Bounds of the world corners in x and y: screen pixels on an overlay canvas.
    Rect screenRect() const;
    // Whether a screen point lies on the element (rotation and scale
    // included). A collapsed element (a zero scale) contains nothing.
    bool ContainsScreenPoint(const glm::vec2& screenPoint) const;
    // A screen point in this element's local space; false when the element
    // is collapsed.
    bool ScreenToLocalPoint(const glm::vec2& screenPoint, glm::vec2& local) const;

    // The parent's RectTransform, or null.
    RectTransform* parentRect() const;

    // Whether a screen point lies in a rectangle placed by a local-to-world
    // matrix (a collapsed placement contains nothing).
    static bool PlacedRectContains(const glm::mat4& localToWorld, const Rect& r,
                                   const glm::vec2& screenPoint);
    // The rectangle for a given parent size (what rect() gives under that parent).
    Rect RectInParentOfSize(const glm::vec2& parentSize) const;

private:
    glm::vec2 parentSize() const;
    glm::vec2 AnchorReference() const;
    void SetLocalXY(const glm::vec2& p);
    // Applies a change of this element's anchors, pivot or size while it and
    // the children whose placement depends on it keep their anchored positions.
    template <typename F>
    void ChangeKeepingPlacement(F&& change);

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};

    // The parent's RectTransform as last looked up, trusted while the parent
    // (by its unique handle serial) and its number of components stay the same.
    mutable uint32_t cachedParent_ = 0;
    mutable size_t cachedParentComponents_ = 0;
    mutable Ref<RectTransform> cachedParentRect_;
};

}  // namespace engine
