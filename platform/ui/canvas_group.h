#pragma once
// Settings for a whole subtree of interface: its alpha multiplies the alpha
// of every graphic below, `interactable` false switches off every control
// below, `blocksRaycasts` false lets pointer events pass through every
// graphic below. Groups nest (alphas multiply, switches combine) unless a
// group ignores the groups above it. A disabled group has no effect.

#include "platform/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Behaviour {
public:
    float alpha() const { return alpha_; }
    // Clamped to [0, 1]; not a number counts as 0.
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // The combined effect of the groups on an object and above it.
    static float AlphaOf(const GameObject& go);
    static bool AllowsInteraction(const GameObject& go);
    static bool AllowsRaycasts(const GameObject& go);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
