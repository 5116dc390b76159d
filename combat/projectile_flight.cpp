#include "combat/projectile_flight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace {

glm::vec3 Flat(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

float FlatLength(const glm::vec3& v) {
    return glm::length(Flat(v));
}

}  // namespace

ProjectileFlight::Step ProjectileFlight::Advance(const glm::vec3& pos, const glm::vec3& target,
                                                 const glm::vec3& start, float speed, float curve,
                                                 float dt) {
    Step step;
    const glm::vec3 flat = Flat(target - pos);
    const float flatSq = glm::dot(flat, flat);
    const float stride = speed * dt;
    if (!std::isfinite(flatSq) || !std::isfinite(stride)) {
        // A target or speed that is no number: end where it is.
        step.finish = true;
        return step;
    }
    if (!(stride > 0.0f) || flatSq <= ARRIVAL_SLACK_SQ) {
        // Nothing to fly or nothing to fly with: arrive now.
        step.move = flat;
        step.finish = true;
    } else {
        const glm::vec3 move = flat / std::sqrt(flatSq) * stride;
        if (flatSq <= glm::dot(move, move) + ARRIVAL_SLACK_SQ) {
            step.move = flat;
            step.finish = true;
        } else {
            step.move = move;
        }
    }
    // The arc's height for where the projectile is now; a level flight
    // keeps the height of its launch socket.
    if (Curved(curve)) step.move.y = ArcHeight(start, target, std::sqrt(flatSq), curve) - pos.y;
    return step;
}

float ProjectileFlight::ArcHeight(const glm::vec3& start, const glm::vec3& target, float flatLeft,
                                  float curve) {
    const float length = FlatLength(target - start) + 1.0f;
    const float t = 1.0f - std::min(flatLeft / length, 1.0f);
    const float rise = length * std::sin(t * std::numbers::pi_v<float>) * curve;
    return rise + start.y + t * (target.y - start.y);
}

float ProjectileFlight::TravelTime(const glm::vec3& launch, const glm::vec3& target, float speed) {
    if (!(speed > 0.0f)) return 0.0f;
    return FlatLength(target - launch) / speed;
}
