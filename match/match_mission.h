#pragma once
// The in-match mission of human play, as a rule: draws a task, takes
// progress, pays the reward into the match's coins when the task is done
// and draws the next one a second later. One per client, started afresh
// with every match (PlayManager::New); the mission cell of the display
// shows it and ticks it, and the rejoin snapshot saves and restores it.
//
// Drawing, progress (the characters report kills, moves, heals, points),
// completion, the timers and the rejoin restore.

#include "foundation/data/records/mission_data.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class MatchCharacter;

class MatchMission {
public:
    enum class MISSION_STATUS { IN = 0, OUT = 1 };

    static constexpr int KILL_TOP_MISSION_ID = 27;
    // Seconds between a completed (or abandoned) mission and the next.
    static constexpr float OUT_TIME = 1.0f;

    // The current client's mission.
    static MatchMission& Current();
    // A new match: no mission, nothing waiting.
    static void Reset();

    // Draws a new mission (nothing while missions do not run): the
    // top-player mission while another player is on top, else a random one
    // other than the last. The draw is bounded: the last one again when it
    // is the only one the draw yields, none when only the top-player
    // mission is left.
    void Initialize();
    // Sets the progress; at the target the reward is paid, the mission ends
    // and the next one is drawn after OUT_TIME. Nothing without a mission.
    void SetValue(float value);
    void SetStatus(MISSION_STATUS status);
    // Restores a saved mission with its progress (rejoin); no mission:
    // nothing. A top-player mission hunts whoever is on top now, or gives
    // way to a fresh mission when that is nobody else.
    void ResetMissionData(const MissionData* data, float value);
    // Progress reports: adds to a running mission of that type.
    void AddValue(MISSION_TYPE type, float value);
    // A kill with a weapon of that class: adds to a running weapon mission
    // whose class the profile's mounted weapon of it has.
    void AddWeaponValue(WEAPON_DETAIL type, float value);
    // That player was killed: a running top-player mission hunting them is done.
    void AddKillTop(const MatchCharacter* death);
    // One frame: an IN top-player mission whose target is gone is abandoned
    // without reward; an OUT mission's wait runs down, then a new one is drawn.
    void Update(float deltaTime);

    // The mission under way; none after a completed one.
    const MissionData* GetMission() const { return _data; }
    // The mission taken last, also after it was completed.
    const MissionData* GetLastMission() const { return _beforeData; }
    float GetValue() const { return _currentValue; }
    MISSION_STATUS GetStatus() const { return _status; }
    // No mission runs, or its progress (whole part) has reached the target.
    bool IsFinished() const;
    // The player a top-player mission hunts, while that player exists.
    MatchCharacter* GetTarget() const;

    // Counters a display compares to redraw only what changed: missions
    // taken so far, and changes of progress or status.
    int taken() const { return _taken; }
    int changes() const { return _changes; }

private:
    // Takes the record with its progress; a top-player mission hunts `top`.
    void Take(const MissionData* data, MatchCharacter* top, float value);
    bool TargetGone() const;

    MISSION_STATUS _status = MISSION_STATUS::IN;
    const MissionData* _data = nullptr;
    const MissionData* _beforeData = nullptr;
    float _currentValue = 0.0f;
    float _outTime = 0.0f;
    MatchCharacter* _missionTarget = nullptr;  // read only while its object lives
    engine::Ref<engine::GameObject> _missionTargetObject;
    int _taken = 0;
    int _changes = 0;
};
