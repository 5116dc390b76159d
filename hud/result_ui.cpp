/*
 * Runs the result screen from opening to revive or return to the lobby. Initialize reads the
 * league points as they stand, works out the change, commits through SaveUserData and only then
 * shows league and purse from the updated profile. Update fades the screen in and holds the close
 * button until the timer has run. Revive lets ResultCommit decide and settle the price before it
 * touches the player or the match. SaveUserData relies on the league change that Initialize
 * stored, so it must not run before that is set.
 */
#include "hud/result_ui.h"

#include <fmt/format.h>

#include "foundation/data/data_manager.h"
#include "foundation/data/records/etc_data.h"
#include "foundation/data/records/skin_data.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/strings/placeholders.h"
#include "foundation/strings/string_manager.h"
#include "foundation/util/util.h"
#include "hud/bar_math.h"
#include "hud/emoticon_ui.h"
#include "hud/hud_format.h"
#include "hud/hud_match.h"
#include "hud/result_panels.h"
#include "hud/result_rules.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "profile/ability_manager.h"
#include "profile/skin_manager.h"
#include "profile/user_manager.h"

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

engine::Button* ButtonOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

// A missing record pays no default coins; a fractional value is truncated.
int64_t DefaultFood() {
    const EtcData* etc = DataManager::GetEtcData("default_food");
    return etc ? static_cast<int64_t>(etc->_val1) : 0;
}

// The escape of a leave-type mode: no loss, no play counted.
bool Escaped(HudPlayer* player) {
    return PlayManager::IsLeaveType() && player && player->IsLeave();
}

// Shows the emoticon in the slot when the id has a record.
void ShowEmoji(IngameEmoticonCellUI* slot, int emoticonId) {
    const EmoticonData* data = DataManager::GetEmoticonData(emoticonId);
    // An id without a record leaves the slot as it was, so an emoticon already shown stays.
    if (!slot || !data) return;
    slot->gameObject()->SetActive(true);
    slot->Initialize(data);
}

}  // namespace

// References set in the layout win; only empty ones are searched for. A panel that is not found
// stays empty, and the callers skip it.
void ResultUI::FindPanels() {
    if (!_deathCertificateUI)
        _deathCertificateUI = gameObject()->GetComponentInChildren<DeathCertificateUI>(true);
    if (!_leagueChangeUI)
        _leagueChangeUI = gameObject()->GetComponentInChildren<LeagueChangeUI>(true);
    if (!_resultInfoUI) _resultInfoUI = gameObject()->GetComponentInChildren<ResultInfoUI>(true);
}

void ResultUI::Initialize() {
    FindPanels();
    HudPlayer* player = HudMatch::Player();
    const int used = PlayManager::GetRebirthCount();
    const int allowed = DataManager::GetMaxRebirthCount();
    if (DeathCertificateUI* card = _deathCertificateUI.get()) {
        const int killer = player ? player->GetKillerID() : 0;
        const bool drowned = player && player->IsDrown();
        const bool suicide = player && player->IsSuicide();
        card->Initialize();
        card->SetDeathCertificate(killer, drowned);
        const bool offered = ReviveOffered();
        // The coin revive needs both a death that allows it and a revive left: with 3 used of 3
        // the button is disabled and the price blank, while the count still reads "3/3".
        const bool left = offered && used < allowed;
        if (engine::Button* rebirth = ButtonOf(_rebirth.get())) rebirth->SetInteractable(left);
        if (engine::Text* cost = _rebirthCost.get())
            cost->SetText(left ? Util::IntToCommaString(GetRebirthCost()) : "");
        if (engine::Text* count = _rebirthCount.get())
            count->SetText(fmt::format("{}/{}", used, allowed));
        // A zombie button switched off in the layout is left alone. An active one follows the way
        // of death here; the revive limit is checked when it is pressed.
        if (engine::Button* zombie = _reviveZombie.get();
            zombie && zombie->gameObject()->activeSelf())
            zombie->SetInteractable(offered &&
                                    ResultRules::ZombieReviveOffered(
                                        player && player->GetPlayZombie(), drowned, suicide, killer,
                                        player ? player->GetKillerWeapon() : nullptr));
    }

    const MAIN_MODE mode = PlayManager::GetMainMode();
    // Must be worked out before SaveUserData: the change is measured against the points before
    // this result, and the commit writes to the same profile.
    _addedLeaguePoint =
        ResultRules::AddedLeaguePoints(mode, UserManager::GetExp(mode), GetScore(), Escaped(player),
                                       AbilityManager::GetValue(ABILITY::RANKER));
    const int64_t food = GetFood();
    if (ResultInfoUI* info = _resultInfoUI.get()) {
        // Resets the cells before SaveUserData fills time, zombie kills and stage points;
        // resetting later would wipe those values and their best marks.
        info->Initialize();
        info->SetPlayerKill(player ? player->GetKillPlayerCount() : 0, false);
        info->SetFood(food);
    }
    SaveUserData();
    if (LeagueChangeUI* league = _leagueChangeUI.get()) {
        // Shows the mode's league with a change of 0, which is what a coin-only result keeps;
        // other results replace it with the real change.
        league->Initialize(static_cast<int>(mode));
        if (!PlayManager::IsOnlyCoinMode())
            league->SetLeaguePoint(static_cast<int>(mode), _addedLeaguePoint, 0);
    }
    // Read after the commit, so the purse shown includes the coins of this result.
    if (engine::Text* coin = _coin.get())
        coin->SetText(Util::IntToCommaString(UserManager::GetFood()));

    _visibility = 0.0f;
    if (engine::CanvasGroup* group = _group.get()) group->SetAlpha(0.0f);
    if (engine::Text* timer = _timer.get()) timer->SetFont(StringManager::GetFont());
    // The ability shortens the wait: a value of 2 leaves 3 seconds. With 5 or more the close
    // button opens on the first Update.
    _timerValue = CLOSE_WAIT - AbilityManager::GetValue(ABILITY::REVIVE_TIME);
    if (engine::Button* emoji = _emojiButton.get()) emoji->SetInteractable(true);
    if (IngameEmoticonCellUI* e = _enemyEmoji.get()) Show(e->gameObject(), false);
    if (IngameEmoticonCellUI* p = _playerEmoji.get()) Show(p->gameObject(), false);
    Show(_emojiList.get(), false);
}

int ResultUI::GetScore() {
    if (PlayManager::IsOnlyCoinMode()) return 0;
    HudPlayer* player = HudMatch::Player();
    return player ? player->GetCurrentPoint() : 0;
}

int64_t ResultUI::GetFood() {
    // Both bonuses are percentages and are added before they are applied: 10 from the ability and
    // 20 from the skin pay 30 percent on the base, not 10 and then 20.
    float bonus = AbilityManager::GetValue(ABILITY::FOOD_BONUS);
    if (const SkinData* skin = SkinManager::GetMountedData(); skin && skin->_type == SKIN::RICHKING)
        bonus += skin->_value;
    return ResultRules::Food(DefaultFood(), PlayManager::GetFood(), bonus);
}

// Gathers the match into totals and context, hands them to ResultCommit and shows which values
// became new bests. Without a player the kills and the score stay 0, but time, weapon kills and
// coins are still committed.
void ResultUI::SaveUserData() {
    HudPlayer* player = HudMatch::Player();
    MatchTotals totals;
    if (player) {
        totals.playerKills = player->GetKillPlayerCount();
        totals.zombieKills = player->GetKillZombieCount() + player->GetKillSpecialCount();
    }
    totals.score = GetScore();
    totals.time = PlayManager::GetTime();
    // The index is used directly as the weapon class, so the array must keep the order of
    // WEAPON_DETAIL from NONE (0) to GRENADE (6).
    for (size_t kind = 0; kind < totals.weaponKills.size(); ++kind)
        totals.weaponKills[kind] =
            PlayManager::GetWeaponKillCount(static_cast<WEAPON_DETAIL>(kind));
    ResultContext context;
    context.mainMode = PlayManager::GetMainMode();
    context.coinOnly = PlayManager::IsOnlyCoinMode();
    context.escaped = Escaped(player);
    context.addedLeaguePoint = _addedLeaguePoint;
    context.food = GetFood();
    const CommitMarks marks = _commit.Commit(context, totals);
    // A coin-only result has no such statistics to show, so their cells keep the dashes set by
    // Initialize.
    if (context.coinOnly) return;
    if (ResultInfoUI* info = _resultInfoUI.get()) {
        info->SetTime(totals.time, marks.time);
        info->SetZombieKill(totals.zombieKills, marks.zombieKill);
        info->SetStagePoint(totals.score, marks.stagePoint);
    }
}

int64_t ResultUI::GetRebirthCost() const {
    return ResultRules::RebirthCost(DataManager::GetReibirthCost(), PlayManager::GetRebirthCount(),
                                    AbilityManager::GetValue(ABILITY::DEATH_INSURANCE));
}

bool ResultUI::ReviveOffered() const {
    HudPlayer* player = HudMatch::Player();
    // Without a player there is no death to revive from, so nothing is offered.
    return ResultRules::ReviveOffered(PlayManager::GetMode(), player && !player->IsLive());
}

void ResultUI::Revive(bool zombie) {
    // Checked again on the press, since the player's state or the mode decides it and not the
    // button.
    if (!ReviveOffered()) return;
    const int64_t price = GetRebirthCost();
    switch (_commit.Revive(zombie, price, PlayManager::GetRebirthCount(),
                           DataManager::GetMaxRebirthCount())) {
        // Refused without a popup; like the coin refusal it returns before the player, the screen
        // or the match is changed.
        case ResultCommit::ReviveOutcome::NO_REVIVE_LEFT:
            return;
        case ResultCommit::ReviveOutcome::NO_COIN:
            PopupManager::OKPopup(0, "no_coin", nullptr);
            return;
        case ResultCommit::ReviveOutcome::REVIVED:
            break;
    }
    HudPlayer* player = HudMatch::Player();
    if (player) {
        // From here the revive is paid for and the commit taken back. A zombie revive makes the
        // player play as a zombie, a coin revive ends any zombie form.
        if (zombie)
            player->SetPlayZombie(true);
        else
            player->SetZombieForm(false);
    }
    // Hiding the screen also means the next result has to go through Initialize again, which
    // resets the fade and the timer and commits anew.
    gameObject()->SetActive(false);
    if (HudMatch* match = HudMatch::Get()) {
        match->UIReset();
        match->NormalDirection();
        // Only a coin revive moves the player to a random place; a zombie revive skips this.
        if (!zombie) match->ReposRandom();
    }
    // Sent last, after the local state is set, and to all clients with the kind of revive as its
    // only argument.
    if (player) player->Send(rpc::RpcRevive, relay::RpcTarget::All(), {relay::Value(zombie)});
}

// Leaves the commit untouched, so the result stays in the profile. Team data is reset only in the
// mode that uses it here, and the connection is closed before the lobby is loaded.
void ResultUI::Close() {
    NetworkManager::SetIsClose(true);
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT) TeamManager::ResetInfo();
    PlayManager::SetRoomName("");
    PopupManager::EnableLoadingUI();
    NetworkManager::Disconnect();
    engine::SceneManager::LoadScene("LobbyScene");
}

void ResultUI::Emoticon() {
    if (engine::GameObject* list = _emojiList.get()) list->SetActive(!list->activeSelf());
}

// The first argument is not used: the slot is chosen by which of the two methods is called.
void ResultUI::EnemyEmoji(int, int emoticonId) {
    ShowEmoji(_enemyEmoji.get(), emoticonId);
}

void ResultUI::PlayerEmoji(int, int emoticonId) {
    ShowEmoji(_playerEmoji.get(), emoticonId);
}

void ResultUI::Update() {
    const float dt = engine::Time::deltaTime();
    // Rises by the frame time and stops at 1, so the screen is fully visible after about one
    // second.
    _visibility = std::min(_visibility + dt, 1.0f);
    if (engine::CanvasGroup* group = _group.get()) group->SetAlpha(_visibility);
    // The remaining time is written before the frame is subtracted, so a wait of 5 seconds starts
    // its display at the full value.
    if (_timerValue > hudbar::TIME_SLACK) {
        if (engine::Text* timer = _timer.get()) {
            std::string text = StringManager::GetString("result_timer");
            ReplacePlaceholder(text, "[a]",
                               "<color=red>" + hudformat::OneDecimal(_timerValue) + "</color>");
            timer->SetText(std::move(text));
        }
        // Set again in each frame of the wait, so the button stays disabled even if something else
        // enables it meanwhile.
        if (engine::Button* close = _close.get()) close->SetInteractable(false);
        _timerValue -= dt;
        return;
    }
    if (engine::Text* timer = _timer.get()) timer->SetText("");
    if (engine::Button* close = _close.get()) close->SetInteractable(true);
}
