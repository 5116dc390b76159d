#pragma once
// Clips everything below it to its own rectangle: the parts outside are
// neither drawn nor hit by pointer events (the viewport of a scroll list).
// A disabled mask clips nothing.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class GameObject;
class RectTransform;

class Mask final : public Behaviour {
public:
    // Whether a screen point is inside every enabled mask above the object.
    static bool PassesMasks(const GameObject& go, const glm::vec2& screenPoint);
    // Whether any part of the element lies inside every enabled mask above it.
    static bool IsVisibleThroughMasks(const RectTransform& element);
};

}  // namespace engine
