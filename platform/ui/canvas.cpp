/*
 * Works out a canvas's scale, sort order and visibility by walking up the canvases it is nested
 * in. The parent link is cached and checked against two counters, one for canvases coming and
 * going and one for hierarchy changes. Constructor, destructor and the layout-related setters mark
 * the layout dirty, and ApplyScreenPlacement fits root overlay canvases to the screen.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/hierarchy_version.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

// Grows whenever a canvas comes or goes; starts above the zero of a
// canvas that never looked.
uint64_t g_canvasSet = 1;

}  // namespace

Canvas::Canvas() {
    ++g_canvasSet;
    ui_detail::EnsureFrameHooks();
    ui_detail::Canvases().push_back(this);
    ui_detail::MarkLayoutDirty();
}

Canvas::~Canvas() {
    // Makes nested canvases drop their cached pointer to this one, which would otherwise dangle.
    ++g_canvasSet;
    std::erase(ui_detail::Canvases(), this);
    ui_detail::MarkLayoutDirty();
}

Canvas* Canvas::Of(const GameObject& go) {
    return go.GetComponentInParent<Canvas>();
}

Canvas* Canvas::ParentCanvas() const {
    const uint64_t hierarchy = HierarchyVersion();
    // A difference in either counter forces a new search. A null result is remembered too, so
    // roots do not search each time.
    if (parentCanvasSet_ != g_canvasSet || parentCanvasHierarchy_ != hierarchy) {
        // The search starts at the parent because Of also looks on the object itself and would
        // find this canvas.
        Transform* p = transform()->parent();
        parentCanvas_ = p ? Canvas::Of(*p->gameObject()) : nullptr;
        parentCanvasSet_ = g_canvasSet;
        parentCanvasHierarchy_ = hierarchy;
    }
    return parentCanvas_;
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->ParentCanvas()) c = p;
    return c;
}

int Canvas::renderSortingOrder() const {
    const Canvas* c = this;
    // Stops at the nearest canvas that overrides sorting, or at the root if none does.
    while (!c->overrideSorting_) {
        const Canvas* p = c->ParentCanvas();
        if (!p) break;
        c = p;
    }
    return c->sortingOrder_;
}

bool Canvas::isShown() const {
    if (!gameObject()->activeInHierarchy()) return false;
    for (const Canvas* c = this; c; c = c->ParentCanvas())
        if (!c->enabled()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    while (const Canvas* p = root->ParentCanvas()) root = p;
    if (root->renderMode_ != RenderMode::ScreenSpaceOverlay) return 1.0f;
    glm::vec2 ref = root->referenceResolution_;
    glm::vec2 screen = Screen::size();
    if (ref.x <= 0.0f || ref.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    // Blend in log space so that halving one side and doubling the other is neutral.
    float m = std::clamp(root->match_, 0.0f, 1.0f);
    // Screen 2272 x 640 against reference 1136 x 640 gives lw = 1 and lh = 0; a match of 0.5
    // yields 2^0.5, about 1.41, between the 2 of width and the 1 of height.
    float lw = std::log2(screen.x / ref.x), lh = std::log2(screen.y / ref.y);
    return std::exp2(lw + (lh - lw) * m);
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::Of(*gameObject());
}

void Canvas::Awake() {
    rectTransform();
    ApplyScreenPlacement();
}

void Canvas::ApplyScreenPlacement() {
    if (renderMode_ != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    Transform* t = transform();
    float scale = scaleFactor();
    glm::vec2 screen = Screen::size();
    rt->SetPivot({0.5f, 0.5f});
    // The size is in canvas units: a 2272 x 1280 screen at scale 2 becomes 1136 x 640.
    rt->SetSizeDelta(screen / scale);
    glm::vec3 worldScale(scale);
    if (Transform* p = t->parent()) {
        // Divides out the parent's scale so that the canvas ends up at the wanted world scale:
        // scale 2 under a parent of 4 gives 0.5 locally. An axis where the parent's scale is zero
        // keeps the plain value.
        glm::vec3 ps = p->lossyScale();
        for (int i = 0; i < 3; ++i)
            if (ps[i] != 0.0f) worldScale[i] = scale / ps[i];
        // Sets the world rotation, so a turned parent does not tilt the canvas.
        t->SetRotation(glm::quat(1, 0, 0, 0));
    } else {
        t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (t->localScale() != worldScale) t->SetLocalScale(worldScale);
    // World units are pixels here and the pivot is the middle, so half the screen size puts the
    // lower left corner at the origin.
    glm::vec3 centre(screen * 0.5f, 0.0f);
    if (t->position() != centre) t->SetPosition(centre);
}

void Canvas::ForceUpdateCanvases() {
    ui_detail::UpdateCanvases(true);
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    ui_detail::MarkLayoutDirty();
}

void Canvas::SetReferenceResolution(const glm::vec2& r) {
    referenceResolution_ = r;
    ui_detail::MarkLayoutDirty();
}

void Canvas::SetMatchWidthOrHeight(float m) {
    match_ = m;
    ui_detail::MarkLayoutDirty();
}

}  // namespace engine
