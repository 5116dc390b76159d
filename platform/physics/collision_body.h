#pragma once
// A collider's part of the Bullet world: its collision object, the shape
// built for the current scale, and the scaled sizes the query rules use.
// Internal to the physics layer.

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace engine {

class PhysicsWorld;

class CollisionBody final : public TransformWatcher {
public:
    explicit CollisionBody(Collider& owner);

    Collider& owner;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    // Mesh shapes only.
    std::vector<int> meshIndices;
    std::vector<btScalar> meshVertices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;

    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    glm::vec3 halfExtents{0.5f};  // box, scaled
    float radius = 0.5f;          // sphere and capsule, scaled
    float halfSegment = 0.5f;     // capsule: half the straight part, scaled

    unsigned builtVersion = 0;
    glm::vec3 builtScale{0.0f};
    glm::vec3 lastPosition{0.0f};
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool inWorld = false;
    bool placed = false;

    // Places in the world's lists (-1: not in that list), so leaving one
    // takes constant time.
    int allSlot = -1;
    int movingSlot = -1;
    int triggerSlot = -1;
    int pendingSlot = -1;
    // Set while a moving collider watches its transform: a change queues it
    // to follow before the next query.
    PhysicsWorld* watchedBy = nullptr;
    void OnTransformChanged() override;

    // Rebuilds the Bullet shape for a scale; false when the shape is unusable
    // (an empty or broken mesh).
    bool Build(const glm::vec3& scale);
    // How far p (world space) lies outside the shape; <= 0 inside or on it.
    // Meshes report a large positive value (they have no inside).
    float Outside(const glm::vec3& p) const;
};

btVector3 ToBt(const glm::vec3& v);
glm::vec3 ToGlm(const btVector3& v);

// Whether queries with this layer mask can hit the collider: solid, in the
// world, on a layer in the mask.
bool Queryable(const Collider& c, int mask);

}  // namespace engine
