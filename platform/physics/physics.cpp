/*
 * Checks the arguments of the static queries and hands them to the PhysicsWorld of the running
 * engine. Ray and sweep queries first scale the direction to unit length and cap the distance, so
 * hit distances are in world units whatever length the caller's direction had. Without an engine,
 * or with arguments that cannot hit, a query answers false or an empty list and leaves the
 * caller's hit as it was.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

// A usable direction and length, or false for a query that cannot hit.
bool Normalise(const glm::vec3& direction, float& maxDistance, glm::vec3& dir) {
    float len = glm::length(direction);
    // The negated comparison also turns away a NaN length, for which a plain `len <= 1e-12f` would
    // be false.
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    dir = direction / len;
    // NaN needs its own test, as both comparisons with it are false and it would reach the world
    // unchanged. Infinity passes and is capped below.
    if (std::isnan(maxDistance) || maxDistance <= 0.0f) return false;
    if (maxDistance > Physics::kMaxQueryDistance) maxDistance = Physics::kMaxQueryDistance;
    return true;
}

}  // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Get();
    // The fallback equals the gravity a new world starts with.
    return w ? w->gravity : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& g) {
    // Without an engine the value is dropped, not kept for a later world.
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->gravity = g;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
    glm::vec3 dir;
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w || !Normalise(direction, maxDistance, dir)) return false;
    return w->Raycast(origin, dir, maxDistance, layerMask, &hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask) {
    glm::vec3 dir;
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w || !Normalise(direction, maxDistance, dir)) return false;
    return w->Raycast(origin, dir, maxDistance, layerMask, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask) {
    glm::vec3 dir;
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w || !Normalise(direction, maxDistance, dir)) return {};
    return w->RaycastAll(origin, dir, maxDistance, layerMask);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask) {
    glm::vec3 dir;
    PhysicsWorld* w = PhysicsWorld::Get();
    // Negated so that a NaN radius fails too. Zero is allowed; the world sweeps a tiny sphere for
    // it.
    if (!w || !Normalise(direction, maxDistance, dir) || !(radius >= 0.0f)) return false;
    return w->SphereCast(origin, radius, dir, maxDistance, layerMask, &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w || !(radius >= 0.0f)) return {};
    return w->OverlapSphere(center, radius, layerMask);
}

}  // namespace engine
