#pragma once
// The root of a piece of interface. A root canvas in screen-overlay mode
// covers the screen: it places itself (its Transform is driven, whatever code
// sets on it) so that world positions below it are screen pixels, scaled from
// the reference screen 1136 x 640. Canvases draw and take pointer events in
// ascending sort order; equal orders go by hierarchy order. A nested canvas
// draws with its parent canvas unless it overrides the sorting.
//
// Disabling a canvas (the component, not the object) hides its whole subtree
// from drawing and pointer events while the objects stay active and keep
// running.

#include <glm/glm.hpp>

#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/screen.h"

namespace engine {

class RectTransform;

enum class RenderMode {
    ScreenSpaceOverlay,
    // Placed in the world like any object; drawn through the camera and never
    // hit by pointer events.
    WorldSpace,
};

class Canvas final : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Nested canvases only: draw with their own sort order.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    // The order this canvas draws with: its own for a root or an overriding
    // nested canvas, else that of the canvas it is nested in.
    int renderSortingOrder() const;

    // Scaling of a root overlay canvas: the screen is matched to the
    // reference resolution by width (0), height (1) or in between.
    const glm::vec2& referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const glm::vec2& r);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    // Screen pixels per canvas unit.
    float scaleFactor() const;

    bool isRootCanvas() const;
    // The outermost canvas this one is nested in (itself for a root).
    Canvas* rootCanvas();
    // The nearest canvas on the object or above it, or null.
    static Canvas* Of(const GameObject& go);
    // Enabled here and in every canvas it is nested in.
    bool isShown() const;

    RectTransform* rectTransform() const;

    void Awake() override;

    // Places and lays out every canvas now rather than at the next frame hook.
    static void ForceUpdateCanvases();

    // Root overlay canvases cover the screen (run by the frame hooks).
    void ApplyScreenPlacement();

private:
    // The canvas this one is nested in, remembered until a transform gets a
    // new parent or a canvas comes or goes.
    Canvas* ParentCanvas() const;

    mutable Canvas* parentCanvas_ = nullptr;
    mutable uint64_t parentCanvasHierarchy_ = 0;
    mutable uint64_t parentCanvasSet_ = 0;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    glm::vec2 referenceResolution_{kReferenceScreenWidth, kReferenceScreenHeight};
    float match_ = 0.5f;
};

}  // namespace engine
