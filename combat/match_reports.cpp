/*
 * Passes match events on to the mission counters, the HUD panels and the result screens, so that
 * game code need not know which of them is open. Nothing is stored here: each target is looked up
 * at the moment of the call. Where a function fetches a panel itself, it checks for null first,
 * and a report that finds no panel is dropped rather than kept for later. Emoticons go to one
 * screen only, picked by a fixed order of preference.
 */
#include "combat/match_reports.h"

#include "combat/player.h"
#include "foundation/strings/string_manager.h"
#include "hud/emoticon_ui.h"
#include "hud/ingame_ui.h"
#include "hud/ingame_zombie_ui.h"
#include "hud/message_ui.h"
#include "hud/mission_cell_ui.h"
#include "hud/result_ui.h"
#include "hud/team_score_ui.h"
#include "hud/time_limit_revive_ui.h"
#include "match/match_mission.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "scenes/play_scene.h"

// Panels not built yet (the zombie display's kill notice, the two-team
// panel's player lists) are reached from here once they exist; until then
// those reports have no reader.

namespace {

// Looks at the panel object's own active flag, not at its parents, and gives null for an empty
// reference as well as for a hidden panel.
template <typename T>
T* IfShown(const engine::Ref<T>& panel) {
    T* p = panel.get();
    return p && p->gameObject()->activeSelf() ? p : nullptr;
}

// The result screen shown, of whichever kind (the escape screen aside).
ResultUI* ShownResult() {
    PlayScene* s = PlayScene::Current();
    if (!s) return nullptr;
    // The order matters only if several screens are active at once: the first in this list wins.
    for (const engine::Ref<ResultUI>* screen :
         {&s->_resultUI, &s->_timelimitResultUI, &s->_zombieResultUI})
        if (ResultUI* shown = IfShown(*screen)) return shown;
    return nullptr;
}

// Null covers both a missing play scene and a revive panel that is not showing.
TimeLimitReviveUI* ShownRevive() {
    PlayScene* s = PlayScene::Current();
    return s ? IfShown(s->_timeLimitReviveUI) : nullptr;
}

}  // namespace

void MatchReports::Mission(MISSION_TYPE type, float value) {
    // Kills, moves and points count while the human display is up; a heal
    // whenever the mission cell exists.
    const bool shown = type == MISSION_TYPE::HEAL ? IngameUI::GetMissionUI() != nullptr
                                                  : IngameUI::GetMineUI() != nullptr;
    // A value reported while the check fails is lost to the mission; it is not added afterwards.
    if (shown) MatchMission::Current().AddValue(type, value);
}

void MatchReports::MissionWeaponKill(WEAPON_DETAIL weapon) {
    // Each call counts as one kill with that weapon, and only while the mission cell exists.
    if (IngameUI::GetMissionUI()) MatchMission::Current().AddWeaponValue(weapon, 1.0f);
}

void MatchReports::MissionKillTop(Player& victim) {
    if (IngameUI::GetMissionUI()) MatchMission::Current().AddKillTop(&victim);
}

void MatchReports::KillNotification(int count) {
    IngameUI::InitKillNotification(count);
}

void MatchReports::ZombieKillNotification(int) {}

void MatchReports::KillMessage(int killerID, const std::string& weaponName, int victimID) {
    MessageUI::AddKillMessage(killerID, weaponName, victimID);
}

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

void MatchReports::InitHud() {
    if (IngameUI* hud = IngameUI::Current()) hud->Initialize();
}

void MatchReports::ResetMission() {
    // Only a finished mission is set up anew; one still in progress keeps its state.
    if (MissionCellUI* cell = IngameUI::GetMissionUI(); cell && cell->IsFinished())
        cell->Initialize();
}

void MatchReports::InventoryChanged() {
    if (IngameUI* hud = IngameUI::Current()) hud->ResetInventoryCount();
}

void MatchReports::DamageTaken(float damage) {
    if (IngameUI* hud = IngameUI::Current()) hud->SetDamage(damage);
}

void MatchReports::ShowMatchDisplays() {
    // The zombie and human displays are switched from this one flag, so that exactly one of them
    // is meant to be active.
    const bool zombie = PlayManager::GetPlayType() == PLAY_TYPE::ZOMBIE;
    if (IngameZombieUI* z = PlayScene::GetIngameZombieUI()) z->gameObject()->SetActive(zombie);
    if (IngameUI* human = PlayScene::GetIngameUI()) {
        human->gameObject()->SetActive(!zombie);
        // The bomb state is reset only when the human display is the one being shown.
        if (!zombie) human->SetBomb(false);
    }
    // The rank, the map and the team score are switched on in both kinds of match.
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

void MatchReports::ChickenMounted(Player& carrier) {
    const Player* local = ObjectManager::GetPlayer();
    // The carrier being this player is tested first, because that player would also match the team
    // test. Without a local player there is no team to compare, so another carrier is announced as
    // an enemy: with both on team 2 the key is "team_chicken", with no local player
    // "enemy_chicken".
    const char* text = carrier.IsMe() ? "my_chicken"
                       : local && carrier.GetTeamNumber() == local->GetTeamNumber()
                           ? "team_chicken"
                           : "enemy_chicken";
    PlayScene::InitChickenNotification(&carrier, StringManager::GetString(text));
}

void MatchReports::ResultEmoticon(int viewId, int emoticonId) {
    // Goes to result screens only; the leave and revive panels do not get this one.
    if (ResultUI* result = ShownResult()) result->PlayerEmoji(viewId, emoticonId);
}

void MatchReports::OwnEmoticon(int viewId, int emoticonId) {
    // The order is result screen, leave result, then revive panel, and only the first one showing
    // plays the emoticon.
    if (ResultUI* result = ShownResult()) {
        result->PlayerEmoji(viewId, emoticonId);
    } else if (PlayScene* s = PlayScene::Current(); s && IfShown(s->_leaveResultUI)) {
        // The reference can be used directly because IfShown has just found it set and active.
        s->_leaveResultUI->PlayerEmoji(viewId, emoticonId);
    } else if (TimeLimitReviveUI* revive = ShownRevive()) {
        revive->PlayerEmoji(viewId, emoticonId);
    }
}

void MatchReports::KillerEmoticon(int viewId, int emoticonId) {
    // Follows the same preference as the player's own emoticon but plays on the enemy side, and
    // the leave result is not considered.
    if (ResultUI* result = ShownResult())
        result->EnemyEmoji(viewId, emoticonId);
    else if (TimeLimitReviveUI* revive = ShownRevive())
        revive->EnemyEmoji(viewId, emoticonId);
}

void MatchReports::LeaveEmoticon(Player& p, int emoticonId) {
    PlayScene::InitLeaveNotification(&p, emoticonId);
}

void MatchReports::EmoticonBubble(engine::GameObject& character, float bodyScaleY, int emoticonId,
                                  engine::Ref<engine::GameObject>& shown) {
    // The handle is passed on by reference, so ShowOver works on the caller's own variable and the
    // caller has to keep one for each character.
    IngameEmoticonUI::ShowOver(character, bodyScaleY, emoticonId, shown);
}
