#pragma once
// A line through world points (aim lines): drawn as a flat band of its
// width facing the camera, in one colour, while enabled on an active object.
// Headless it only holds its points.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class LineRenderer final : public Behaviour {
public:
    // World positions, in order.
    const std::vector<glm::vec3>& positions() const { return positions_; }
    void SetPositions(std::vector<glm::vec3> points) { positions_ = std::move(points); }
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with points at the origin, or drops the last points.
    void SetPositionCount(int count);
    // An index outside the points changes nothing.
    void SetPosition(int index, const glm::vec3& p);
    // The point at an index, or the origin outside the points.
    glm::vec3 GetPosition(int index) const;

    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    // World units; negative counts as 0.
    float width() const { return width_; }
    void SetWidth(float w) { width_ = w > 0.0f ? w : 0.0f; }

private:
    std::vector<glm::vec3> positions_;
    glm::vec4 color_{1.0f, 0.2f, 0.2f, 0.8f};
    float width_ = 0.05f;
};

}  // namespace engine
