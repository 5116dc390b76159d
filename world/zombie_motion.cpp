/*
 * Samples the position at intervals and turns the squared distance covered into a status, or into
 * nothing.
 */
#include "world/zombie_motion.h"

#include <glm/geometric.hpp>

std::optional<UNIT_STATUS> DisplacementCheck::StatusFor(float squaredDisplacement) {
    if (squaredDisplacement > DEFAULT_MOVE_DISTANCE) return UNIT_STATUS::MOVE;
    if (squaredDisplacement < DEFAULT_MOVE_DISTANCE) return UNIT_STATUS::IDLE;
    return std::nullopt;
}

std::optional<UNIT_STATUS> DisplacementCheck::Step(float dt, bool alive, UNIT_STATUS status,
                                                   glm::vec3& lastPos, const glm::vec3& pos) {
    _aniTimer += dt;
    // The timer grows even while SHOT blocks the check, and lastPos stays old, so the next check
    // covers the whole attack.
    if (!alive || _aniTimer <= CHECK_TIME || status == UNIT_STATUS::SHOT) return std::nullopt;
    _aniTimer = 0.0f;
    const glm::vec3 d = pos - lastPos;
    lastPos = pos;
    return StatusFor(glm::dot(d, d));
}
