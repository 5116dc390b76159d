/*
 * Drops expired points, then lays a new one if the object has moved far enough.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace engine {

void TrailRenderer::LateUpdate() {
    double now = Time::timeAsDouble();
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time_; });
    if (!emitting_) return;
    glm::vec3 here = transform()->position();
    // With no points left one is laid even at rest, giving later distances a start.
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance_)
        points_.push_back({here, now});
}

}  // namespace engine
