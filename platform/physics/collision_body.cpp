/*
 * Builds the Bullet shape for a collider at a given scale and keeps the scaled sizes beside it.
 * Build reads the owner's description, sets those sizes and hands the shape to the collision
 * object. Outside then measures distances from the same sizes, so it depends on an earlier
 * successful Build and on the object's current world transform.
 */
#include "platform/physics/collision_body.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"

namespace engine {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

CollisionBody::CollisionBody(Collider& c) : owner(c) {
    // Lets code that gets only the Bullet object from a query find its collider again.
    object.setUserPointer(&c);
}

bool Queryable(const Collider& c, int mask) {
    return !c.isTrigger() && c.body() && c.body()->inWorld &&
           LayerMask::Contains(mask, c.gameObject()->layer());
}

void CollisionBody::OnTransformChanged() {
    if (watchedBy) watchedBy->MarkDirty(owner);
}

bool CollisionBody::Build(const glm::vec3& scale) {
    constexpr float kMin = 1e-4f;
    ColliderShape desc = owner.shape();
    glm::vec3 s = glm::abs(scale);
    kind = desc.kind;
    meshShape.reset();
    meshInterface.reset();
    switch (desc.kind) {
        case ColliderShape::Kind::Box:
            halfExtents = glm::max(desc.size * s * 0.5f, glm::vec3(kMin));
            shape = std::make_unique<btBoxShape>(ToBt(halfExtents));
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at
            // scale (1, 2, 3) becomes 1.5.
            radius = std::max(desc.radius * std::max({s.x, s.y, s.z}), kMin);
            shape = std::make_unique<btSphereShape>(radius);
            break;
        case ColliderShape::Kind::Capsule: {
            radius = std::max(desc.radius * std::max(s.x, s.z), kMin);
            // The height never drops below the two caps. Radius 0.5 and height 2 at scale (2, 1,
            // 1) give radius 1, height 2 and halfSegment 0, which is a plain sphere.
            float height = std::max(desc.height * s.y, 2.0f * radius);
            halfSegment = height * 0.5f - radius;
            // Bullet wants the length of the straight part here, not the height from end to end.
            shape = std::make_unique<btCapsuleShape>(radius, 2.0f * halfSegment);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const auto& mesh = desc.mesh;
            if (!mesh || mesh->triangleCount() == 0 || !mesh->IsValid()) {
                // No mesh yet is normal while a builder sets one up; a broken one is not.
                if (mesh)
                    Log::Errorf("mesh collider on '{}' has no usable triangles",
                                owner.gameObject()->name());
                // The object drops its pointer before the shape it refers to is freed.
                object.setCollisionShape(nullptr);
                shape.reset();
                return false;
            }
            // Bullet's index array points into these two vectors instead of copying them, so they
            // must stay unchanged for as long as the mesh shape is in use.
            meshVertices.clear();
            for (const auto& v : mesh->vertices)
                meshVertices.insert(meshVertices.end(), {v.x, v.y, v.z});
            meshIndices.assign(mesh->indices.begin(), mesh->indices.end());
            meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(mesh->triangleCount()), meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh->vertices.size()),
                meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            meshShape = std::make_unique<btBvhTriangleMeshShape>(meshInterface.get(), true);
            // The scale keeps its sign here, unlike the absolute values used for the other kinds,
            // so a negative scale mirrors the mesh.
            shape = std::make_unique<btScaledBvhTriangleMeshShape>(meshShape.get(), ToBt(scale));
            break;
        }
    }
    object.setCollisionShape(shape.get());
    builtVersion = owner.shapeVersion();
    builtScale = scale;
    return true;
}

float CollisionBody::Outside(const glm::vec3& p) const {
    const btTransform& t = object.getWorldTransform();
    glm::vec3 local = ToGlm(t.invXform(ToBt(p)));
    switch (kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 d = glm::abs(local) - halfExtents;
            // Outside the box this is the distance to the nearest surface point. Inside it is
            // zero, and the largest component of d gives the negative depth: with half extents 1,
            // a point at (0.5, 0, 0) returns -0.5.
            glm::vec3 outside = glm::max(d, glm::vec3(0.0f));
            float len = glm::length(outside);
            return len > 0.0f ? len : std::max({d.x, d.y, d.z});
        }
        case ColliderShape::Kind::Sphere:
            return glm::length(local) - radius;
        case ColliderShape::Kind::Capsule: {
            // Nearest point on the straight part. With halfSegment 0.5 and radius 0.5, a local
            // point (0, 2, 0) clamps to y 0.5 and lies 1 outside.
            glm::vec3 axis(0.0f, std::clamp(local.y, -halfSegment, halfSegment), 0.0f);
            return glm::length(local - axis) - radius;
        }
        case ColliderShape::Kind::Mesh:
            break;
    }
    return 1e30f;
}

}  // namespace engine
