#pragma once
// The cast of a consumable on the human display: a timed use that runs
// while the player stands still and applies the item when its time is up.
// Moving 1 metre (a squared distance of 1 or more) or dying cancels it;
// pressing the same item again cancels it too, another item replaces it.
// At most one cast runs. The display starts and stops it and draws what
// it says; this holds the state and the timing.

#include <glm/vec3.hpp>

#include "foundation/types/game_enums.h"

class ItemCast {
public:
    // Compared with the squared distance moved since the cast began.
    static constexpr float CANCEL_DISTANCE = 1.0f;
    // The mine's cast, whatever its record says.
    static constexpr float MINE_CAST_TIME = 2.0f;

    enum class Tick {
        IDLE,       // no cast runs
        RUNNING,    // counted down, not done
        CANCELLED,  // moved or died: the display cancels it
        COMPLETED,  // time is up: the item is applied
    };

    // The item's full cast time: its record's, the mine's 2 s for a
    // mounted mine, 0 (no cast) for the grenade-class bombs; 0 without a
    // record.
    static float FullCastTime(INVENTORY type);
    // What this player needs: heal pack, drink and bandage are shortened by
    // QUICK_RECOVERY, never below 0.
    static float CastTime(INVENTORY type);

    // Starts a cast of `type`, replacing one that runs: `castTime` seconds
    // to run out of `fullTime` (the progress denominator), from `at`.
    void Start(INVENTORY type, float fullTime, float castTime, const glm::vec3& at);
    void Stop() { _casting = false; }

    // One frame of a running cast. The cancel test comes first, on the
    // player's position before the time runs.
    Tick Update(const glm::vec3& position, bool alive, float deltaTime);

    bool IsCasting() const { return _casting; }
    INVENTORY Type() const { return _type; }
    // Seconds still to run, and the progress denominator.
    float Current() const { return _current; }
    float Max() const { return _max; }
    // The share still to run, in [0, 1]; 0 when the full time is not above 0.
    float Remaining() const;

private:
    bool _casting = false;
    INVENTORY _type = INVENTORY::HEAL;
    float _current = 0.0f;
    float _max = 0.0f;
    glm::vec3 _position{0.0f};
};
