#pragma once
// A collider gives its object a shape in the collision world. It follows its
// object's transform (position, rotation, scale) before every query, and is
// part of the world only while it is enabled and its object is active.
//
// Solid colliders are what queries hit and character controllers stand on.
// Triggers are never hit by queries; they report overlaps instead: when a
// collider starts or stops touching a trigger, OnTriggerEnter/OnTriggerExit
// reach every Behaviour of both objects, each with the other collider.
//
// Static colliders (map geometry) skip the per-query transform check and
// follow their transforms once per frame, in the physics phase.

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/triangle_mesh.h"

namespace engine {

class CollisionBody;

// What a collider looks like in its own space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule, end to end, along y
    std::shared_ptr<const TriangleMesh> mesh;
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    bool isStatic() const { return isStatic_; }
    void SetStatic(bool isStatic);
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c);

    // Shape in its own space (center included), before scale.
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // For the collision world only.
    CollisionBody* body() const { return body_.get(); }
    void MarkShapeChanged();
    unsigned shapeVersion() const { return shapeVersion_; }

protected:
    Collider();

private:
    friend class PhysicsWorld;
    std::unique_ptr<CollisionBody> body_;
    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    bool isStatic_ = false;
    unsigned shapeVersion_ = 1;
};

class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& s) {
        size_ = s;
        MarkShapeChanged();
    }
    ColliderShape shape() const override;

private:
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        MarkShapeChanged();
    }
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

// Upright capsule: height is end to end, radius of the caps.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        MarkShapeChanged();
    }
    float height() const { return height_; }
    void SetHeight(float h) {
        height_ = h;
        MarkShapeChanged();
    }
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

// Static triangle geometry. Triangles are hit only from their front side
// (counter-clockwise seen from the front); a mesh collider is meant for
// static map geometry and is static from the start.
class MeshCollider : public Collider {
public:
    MeshCollider() { SetStatic(true); }
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
        mesh_ = std::move(mesh);
        MarkShapeChanged();
    }
    ColliderShape shape() const override;

private:
    std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace engine
