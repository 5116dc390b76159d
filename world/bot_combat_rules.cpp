/*
 * Stateless arithmetic for a bot's fight, from spotting a target to dodging. The caller passes in
 * squared distances and health as fractions of 1, and keeps what lasts between frames, such as the
 * aim accumulator. To turn, FollowAim yields a fraction, LookRotation the wanted rotation, and
 * Lerp goes that fraction of the way. Only the dodge functions draw random numbers.
 */
#include "world/bot_combat_rules.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/random.h"

float BotCombatRules::FindTime(int level) {
    // Level 1 scans every 3 s; level 3 and above every 1 s.
    return std::max(FIND_TIME - static_cast<float>(level), MIN_FIND_TIME);
}

BotCombatRules::Band BotCombatRules::DistanceBand(float distanceSq, float weaponDistance,
                                                  bool targetIsZombie) {
    // The correction shortens the reach down to nothing, never past it: a
    // negative reach would come back longer once squared.
    const float reach = std::max(weaponDistance + (targetIsZombie ? ZOMBIE_REACH : 0.0f), 0.0f);
    // A 12.5 m weapon against a zombie reaches 10 m, so reachSq is 100: above 150 is DROP, between
    // 100 and 150 CHASE, between 4 and 100 CHECK_SIGHT. The comparisons are strict, so exactly 100
    // falls through to ATTACK.
    const float reachSq = reach * reach;
    if (distanceSq > reachSq + CHASE_MARGIN) return Band::DROP;
    if (distanceSq > reachSq && distanceSq < reachSq + CHASE_MARGIN) return Band::CHASE;
    if (distanceSq > POINT_BLANK && distanceSq < reachSq) return Band::CHECK_SIGHT;
    return Band::ATTACK;
}

float BotCombatRules::ViewAngle(bool inBattle, bool teamMateCarriesChicken) {
    return inBattle || teamMateCarriesChicken ? MAX_VIEW_ANGLE : DEFAULT_VIEW_ANGLE;
}

bool BotCombatRules::InView(const glm::vec3& forward, const glm::vec3& dir, float viewAngle) {
    // Half the angle lies on each side: 180 degrees compares with cos 90 = 0, the front half, and
    // 360 with cos 180 = -1. Both vectors must have unit length for this to hold.
    return glm::dot(forward, dir) > std::cos(glm::radians(viewAngle * 0.5f));
}

bool BotCombatRules::AssassinNotices(float distanceSq) {
    return distanceSq <= ASSASSIN_RANGE * ASSASSIN_RANGE;
}

bool BotCombatRules::ChaseUnseen(float ownHpRate, float targetHpRate) {
    return ownHpRate > 0.5f || targetHpRate < 0.5f;
}

BotCombatRules::Aim BotCombatRules::FollowAim(float followAim, float aim, float deltaTime) {
    Aim out;
    out.followAim = followAim + aim * aim * deltaTime;
    // Taken before the reset below, so the frame that reaches 1 still turns the whole way. With an
    // aim of 2 that takes a quarter of a second.
    out.fraction = std::clamp(out.followAim, 0.0f, 1.0f);
    if (out.followAim >= 1.0f) out.followAim = 0.0f;
    return out;
}

glm::quat BotCombatRules::LookRotation(const glm::vec3& dir) {
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 up{0, 1, 0};
    glm::vec3 r = glm::cross(up, f);
    // Looking straight up or down makes the cross product vanish, and normalising it would give
    // NaN; another axis stands in as up.
    if (glm::dot(r, r) < 1e-10f) {
        up = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        r = glm::cross(up, f);
    }
    r = glm::normalize(r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

glm::quat BotCombatRules::Lerp(const glm::quat& from, const glm::quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation, but blending across a negative dot product would turn the
    // long way round.
    const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    return glm::normalize(from * (1.0f - t) + target * t);
}

bool BotCombatRules::Retreats(float ownHpRate, float targetHpRate, bool meleeZombie) {
    return (ownHpRate < 0.3f && targetHpRate > 0.5f) || meleeZombie;
}

float BotCombatRules::DodgeInterval() {
    return engine::Random::Range(MIN_DODGE_TIME, MAX_DODGE_TIME);
}

glm::vec3 BotCombatRules::DodgeOffset(bool retreat, const glm::vec3& forward) {
    if (retreat) {
        // Separate draws per axis bend the retreat away from a straight line back.
        const float r1 = engine::Random::Range(MIN_RETREAT, MAX_RETREAT);
        const float r2 = engine::Random::Range(MIN_RETREAT, MAX_RETREAT);
        return {-forward.x * r1, 0.0f, -forward.z * r2};
    }
    const float x = engine::Random::Range(-STRAFE, STRAFE);
    const float z = engine::Random::Range(-STRAFE, STRAFE);
    return {x, 0.0f, z};
}
