/*
 * Small timers and distance checks that hold no reference to the zombie; the caller feeds them
 * time and positions.
 */
#include "world/treasure_wander.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

StuckCheck::Result StuckCheck::Advance(float dt, const glm::vec3& pos) {
    _moveTimer += dt;
    if (_moveTimer <= CHECK_TIME) return Result::NONE;
    _moveTimer = 0.0f;
    const glm::vec3 d = pos - _lastPos;
    _lastPos = pos;
    // Squared: 2 m of progress gives 4, below 9, so STUCK.
    return glm::dot(d, d) < DEFAULT_MOVE_DISTANCE ? Result::STUCK : Result::MOVING;
}

bool WaypointRule::Reached(const glm::vec3& waypoint, const glm::vec3& pos) {
    const glm::vec3 d = waypoint - pos;
    return glm::dot(d, d) < ARRIVE_RANGE;
}

void CoinClock::SetInterval(float seconds) {
    // NaN would pass through std::max and make every frame drop a coin, hence the finite check
    // first.
    _coinTime = std::isfinite(seconds) ? std::max(seconds, MIN_COIN_TIME) : MIN_COIN_TIME;
}

bool CoinClock::Advance(float dt) {
    _coinTimer += dt;
    if (_coinTimer <= _coinTime) return false;
    _coinTimer = 0.0f;
    return true;
}
