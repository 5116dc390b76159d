#pragma once
// The in-match mission of human play: draws a task, takes progress, pays the
// reward into the match's coins when the task is done and draws the next one
// a second later. Its mission and progress travel in the rejoin snapshot.
//
// So far: drawing, progress, completion, the timers and the rejoin restore;
// the progress reports of the characters join with them.

#include "foundation/data/records/mission_data.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class MatchCharacter;

class MissionCellUI : public engine::Behaviour {
public:
    enum class MISSION_STATUS { IN = 0, OUT = 1 };

    static constexpr int KILL_TOP_MISSION_ID = 27;
    // Seconds between a completed (or abandoned) mission and the next.
    static constexpr float OUT_TIME = 1.0f;

    // Set in the scene; each may be absent.
    engine::Ref<engine::Text> _info;
    engine::Ref<engine::Text> _reward;
    engine::Ref<engine::GameObject> _on;
    engine::Ref<engine::GameObject> _off;
    engine::Ref<engine::Image> _progress;
    engine::Ref<engine::Text> _current;

    // Draws and shows a new mission (nothing while missions do not run).
    void Initialize();
    // Sets the progress and decides completion.
    void SetValue(float value);
    void SetStatus(MISSION_STATUS status);
    // Restores a saved mission with its progress (rejoin); no mission: nothing.
    void ResetMissionData(const MissionData* data, float value);

    const MissionData* GetMission() const { return _data; }
    float GetValue() const { return _currentValue; }
    MISSION_STATUS GetStatus() const { return _status; }
    // No mission runs, or its progress (whole part) has reached the target.
    bool IsFinished() const;

    void Start() override;
    void Update() override;

private:
    // Takes the record: text with "[a]" and "[b]" filled, reward, progress 0.
    void Take(const MissionData* data, MatchCharacter* top);
    void Describe(const MissionData* data, MatchCharacter* top);
    bool TargetGone() const;

    MISSION_STATUS _status = MISSION_STATUS::IN;
    const MissionData* _data = nullptr;
    const MissionData* _beforeData = nullptr;
    float _currentValue = 0.0f;
    float _outTime = 0.0f;
    MatchCharacter* _missionTarget = nullptr;  // read only while its object lives
    engine::Ref<engine::GameObject> _missionTargetObject;
};
