#pragma once
// A fading band behind a moving object (projectile trails). After each
// frame's late update it adds its object's world position when the object
// has moved at least the minimum distance since the last point, and drops
// points older than `time` seconds of game time. `Clear` forgets every
// point, so a pooled projectile does not draw a streak from where it flew
// last. Points are kept headless too; only the drawing needs a window.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class TrailRenderer final : public Behaviour {
public:
    struct Point {
        glm::vec3 position;
        double time;  // game time it was laid
    };

    // Seconds a point lingers.
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds > 0.0f ? seconds : 0.0f; }
    float width() const { return width_; }
    void SetWidth(float w) { width_ = w > 0.0f ? w : 0.0f; }
    float minVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float d) { minVertexDistance_ = d > 0.0f ? d : 0.0f; }
    const glm::vec4& color() const { return color_; }
    void SetColor(const glm::vec4& c) { color_ = c; }
    // While false no new points are laid; the old ones still fade.
    bool emitting() const { return emitting_; }
    void SetEmitting(bool on) { emitting_ = on; }

    // Oldest first.
    const std::vector<Point>& points() const { return points_; }
    void Clear() { points_.clear(); }

    void LateUpdate() override;

private:
    std::vector<Point> points_;
    float time_ = 0.3f;
    float width_ = 0.08f;
    float minVertexDistance_ = 0.1f;
    glm::vec4 color_{1.0f, 0.95f, 0.7f, 0.7f};
    bool emitting_ = true;
};

}  // namespace engine
