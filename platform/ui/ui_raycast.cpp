#include "platform/ui/ui_raycast.h"

#include <algorithm>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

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

// Which object holds which interface parts, sorted by object for lookups, so
// the walk below needs no search through each object's components.
template <typename T>
class ByObject {
public:
    void Fill(const std::vector<T*>& live) {
        items_.clear();
        for (T* c : live) items_.emplace_back(c->gameObject(), c);
        std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
            return std::less<>()(a.first, b.first);
        });
    }
    // The parts on one object, in the order they were made.
    template <typename F>
    void ForEach(const GameObject* go, F&& f) const {
        auto it = std::lower_bound(
            items_.begin(), items_.end(), go,
            [](const auto& e, const GameObject* g) { return std::less<>()(e.first, g); });
        for (; it != items_.end() && it->first == go; ++it) f(it->second);
    }
    T* First(const GameObject* go) const {
        T* found = nullptr;
        ForEach(go, [&](T* c) {
            if (!found) found = c;
        });
        return found;
    }

private:
    std::vector<std::pair<const GameObject*, T*>> items_;
};

struct Index {
    ByObject<Canvas> canvases;
    ByObject<RectTransform> rects;
    ByObject<Graphic> graphics;
};

// The same composition as Transform::localToWorldMatrix, one level.
glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(glm::mat4(1.0f), t.localScale());
}

// Graphics of one layer in drawing order; nested canvases that are layers
// of their own, or are disabled, are left out with their subtrees. The
// world matrix and rectangle size are carried down the walk.
void CollectHits(const Index& index, const Transform& t, const Canvas& layer, const glm::vec2& p,
                 const glm::mat4& parentMatrix, const glm::vec2& parentSize,
                 std::vector<UIRaycastHit>& out) {
    GameObject* go = t.gameObject();
    if (!go->activeInHierarchy()) return;
    if (Canvas* c = index.canvases.First(go);
        c && c != &layer && (!c->enabled() || c->overrideSorting()))
        return;
    glm::mat4 m = parentMatrix * LocalMatrix(t);
    glm::vec2 size(0.0f);
    if (RectTransform* rt = index.rects.First(go)) {
        Rect r = rt->RectInParentOfSize(parentSize);
        size = r.size();
        index.graphics.ForEach(go, [&](Graphic* g) {
            if (g->raycastTarget() && g->isActiveAndEnabled() &&
                RectTransform::PlacedRectContains(m, r, p) && Mask::PassesMasks(*go, p) &&
                CanvasGroup::AllowsRaycasts(*go))
                out.push_back({go, g, layer.renderSortingOrder()});
        });
    }
    for (Transform* child : t.children()) CollectHits(index, *child, layer, p, m, size, out);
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
    if (layers.empty()) return {};
    Index index;
    index.canvases.Fill(ui_detail::Canvases());
    index.rects.Fill(ui_detail::Live<RectTransform>());
    index.graphics.Fill(ui_detail::Live<Graphic>());
    std::vector<UIRaycastHit> hits;
    for (auto& layer : layers) {
        std::vector<UIRaycastHit> inLayer;
        const Transform* t = layer.canvas->transform();
        glm::mat4 parentMatrix = t->parent() ? t->parent()->localToWorldMatrix() : glm::mat4(1.0f);
        RectTransform* parentRect = layer.canvas->rectTransform()->parentRect();
        glm::vec2 parentSize = parentRect ? parentRect->size() : glm::vec2(0.0f);
        CollectHits(index, *t, *layer.canvas, p, parentMatrix, parentSize, inLayer);
        hits.insert(hits.end(), inLayer.rbegin(), inLayer.rend());
    }
    return hits;
}

}  // namespace engine
