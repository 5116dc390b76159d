#include "combat/match_reports.h"

#include "combat/player.h"
#include "hud/ingame_ui.h"
#include "hud/ingame_zombie_ui.h"
#include "hud/mission_cell_ui.h"
#include "hud/team_score_ui.h"
#include "match/match_mission.h"
#include "match/play_manager.h"
#include "scenes/play_scene.h"

// Panels not built yet (the kill notices, the zombie display, the message
// log, the team player lists, the human display's refreshes) are reached
// from here once they exist; until then those reports have no reader.

void MatchReports::Mission(MISSION_TYPE type, float value) {
    // Kills, moves and points count while the human display is up; a heal
    // whenever the mission cell exists.
    const bool shown = type == MISSION_TYPE::HEAL ? IngameUI::GetMissionUI() != nullptr
                                                  : IngameUI::GetMineUI() != nullptr;
    if (shown) MatchMission::Current().AddValue(type, value);
}

void MatchReports::MissionWeaponKill(WEAPON_DETAIL weapon) {
    if (IngameUI::GetMissionUI()) MatchMission::Current().AddWeaponValue(weapon, 1.0f);
}

void MatchReports::MissionKillTop(Player& victim) {
    if (IngameUI::GetMissionUI()) MatchMission::Current().AddKillTop(&victim);
}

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

void MatchReports::ShowMatchDisplays() {
    const bool zombie = PlayManager::GetPlayType() == PLAY_TYPE::ZOMBIE;
    if (IngameZombieUI* z = PlayScene::GetIngameZombieUI()) z->gameObject()->SetActive(zombie);
    if (IngameUI* human = PlayScene::GetIngameUI()) {
        human->gameObject()->SetActive(!zombie);
        if (!zombie) human->SetBomb(false);
    }
    if (engine::GameObject* rank = PlayScene::GetRankUI()) rank->SetActive(true);
    if (engine::GameObject* map = PlayScene::GetMiniMap()) map->SetActive(true);
    if (TeamScoreUI* team = PlayScene::GetTeamScoreUI()) team->gameObject()->SetActive(true);
}

void MatchReports::UIReset() {
    PlayScene::UIReset();
}

void MatchReports::Revive() {
    PlayScene::Revive();
}
