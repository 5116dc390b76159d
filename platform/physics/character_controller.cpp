#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-6f;

}  // namespace

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center();
    s.radius = radius_;
    s.height = height_;
    return s;
}

uint32_t CharacterController::Move(const glm::vec3& motion) {
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w || !isActiveAndEnabled()) return kCollidedNone;
    w->SyncMoving();

    Transform* t = transform();
    const glm::vec3 start = t->position();
    const float walkableY = std::cos(glm::radians(slopeLimit_));
    uint32_t flags = kCollidedNone;
    glm::vec3 pos = w->Depenetrate(*this, start);

    auto sweep = [&](const glm::vec3& from, const glm::vec3& to) {
        return w->SweepController(*this, from, to);
    };
    // Moves along delta up to the first contact, stopping skinWidth short.
    auto advance = [&](glm::vec3& p, const glm::vec3& delta, PhysicsWorld::SweepResult& r) {
        float len = glm::length(delta);
        if (len < kTiny) {
            r = {};
            return 0.0f;
        }
        r = sweep(p, p + delta);
        float travel = r.hit ? std::max(0.0f, r.fraction * len - skinWidth_) : len;
        p += delta / len * travel;
        return travel;
    };

    glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    float vertical = motion.y;
    float stepUp = glm::length(horizontal) > kTiny ? std::max(stepOffset_, 0.0f) : 0.0f;

    // Up: the step height, plus any upward motion.
    PhysicsWorld::SweepResult r;
    float climbed = advance(pos, {0.0f, stepUp + std::max(vertical, 0.0f), 0.0f}, r);
    if (r.hit && vertical > 0.0f) flags |= kCollidedAbove;

    // Across: slide along what it meets.
    glm::vec3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > kTiny; ++i) {
        float len = glm::length(remaining);
        advance(pos, remaining, r);
        if (!r.hit) break;
        glm::vec3 left = remaining * (1.0f - r.fraction);
        (void)len;
        glm::vec3 n = r.normal;
        if (n.y >= walkableY) {
            left -= n * glm::dot(left, n);  // a ramp it can walk up
        } else {
            flags |= kCollidedSides;
            glm::vec3 nh(n.x, 0.0f, n.z);
            if (glm::length(nh) > kTiny) {
                nh = glm::normalize(nh);
                left -= nh * glm::dot(left, nh);
            }
            left.y = 0.0f;
        }
        remaining = left;
    }

    // Down: back off the step, plus any downward motion; find the ground.
    float down = vertical > 0.0f ? std::max(0.0f, climbed - vertical) : climbed - vertical;
    if (down > kTiny) {
        float probe = down + 2.0f * skinWidth_;
        r = sweep(pos, pos - glm::vec3(0.0f, probe, 0.0f));
        if (r.hit) {
            pos.y -= std::max(0.0f, r.fraction * probe - skinWidth_);
            if (r.normal.y >= walkableY)
                flags |= kCollidedBelow;
            else
                flags |= kCollidedSides;
        } else {
            pos.y -= down;
        }
    }

    t->SetPosition(pos);
    float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? (pos - start) / dt : glm::vec3(0.0f);
    flags_ = flags;
    grounded_ = (flags & kCollidedBelow) != 0;
    return flags;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    if (!isActiveAndEnabled() || !PhysicsWorld::Get()) return false;
    float dt = Time::deltaTime();
    if (grounded_) fallSpeed_ = 0.0f;
    fallSpeed_ += Physics::gravity().y * dt;
    Move(glm::vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (grounded_) fallSpeed_ = 0.0f;
    return grounded_;
}

}  // namespace engine
