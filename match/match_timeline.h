#pragma once
// The clocks the play scene runs every frame, as plain rules: the
// evacuation ship's panel and call on the room clock, the treasure zombie
// clock, and the master's timers for periodic zombies, air drops and chicken
// boxes. The scene reads the match state, asks these what is due, and does it.

#include <cstddef>

#include "foundation/types/game_enums.h"

struct EtcData;

class ShipSchedule {
public:
    enum class Panel { KEEP, SHOW_IN, OUT };

    // What the ship panel does this frame. In a mode the ship ends
    // (`leaveType`) while no ship is under way (`shipReady`), a hidden
    // panel shows once the room clock passes the second value of
    // "ship_delay" and a shown one goes while the clock is below it; in any
    // other case a shown panel goes. Without the record a shown panel goes.
    static Panel PanelStep(float roomTime, bool leaveType, bool shipReady, bool panelShown,
                           const EtcData* shipDelay);
    // Whether the ship is called: in a mode the ship ends, once the room
    // clock passes the first value of "ship_delay" (every client then sets
    // its room clock to 0; the master sends the call).
    static bool CallDue(float roomTime, bool leaveType, const EtcData* shipDelay);
    // Seconds until the call, for the panel: the first value less the room clock.
    static float LeaveTime(float roomTime, const EtcData* shipDelay);
};

class TreasureClock {
public:
    // Advances `treasureTime` by `dt` while no treasure zombie is alive,
    // except while `paused` (the two-team room is not open yet). True when
    // it passed the first value of "treasure_zombie_time": it is then 0 and
    // the master spawns one. Never due without the record.
    static bool Step(float& treasureTime, float dt, bool treasureAlive, bool paused,
                     const EtcData* treasureZombieTime);
};

// The master's spawn timers, kept by the scene across frames.
class SpawnTimers {
public:
    static constexpr float DROPBOX_TIME = 30.0f;
    static constexpr float CHICKENBOX_TIME = 10.0f;

    // The periodic zombie: every registered zombie lengthens the interval by
    // 0.1 s; true once the time passed it (and it starts again).
    bool ZombieDue(float dt, size_t zombies);
    // The air drop: held while the two-team match has not started
    // (`waiting`); the time grows while a drop lies, so the next follows as
    // soon as it is gone.
    bool DropBoxDue(float dt, bool waiting, bool airDropPresent);
    // The chicken box: only once the two-team match runs, while no chicken
    // box lies and no chicken is lying or carried.
    bool ChickenBoxDue(float dt, bool teamStarted, bool chickenBoxPresent, bool chickenAround);

    float ZombieTime() const { return _currentZombieTime; }
    float DropBoxTime() const { return _currentDropboxTime; }
    float ChickenBoxTime() const { return _currentChckenBoxTime; }
    void ResetZombieTime() { _currentZombieTime = 0.0f; }

private:
    float _currentDropboxTime = 0.0f;
    float _currentChckenBoxTime = 0.0f;
    float _currentZombieTime = 0.0f;
};
