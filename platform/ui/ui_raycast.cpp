#include "platform/ui/ui_raycast.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

// A canvas that draws with its own order: a root, or a nested one that
// overrides the sorting.
struct Layer {
    Canvas* canvas;
    int order;
    std::vector<int> hierarchy;  // scene, root index, sibling indices
};

std::vector<int> HierarchyKey(const GameObject& go) {
    std::vector<int> key;
    const Transform* t = go.transform();
    for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
    const GameObject* root = t->gameObject();
    int rootIndex = 0;
    if (Scene* scene = root->scene()) {
        auto& roots = scene->rootObjects();
        rootIndex = static_cast<int>(std::find(roots.begin(), roots.end(), root) - roots.begin());
        key.push_back(rootIndex);
        key.push_back(scene->isPersistent() ? 1 : 0);
    } else {
        key.push_back(rootIndex);
        key.push_back(0);
    }
    std::reverse(key.begin(), key.end());
    return key;
}

bool Hits(const Graphic& g, const glm::vec2& p) {
    if (!g.raycastTarget() || !g.isActiveAndEnabled()) return false;
    auto* rt = g.gameObject()->GetComponent<RectTransform>();
    return rt && rt->ContainsScreenPoint(p) && Mask::PassesMasks(*g.gameObject(), p) &&
           CanvasGroup::AllowsRaycasts(*g.gameObject());
}

// Graphics of one layer in drawing order; nested canvases that are layers
// of their own, or are disabled, are left out with their subtrees.
void CollectHits(const Transform& t, const Canvas& layer, const glm::vec2& p, std::vector<UIRaycastHit>& out) {
    GameObject* go = t.gameObject();
    if (!go->activeInHierarchy()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && c != &layer && (!c->enabled() || c->overrideSorting())) return;
    for (Graphic* g : go->GetComponents<Graphic>())
        if (Hits(*g, p)) out.push_back({go, g, layer.renderSortingOrder()});
    for (Transform* child : t.children()) CollectHits(*child, layer, p, out);
}

}  // namespace

std::vector<UIRaycastHit> RaycastUI(const glm::vec2& p) {
    std::vector<Layer> layers;
    for (Canvas* c : ui_detail::Canvases()) {
        if (!c->isShown() || !(c->isRootCanvas() || c->overrideSorting())) continue;
        if (c->rootCanvas()->renderMode() != RenderMode::ScreenSpaceOverlay) continue;
        layers.push_back({c, c->renderSortingOrder(), HierarchyKey(*c->gameObject())});
    }
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        if (a.order != b.order) return a.order > b.order;
        return a.hierarchy > b.hierarchy;
    });
    std::vector<UIRaycastHit> hits;
    for (auto& layer : layers) {
        std::vector<UIRaycastHit> inLayer;
        CollectHits(*layer.canvas->transform(), *layer.canvas, p, inLayer);
        hits.insert(hits.end(), inLayer.rbegin(), inLayer.rend());
    }
    return hits;
}

}  // namespace engine
