#pragma once
// The rhythm of a zombie's attack, run by the client that drives it. A
// chasing zombie starts attacking once its target is within the weapon's
// reach; from then on it strikes one weapon time apart, the first half a
// weapon time after it stopped. A target that steps more than 1 m beyond
// the reach makes it chase again.

class AttackCycle {
public:
    enum class Step {
        WAIT,   // not yet time
        CHASE,  // the target got away: chase again
        THROW,  // a ranged weapon fires at the target
        HIT,    // a melee weapon strikes the target
    };

    // Metres beyond the reach within which the attack goes on.
    static constexpr float RESUME_MARGIN = 1.0f;

    // The target is close enough to start attacking: strictly within `reach`.
    static bool InReach(float squaredDistance, float reach);

    // The next strike comes half a weapon time from now (set-up, and after
    // a chase).
    void Reset(float weaponTime) { _attackTimer = weaponTime * 0.5f; }
    // One attacking frame; `squaredDistance` is horizontal.
    Step Advance(float dt, float weaponTime, float reach, bool ranged, float squaredDistance);
    float Timer() const { return _attackTimer; }

private:
    float _attackTimer = 0.0f;
};
