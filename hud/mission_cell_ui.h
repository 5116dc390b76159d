#pragma once
// The mission cell of the human display: shows the client's mission
// (MatchMission) — its task, reward, progress and completion — and runs
// the mission's clock while the cell is shown. The rules live in
// MatchMission; the cell's operations hand over to it and redraw.

#include "match/match_mission.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class MissionCellUI : public engine::Behaviour {
public:
    using MISSION_STATUS = MatchMission::MISSION_STATUS;

    static constexpr int KILL_TOP_MISSION_ID = MatchMission::KILL_TOP_MISSION_ID;
    static constexpr float OUT_TIME = MatchMission::OUT_TIME;

    // Set in the scene; each may be absent.
    engine::Ref<engine::Text> _info;
    engine::Ref<engine::Text> _reward;
    engine::Ref<engine::GameObject> _on;
    engine::Ref<engine::GameObject> _off;
    engine::Ref<engine::Image> _progress;
    engine::Ref<engine::Text> _current;

    // The mission's operations (MatchMission), each followed by a redraw.
    void Initialize();
    void SetValue(float value);
    void SetStatus(MISSION_STATUS status);
    void ResetMissionData(const MissionData* data, float value);

    const MissionData* GetMission() const;
    float GetValue() const;
    MISSION_STATUS GetStatus() const;
    bool IsFinished() const;

    void Start() override;
    // Runs the mission's clock, then shows what changed.
    void Update() override;

private:
    // Shows what changed in the mission since the last redraw.
    void Redraw();
    // The task text (with "[a]" and "[b]" filled) and the reward.
    void Describe();
    // Progress while the mission runs; the done state after it.
    void ShowProgress();

    int _shownTaken = -1;
    int _shownChanges = -1;
};
