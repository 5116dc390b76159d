/*
 * Answers point and visibility queries by walking up the parents and testing the rectangle of each
 * enabled mask, stopping at the first that fails. With no such mask, both queries pass.
 */
#include "platform/ui/mask.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

template <typename F>
bool AllMasks(const GameObject& go, F&& test) {
    // The walk starts at the parent, so a mask does not clip its own object.
    for (const Transform* t = go.transform()->parent(); t; t = t->parent()) {
        auto* m = t->gameObject()->GetComponent<Mask>();
        if (!m || !m->enabled()) continue;
        auto* rt = t->gameObject()->GetComponent<RectTransform>();
        // A mask without a RectTransform has no area to test and is passed over.
        if (rt && !test(*rt)) return false;
    }
    return true;
}

}  // namespace

bool Mask::PassesMasks(const GameObject& go, const glm::vec2& p) {
    return AllMasks(go, [&](const RectTransform& m) { return m.ContainsScreenPoint(p); });
}

bool Mask::IsVisibleThroughMasks(const RectTransform& element) {
    Rect r = element.screenRect();
    return AllMasks(*element.gameObject(),
                    [&](const RectTransform& m) { return m.screenRect().Overlaps(r); });
}

}  // namespace engine
