#pragma once
// A point light (muzzle flashes, a blinking bomb): while enabled on an
// active object it brightens the surfaces within its range, fading to
// nothing at the edge. Headless it only holds its state.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class Light final : public Behaviour {
public:
    const glm::vec3& color() const { return color_; }
    void SetColor(const glm::vec3& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i > 0.0f ? i : 0.0f; }
    // Metres.
    float range() const { return range_; }
    void SetRange(float r) { range_ = r > 0.0f ? r : 0.0f; }

private:
    glm::vec3 color_{1.0f, 0.85f, 0.6f};
    float intensity_ = 1.0f;
    float range_ = 5.0f;
};

}  // namespace engine
