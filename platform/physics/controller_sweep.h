#pragma once
// The capsule of a character controller swept through the world during one
// move. The solids the move can reach are gathered once, then every sweep of
// the move (up, across, down) looks only at those. Capsules, spheres and
// boxes that stand upright (map geometry turns about y only) are swept
// exactly here; anything else (meshes, tilted boxes), and a solid the
// capsule already touches at the start of a sweep, goes through Bullet's
// sweep as before. Internal to the physics layer.

#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/physics_world.h"

class btCollisionObject;

namespace engine {

class CharacterController;

// The controller's capsule for its current scale: feet (the object's
// position) to centre, radius and half the straight part, all in world
// units. The capsule stays upright whatever the object's rotation.
struct ControllerCapsule {
    explicit ControllerCapsule(const CharacterController& cc);
    glm::vec3 offset{0.0f};
    float radius = 0.5f;
    float halfSegment = 0.5f;
};

class ControllerSweeper {
public:
    ControllerSweeper(PhysicsWorld& world, const CharacterController& cc);

    // Gathers the solids the capsule can touch with its feet anywhere in
    // the box lo..hi.
    void Gather(const glm::vec3& feetLo, const glm::vec3& feetHi);
    // The first solid the capsule meets moving its feet from `from` to `to`,
    // ignoring solids it is moving away from.
    PhysicsWorld::SweepResult Sweep(const glm::vec3& from, const glm::vec3& to) const;

    const ControllerCapsule& capsule() const { return capsule_; }

private:
    enum class Method { Box, Round, Bullet };
    struct Candidate {
        const btCollisionObject* object;
        Method method;
        glm::vec3 aabbMin, aabbMax;
    };

    // Exact sweep of the capsule's centre from c along unit dir for up to
    // length against one candidate; false when it is not met (or cannot be
    // swept exactly, then *exact is false).
    bool SweepExact(const Candidate& cand, const glm::vec3& c, const glm::vec3& dir, float length,
                    float& t, glm::vec3& normal, bool* exact) const;

    PhysicsWorld& world_;
    const CharacterController& cc_;
    ControllerCapsule capsule_;
    std::vector<Candidate> candidates_;
};

}  // namespace engine
