/*
 * Keeps a collider's entry in the physics world in step with its enabled state and its settings.
 * Enabling adds the collider and disabling removes it, while setters called on a collider already
 * in the world either re-enter it or mark it dirty. The shape overrides hand out plain, unscaled
 * descriptions, which CollisionBody::Build turns into Bullet shapes.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/collision_body.h"
#include "platform/physics/physics_world.h"

namespace engine {

Collider::Collider() = default;

// The body is destroyed with this object, so the world has to let go of it first.
Collider::~Collider() {
    if (body_ && body_->inWorld) {
        if (PhysicsWorld* w = PhysicsWorld::Get()) w->Remove(*this);
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Get()) w->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // The world files triggers apart; re-enter it under the new kind.
    if (body_ && body_->inWorld) {
        PhysicsWorld* w = PhysicsWorld::Get();
        w->Remove(*this);
        w->Add(*this);
    }
}

void Collider::SetStatic(bool isStatic) {
    if (isStatic == isStatic_) return;
    isStatic_ = isStatic;
    if (body_ && body_->inWorld) {
        PhysicsWorld* w = PhysicsWorld::Get();
        w->Remove(*this);
        w->Add(*this);
    }
}

// The version rises even outside the world, so a shape changed while disabled still differs from
// the builtVersion its body recorded.
void Collider::MarkShapeChanged() {
    shapeVersion_ += 1;
    if (body_ && body_->inWorld) {
        if (PhysicsWorld* w = PhysicsWorld::Get()) w->MarkDirty(*this);
    }
}

void Collider::SetCenter(const glm::vec3& c) {
    if (c == center_) return;
    center_ = c;
    // The centre is not part of the built Bullet shape, so the body needs placing again but no new
    // shape version.
    if (body_) body_->placed = false;
    if (body_ && body_->inWorld) {
        if (PhysicsWorld* w = PhysicsWorld::Get()) w->MarkDirty(*this);
    }
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center();
    s.size = size_;
    return s;
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center();
    s.radius = radius_;
    return s;
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center();
    s.radius = radius_;
    s.height = height_;
    return s;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = center();
    s.mesh = mesh_;
    return s;
}

}  // namespace engine
