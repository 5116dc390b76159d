#include "hud/ingame_ui.h"

#include "hud/mission_cell_ui.h"

void IngameUI::Awake() {
    _instance = this;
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
