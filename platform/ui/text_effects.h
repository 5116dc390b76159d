#pragma once
// Effects on the graphic of the same object: a drop shadow, and an outline
// (drawn as shadows all round). An Outline is a kind of Shadow, so code that
// looks for shadow effects finds outlines too and can tell them apart.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class Shadow : public Behaviour {
public:
    const glm::vec4& effectColor() const { return color_; }
    void SetEffectColor(const glm::vec4& c) { color_ = c; }
    // Offset in canvas units (x right, y up).
    const glm::vec2& effectDistance() const { return distance_; }
    void SetEffectDistance(const glm::vec2& d) { distance_ = d; }
    // Whether the effect's alpha is multiplied by the graphic's.
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool on) { useGraphicAlpha_ = on; }

private:
    glm::vec4 color_{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 distance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

class Outline final : public Shadow {};

}  // namespace engine
