#include "hud/ingame_ui.h"

#include "hud/mission_cell_ui.h"
#include "match/match_displays.h"

namespace {

std::optional<MissionProgress> ReadMission() {
    MissionCellUI* cell = IngameUI::GetMissionUI();
    if (!cell) return std::nullopt;
    return MissionProgress{cell->GetMission(), cell->GetValue()};
}

void RestoreMission(const MissionData* mission, float value) {
    if (MissionCellUI* cell = IngameUI::GetMissionUI()) cell->ResetMissionData(mission, value);
}

void HideLeftTop() {
    if (engine::GameObject* panel = IngameUI::GetLeftTopUI()) panel->SetActive(false);
}

}  // namespace

void IngameUI::Awake() {
    _instance = this;
    MatchDisplays::SetReadMission(&ReadMission);
    MatchDisplays::SetRestoreMission(&RestoreMission);
    MatchDisplays::SetHideLeftTop(&HideLeftTop);
}

void IngameUI::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

MissionCellUI* IngameUI::GetMissionUI() {
    return _instance ? _instance->_missionUI.get() : nullptr;
}

engine::GameObject* IngameUI::GetLeftTopUI() {
    return _instance ? _instance->_leftTop.get() : nullptr;
}

engine::GameObject* IngameUI::GetMineUI() {
    return _instance ? _instance->_mineUI.get() : nullptr;
}

void IngameUI::ResetMissionUI() {
    MissionCellUI* cell = _missionUI.get();
    if (cell && cell->IsFinished()) cell->Initialize();
}
