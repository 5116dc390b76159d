/*
 * Casts a ray along the line from a blast to a point and calls the point hidden as soon as one hit
 * has no object or is not on the unit layer.
 */
#include "combat/blast_sight.h"

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"

namespace blast {

bool InSight(const glm::vec3& from, const glm::vec3& centre) {
    const glm::vec3 off = centre - from;
    const float dist = glm::length(off);
    // A blast right at the centre has no direction to divide out.
    if (!(dist > 0.0f)) return true;
    const glm::vec3 dir = off / dist;
    // The start moves back but the length stays `dist`, so the ray ends SIGHT_OFFSET short of the
    // centre.
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(from - dir * SIGHT_OFFSET, dir, dist)) {
        engine::GameObject* o = h.gameObject();
        if (!o || o->layer() != engine::LayerMask::kUnit) return false;
    }
    return true;
}

}  // namespace blast
