#pragma once
// Exact ray entry tests against the primitive shapes, in the shape's own
// frame (centred, capsule upright). Each gives the distance along the unit
// direction to where the ray enters the shape, within [0, maxDistance], and
// the outward normal there. Internal to the physics layer.

#include <glm/glm.hpp>

namespace engine::raytest {

bool Box(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& halfExtents,
         float maxDistance, float& t, glm::vec3& normal);
bool Sphere(const glm::vec3& origin, const glm::vec3& dir, float radius, float maxDistance,
            float& t, glm::vec3& normal);
// Capsule along y: segment from -halfSegment to +halfSegment.
bool Capsule(const glm::vec3& origin, const glm::vec3& dir, float radius, float halfSegment,
             float maxDistance, float& t, glm::vec3& normal);

}  // namespace engine::raytest
