/*
 * Computes the numbers of a shot without keeping any state, so a result depends on the arguments
 * alone. Pattern and FanAngles take a pellet count such as PelletCount gives, and TargetPoint
 * turns one angle into a point through ShotDirection.
 */
#include "combat/shot_rules.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "foundation/data/records/weapon_data.h"

int ShotRules::PelletCount(int count, int bonusCount) {
    return count >= 2 ? count + bonusCount : count;
}

ShotPattern ShotRules::Pattern(int pellets, float gap) {
    if (pellets <= 1) return ShotPattern::SINGLE;
    return gap == 0.0f ? ShotPattern::FAN : ShotPattern::BURST;
}

// Three pellets with angle 10 and minimum spread 20 give a width of 30 and the angles -15, 0 and
// 15. One pellet returns early, which also keeps pellets - 1 from being a zero divisor.
std::vector<float> ShotRules::FanAngles(int pellets, float angle, float minSpreadAngle) {
    if (pellets <= 0) return {};
    if (pellets == 1) return {angle};
    const float width = std::fabs(angle) + minSpreadAngle;
    std::vector<float> angles;
    angles.reserve(static_cast<size_t>(pellets));
    for (int i = 0; i < pellets; ++i)
        angles.push_back(-width / 2.0f +
                         static_cast<float>(i) * width / static_cast<float>(pellets - 1));
    return angles;
}

// Three steps with a gap of 0.1 fire at 0, 0.1 and 0.2; the first does not wait.
std::vector<float> ShotRules::BurstTimes(int gapCount, float gap) {
    std::vector<float> times;
    for (int k = 0; k < gapCount; ++k) times.push_back(static_cast<float>(k) * gap);
    return times;
}

glm::vec3 ShotRules::ShotDirection(const glm::vec3& forward, float angle) {
    const float r = glm::radians(angle);
    const float c = std::cos(r);
    const float s = std::sin(r);
    // A yaw of r turns (0, 0, 1) into (sin r, 0, cos r).
    return {forward.x * c + forward.z * s, 0.0f, -forward.x * s + forward.z * c};
}

glm::vec3 ShotRules::TargetPoint(const glm::vec3& pos, const glm::vec3& forward, float angle,
                                 float scope) {
    return pos + ShotDirection(forward, angle) * scope;
}

float ShotRules::ShotDelay(const WeaponData* w, float rpgBonusSeconds, float classBonus) {
    if (!w) return 0.0f;
    const float t = w->_time;
    if (w->_name == "RPG") return t - rpgBonusSeconds;
    return t - t * classBonus;
}

// With bounds 2 and 10, a speed of 3.5 is half of full speed and gives 6.
float ShotRules::SpreadBound(float minRandomRotate, float maxRandomRotate, float lastMoveSpeed) {
    const float k = std::clamp(lastMoveSpeed / SPREAD_FULL_SPEED, 0.0f, 1.0f);
    return minRandomRotate + (maxRandomRotate - minRandomRotate) * k;
}

bool ShotRules::InMeleeReach(const glm::vec3& attacker, const glm::vec3& forward,
                             const glm::vec3& target, float scope) {
    const glm::vec3 off = target - attacker;
    const float reach = scope * MELEE_REACH_FACTOR;
    const float distSq = glm::dot(off, off);
    // Negated so that a distance that is not a number counts as a miss. Scope 2 reaches 3, and a
    // target exactly 3 away is missed.
    if (!(distSq < reach * reach)) return false;
    // A unit standing exactly on the attacker is in front of it.
    if (distSq == 0.0f) return true;
    return glm::dot(forward, off / std::sqrt(distSq)) > MELEE_MIN_DOT;
}
