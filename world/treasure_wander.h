#pragma once
// How the treasure zombie wanders, as plain rules. The master walks it from
// one random spawn point to the next; it picks a new point once it is within
// 5 m of its current one, when the way there is only partly walkable, and
// when it made less than 3 m of progress in 3 s (stuck on a wall or in a
// corner). While it lives it drops a fake coin every few seconds.

#include <glm/vec3.hpp>

class StuckCheck {
public:
    // Seconds between two checks.
    static constexpr float CHECK_TIME = 3.0f;
    // Squared metres it must have moved since the last check (3 m).
    static constexpr float DEFAULT_MOVE_DISTANCE = 9.0f;

    // Checks are measured from `pos` on.
    void Start(const glm::vec3& pos) {
        _lastPos = pos;
        _moveTimer = 0.0f;
    }
    enum class Result { NONE, MOVING, STUCK };
    // One frame: NONE between checks, else what the check found. Every
    // check measures from where the previous one found it.
    Result Advance(float dt, const glm::vec3& pos);

private:
    float _moveTimer = 0.0f;
    glm::vec3 _lastPos{0.0f};
};

class WaypointRule {
public:
    // Squared metres within which a waypoint counts as reached (5 m).
    static constexpr float ARRIVE_RANGE = 25.0f;

    static bool Reached(const glm::vec3& waypoint, const glm::vec3& pos);
};

class CoinClock {
public:
    // The shortest interval between fake coins, whatever the tuning says.
    static constexpr float MIN_COIN_TIME = 1.0f;

    void SetInterval(float seconds);
    float Interval() const { return _coinTime; }
    // One frame; true when a coin drops.
    bool Advance(float dt);

private:
    float _coinTime = MIN_COIN_TIME;
    float _coinTimer = 0.0f;
};

// The coins a killed treasure zombie scatters.
struct CoinBurst {
    static constexpr int COINS = 6;
    static constexpr float INTERVAL = 0.25f;
    // Each coin lands within this many metres of the zombie on x and on z.
    static constexpr float SPREAD = 0.5f;
};
