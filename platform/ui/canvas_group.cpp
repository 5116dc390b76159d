/*
 * Works out what the canvas groups on an object and its ancestors add up to. One upward walk
 * serves three queries, which multiply alphas or look for a group that switches something off.
 * Nothing is cached, so each query walks again and sees the current settings.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace engine {
namespace {

// Visits the enabled groups from the object upwards until one ignores its
// parents; the visitor returns false to stop.
template <typename F>
void ForEachGroup(const GameObject& go, F&& visit) {
    for (const Transform* t = go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            // The flag ends the walk only after this loop, so the other groups on the same object
            // still count.
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float a) {
    // A NaN would pass through clamp unchanged, because its comparisons are false.
    alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
}

float CanvasGroup::AlphaOf(const GameObject& go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha_;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    // The assignment is also the visitor's result, so the walk ends at the first group that is
    // off.
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.interactable_; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts_; });
    return ok;
}

}  // namespace engine
