#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/controller_sweep.h"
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

namespace {

struct Walked {
    glm::vec3 position;
    uint32_t flags = kCollidedNone;
    bool landedSteep = false;  // came down on a surface too steep to stand on
    glm::vec3 landing{0.0f};   // where, then
};

// Up by the step (plus any upward motion), across sliding along what it
// meets, then down onto the ground.
Walked Walk(const ControllerSweeper& sweeper, glm::vec3 pos, const glm::vec3& horizontal,
            float vertical, float stepUp, float walkableY, float skinWidth) {
    Walked out;
    // Moves along delta up to the first contact, stopping skinWidth short.
    auto advance = [&](glm::vec3& p, const glm::vec3& delta, PhysicsWorld::SweepResult& r) {
        float len = glm::length(delta);
        if (len < kTiny) {
            r = {};
            return 0.0f;
        }
        r = sweeper.Sweep(p, p + delta);
        float travel = r.hit ? std::max(0.0f, r.fraction * len - skinWidth) : len;
        p += delta / len * travel;
        return travel;
    };

    PhysicsWorld::SweepResult r;
    float climbed = advance(pos, {0.0f, stepUp + std::max(vertical, 0.0f), 0.0f}, r);
    if (r.hit && vertical > 0.0f) out.flags |= kCollidedAbove;

    glm::vec3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > kTiny; ++i) {
        float len = glm::length(remaining);
        float travel = advance(pos, remaining, r);
        if (!r.hit) break;
        // What was not travelled slides on, the skin kept off the wall
        // included, so the speed along a wall does not depend on how close
        // the last move ended to it.
        glm::vec3 left = remaining * (1.0f - travel / len);
        glm::vec3 n = r.normal;
        if (n.y >= walkableY) {
            left -= n * glm::dot(left, n);  // a ramp it can walk up
        } else {
            out.flags |= kCollidedSides;
            glm::vec3 nh(n.x, 0.0f, n.z);
            if (glm::length(nh) > kTiny) {
                nh = glm::normalize(nh);
                left -= nh * glm::dot(left, nh);
            }
            left.y = 0.0f;
        }
        remaining = left;
    }

    // Back off the step, plus any downward motion; find the ground.
    float down = vertical > 0.0f ? std::max(0.0f, climbed - vertical) : climbed - vertical;
    if (down > kTiny) {
        float probe = down + 2.0f * skinWidth;
        r = sweeper.Sweep(pos, pos - glm::vec3(0.0f, probe, 0.0f));
        if (r.hit) {
            pos.y -= std::max(0.0f, r.fraction * probe - skinWidth);
            if (r.normal.y >= walkableY) {
                out.flags |= kCollidedBelow;
            } else {
                out.flags |= kCollidedSides;
                out.landedSteep = true;
                out.landing = r.point;
            }
        } else {
            pos.y -= down;
        }
    }
    out.position = pos;
    return out;
}

}  // namespace

uint32_t CharacterController::Move(const glm::vec3& motion) {
    PhysicsWorld* w = PhysicsWorld::Get();
    if (!w || !isActiveAndEnabled()) return kCollidedNone;
    w->SyncMoving();

    Transform* t = transform();
    const glm::vec3 start = t->position();
    const float walkableY = std::cos(glm::radians(slopeLimit_));
    const glm::vec3 from = w->Depenetrate(*this, start);

    glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    float vertical = motion.y;
    float across = glm::length(horizontal);
    float stepUp = across > kTiny ? std::max(stepOffset_, 0.0f) : 0.0f;

    // Everything the move can reach: across (a ramp can lift it as far),
    // up by the step and any upward motion, down by all of that and the skin.
    ControllerSweeper sweeper(*w, *this);
    float up = stepUp + std::max(vertical, 0.0f) + across;
    float down = stepUp + std::abs(vertical) + across + 2.0f * skinWidth_;
    sweeper.Gather(from - glm::vec3(across, down, across), from + glm::vec3(across, up, across));

    Walked walked = Walk(sweeper, from, horizontal, vertical, stepUp, walkableY, skinWidth_);
    // The step is for kerbs and stairs. Coming down higher on a steep
    // surface is either the edge of a step (its top is flat just beyond) or
    // a slope too steep to stand on that the step let it climb: then it
    // walks again without the step.
    if (stepUp > 0.0f && walked.landedSteep && walked.position.y > from.y + kTiny) {
        glm::vec3 out = walked.landing - (walked.position + sweeper.capsule().offset);
        out.y = 0.0f;
        glm::vec3 probe = walked.landing + glm::vec3(0.0f, 0.05f, 0.0f);
        if (glm::length(out) > kTiny) probe += glm::normalize(out) * 0.01f;
        RaycastHit below;
        if (w->Raycast(probe, {0.0f, -1.0f, 0.0f}, 0.1f, collisionMask_, &below) &&
            below.normal.y < walkableY)
            walked = Walk(sweeper, from, horizontal, vertical, 0.0f, walkableY, skinWidth_);
    }

    glm::vec3 pos = walked.position;
    t->SetPosition(pos);
    float dt = Time::deltaTime();
    velocity_ = dt > 0.0f ? (pos - start) / dt : glm::vec3(0.0f);
    flags_ = walked.flags;
    grounded_ = (walked.flags & kCollidedBelow) != 0;
    return walked.flags;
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
