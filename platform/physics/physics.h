#pragma once
// Collision queries against the colliders of the running engine.
//
// Rules every query keeps:
// - triggers are never hit;
// - a collider that contains the ray's origin (or the sweep's start sphere)
//   is not hit, nor is the back face of a mesh triangle, so a ray may start
//   just behind a point on a wall or the ground and look out from it;
// - disabled colliders and colliders of inactive objects are not hit;
// - only colliders whose object's layer is in layerMask are hit;
// - moving colliders are brought to their transforms first.
// A maxDistance of infinity is capped at kMaxQueryDistance.

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/layers.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

class Collider;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kMaxQueryDistance = 100000.0f;

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    // Closest hit along the ray, up to maxDistance.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers);
    // Every collider along the segment, one hit each (its nearest), nearest
    // first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers);
    // A sphere moved along the ray; the first collider it touches. The
    // distance is how far the sphere's centre travelled.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance = kInfinity,
                           int layerMask = LayerMask::kDefaultRaycastLayers);
    // Colliders touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                int layerMask = LayerMask::kDefaultRaycastLayers);
};

}  // namespace engine
