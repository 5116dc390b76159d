#pragma once
// The numbers of one shot: how many pellets, in which pattern and at which
// deviations, where they aim, how long the cooldown is, how wide the aim
// may wander, and what a melee swing reaches.

#include <vector>

#include <glm/vec3.hpp>

struct WeaponData;

enum class ShotPattern {
    SINGLE,  // one projectile
    FAN,     // n pellets at once, spread evenly
    BURST,   // gap_count fans, gap seconds apart
};

class ShotRules {
public:
    // Full speed for the aim spread: the spread grows with the last move
    // speed up to this.
    static constexpr float SPREAD_FULL_SPEED = 7.0f;
    // A melee swing reaches this times the weapon's reach...
    static constexpr float MELEE_REACH_FACTOR = 1.5f;
    // ...within 90 degrees of the facing: the single-precision cosine of 90.
    static constexpr float MELEE_MIN_DOT = -4.3711388e-8f;

    // Pellets per shot: the record's count, plus the player's bonus for
    // weapons that fire 2 or more.
    static int PelletCount(int count, int bonusCount);
    // One pellet is a single shot whatever the gap; more are a fan without a
    // gap and a burst with one.
    static ShotPattern Pattern(int pellets, float gap);

    // Deviations in degrees of the n pellets of a fan whose drawn deviation
    // is `angle`: width |angle| + minSpreadAngle, evenly from -width/2 to
    // +width/2. One pellet flies at `angle` itself.
    static std::vector<float> FanAngles(int pellets, float angle, float minSpreadAngle);
    // Seconds into a burst at which each of its steps fires.
    static std::vector<float> BurstTimes(int gapCount, float gap);

    // The facing with its height dropped (not renormalised) turned by
    // `angle` degrees about the up axis.
    static glm::vec3 ShotDirection(const glm::vec3& forward, float angle);
    // Where a projectile of a shot from `pos` aims: the direction times the
    // weapon's reach.
    static glm::vec3 TargetPoint(const glm::vec3& pos, const glm::vec3& forward, float angle,
                                 float scope);

    // The cooldown one shot of `w` starts, for a player whose rocket bonus
    // is `rpgBonusSeconds` and whose class delay bonus for w's class is
    // `classBonus` (a fraction). The rocket launcher's bonus is seconds
    // taken off its delay, in the shot and in the stat shown alike; every
    // other weapon loses `classBonus` of its delay. 0 for no weapon; not
    // clamped, so a bonus beyond the delay leaves the slot ready next frame.
    static float ShotDelay(const WeaponData* w, float rpgBonusSeconds, float classBonus);

    // Half-width in degrees of the aim deviation at `lastMoveSpeed`.
    static float SpreadBound(float minRandomRotate, float maxRandomRotate, float lastMoveSpeed);

    // A melee swing from `attacker` facing `forward` with reach `scope`
    // hits `target`: strictly within 1.5 x reach and not behind the
    // attacker (90 degrees off the facing still hits).
    static bool InMeleeReach(const glm::vec3& attacker, const glm::vec3& forward,
                             const glm::vec3& target, float scope);
};
