#include "combat/match_reports.h"

#include "combat/player.h"
#include "hud/ingame_ui.h"
#include "hud/mission_cell_ui.h"
#include "hud/team_score_ui.h"
#include "scenes/play_scene.h"

// Panels not built yet (the zombie display, the message log, the rank and
// team player lists, the minimap, the revive flow) are reached from here
// once they exist; until then these reports have no reader.

void MatchReports::Mission(MISSION_TYPE, float) {}

void MatchReports::MissionWeaponKill(WEAPON_DETAIL) {}

void MatchReports::MissionKillTop(Player&) {}

void MatchReports::KillNotification(int) {}

void MatchReports::ZombieKillNotification(int) {}

void MatchReports::KillMessage(int, const std::string&, int) {}

void MatchReports::TeamPlayersChanged() {}

void MatchReports::TeamScoreChanged() {
    if (TeamScoreUI* panel = TeamScoreUI::Current()) panel->ResetScore();
}

void MatchReports::TeamStarted() {
    if (engine::GameObject* leftTop = IngameUI::GetLeftTopUI()) leftTop->SetActive(true);
}

void MatchReports::ResetRankUI() {
    PlayScene::ResetRankUI();
}

void MatchReports::InitHud() {}

void MatchReports::ResetMission() {
    if (MissionCellUI* cell = IngameUI::GetMissionUI(); cell && cell->IsFinished())
        cell->Initialize();
}

void MatchReports::InventoryChanged() {}

void MatchReports::DamageTaken(float) {}

void MatchReports::ShowMatchDisplays() {}

void MatchReports::UIReset() {}

void MatchReports::Revive() {}

bool MatchReports::UseInventory(Player& player, INVENTORY inven) {
    return player.UseInventory(inven);
}
