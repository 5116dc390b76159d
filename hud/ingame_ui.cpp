#include "hud/ingame_ui.h"

#include "hud/mission_cell_ui.h"
#include "match/match_displays.h"
#include "platform/core/static_reset.h"

engine::Ref<IngameUI> IngameUI::_instance;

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

void IngameUI::ResetStatics() {
    _instance.reset();
}

void IngameUI::Awake() {
    engine::StaticReset::Register(&IngameUI::ResetStatics);
    _instance = this;
    MatchDisplays::SetReadMission(&ReadMission);
    MatchDisplays::SetRestoreMission(&RestoreMission);
    MatchDisplays::SetHideLeftTop(&HideLeftTop);
}

void IngameUI::OnDestroy() {
    if (_instance == this) _instance.reset();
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
