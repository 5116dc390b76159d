#pragma once
// A capsule that walks: Move sweeps it through the world, sliding along
// solid colliders, climbing steps up to stepOffset and standing on slopes up
// to slopeLimit. It is itself a solid collider (queries hit it), stands
// upright, and never collides with colliders of its own object or children.
//
// Disabling it takes it out of the world and makes Move and SimpleMove do
// nothing; code may then place the object freely (network copies, warps).
// Which solid layers block it is collisionMask: by default every layer but
// "Water" and "UI", so water is entered (and its trigger fires) rather than
// walked on.

#include <cstdint>

#include "platform/physics/collider.h"
#include "platform/physics/layers.h"

namespace engine {

enum CollisionFlags : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController : public Collider {
public:
    // Centred 1 m up, so the capsule's foot is at the object's position.
    CharacterController() { SetCenter({0.0f, 1.0f, 0.0f}); }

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
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float s) { stepOffset_ = s; }
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float s) { skinWidth_ = s; }
    int collisionMask() const { return collisionMask_; }
    void SetCollisionMask(int mask) { collisionMask_ = mask; }

    // Moves by motion (metres, world space) at once; returns what it touched.
    uint32_t Move(const glm::vec3& motion);
    // Walks at speed (metres per second, y ignored) for this frame's time,
    // with gravity; returns whether it stands on the ground afterwards.
    bool SimpleMove(const glm::vec3& speed);

    bool isGrounded() const { return grounded_; }
    uint32_t collisionFlags() const { return flags_; }
    // Displacement of the last move divided by the frame time.
    const glm::vec3& velocity() const { return velocity_; }

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.02f;
    int collisionMask_ =
        LayerMask::kEverything & ~((1 << LayerMask::kWater) | (1 << LayerMask::kUI));
    bool grounded_ = false;
    uint32_t flags_ = kCollidedNone;
    glm::vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;
};

}  // namespace engine
