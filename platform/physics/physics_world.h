#pragma once
// The collision world behind Physics and the colliders (Bullet's collision
// world, no dynamics). One per engine, made on first use and kept in the
// engine's state, so it goes with the engine. It hooks the physics phase of the frame: every
// collider follows its transform, then trigger overlaps are compared with
// the last frame's and enter/exit calls go out.
//
// Between physics phases a moving collider follows its transform before the
// next query only when the transform (or a parent) changed since it last
// followed: moving colliders watch their transforms and queue themselves.
// Only queries are asked of Bullet, so its broad phase keeps no pair cache.
//
// Internal to the physics layer; game code uses Physics and the colliders.

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/physics/raycast_hit.h"

class btCollisionWorld;
class btCollisionObject;
class btConvexShape;

namespace engine {

class Collider;
class CollisionBody;
class CharacterController;
class Engine;

class PhysicsWorld {
public:
    // The running engine's world, made on first use. Null without an engine.
    static PhysicsWorld* Get();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Add(Collider& c);
    void Remove(Collider& c);
    // A collider's shape or placement changed (or its moving transform did):
    // it follows before the next query instead of waiting for the frame.
    void MarkDirty(Collider& c);
    size_t colliderCount() const { return colliders_.size(); }

    // Colliders marked since they last followed follow their transforms
    // (every query and controller move calls it).
    void SyncMoving();
    // All colliders follow their transforms (once per frame).
    void SyncAll();
    // Brings every moving collider to its transform before each query, as
    // if nothing were known about what moved; kept so benchmarks can compare
    // with following only what changed.
    void SetResyncAllBeforeQueries(bool on) { resyncAll_ = on; }
    // Sweeps controller capsules through Bullet against every kind of solid,
    // for the same comparison (controller_sweep.h).
    void SetBulletControllerSweeps(bool on) { bulletSweeps_ = on; }
    bool bulletControllerSweeps() const { return bulletSweeps_; }
    // The physics phase: sync everything, then trigger enter/exit.
    void Step();

    bool Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int mask,
                 RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& dir,
                                       float maxDistance, int mask);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir, float maxDistance,
                    int mask, RaycastHit* hit);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int mask);
    // The same closest-hit answer as Raycast, found by testing the ray
    // against every collider in turn; kept to measure what the broad phase
    // saves.
    bool RaycastEveryCollider(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                              int mask, RaycastHit* hit);

    // Where a character controller's sweep (controller_sweep.h) stopped.
    struct SweepResult {
        bool hit = false;
        float fraction = 1.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
    };
    // Pushes the controller out of solids it overlaps at pos; the corrected
    // position.
    glm::vec3 Depenetrate(const CharacterController& cc, glm::vec3 pos);

    // For the physics layer's own query helpers.
    btCollisionWorld& bulletWorld();

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

private:
    struct Bullet;
    struct TriggerPair {
        Ref<Collider> trigger;
        Ref<Collider> other;
    };

    using Slot = int CollisionBody::*;
    static void Insert(std::vector<Collider*>& list, Collider& c, Slot slot);
    static void Erase(std::vector<Collider*>& list, Collider& c, Slot slot);

    void Sync(Collider& c);
    void UpdateTriggers();
    // Every queryable collider the ray enters, through the broad phase or by
    // testing each collider.
    void CastRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int mask,
                 bool everyCollider,
                 const std::function<void(Collider&, float, const glm::vec3&)>& onHit);
    bool Closest(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int mask,
                 bool everyCollider, RaycastHit* hit);

    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> moving_;
    std::vector<Collider*> triggers_;
    std::vector<Collider*> dirty_;  // to follow before the next query
    bool resyncAll_ = false;
    bool bulletSweeps_ = false;
    uint32_t shuffle_ = 2463534242u;  // xorshift state for batches entering Bullet
    // Keyed by (trigger serial, other serial).
    std::unordered_map<uint64_t, TriggerPair> touching_;
};

}  // namespace engine
