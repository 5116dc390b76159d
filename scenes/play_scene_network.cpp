// PlayScene: players joining and leaving, the lost link and the rejoin.

#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/popups/popup_manager.h"
#include "hud/result_ui.h"
#include "match/join_time_rules.h"
#include "match/match_outcome.h"
#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "profile/user_manager.h"
#include "scenes/play_scene.h"
#include "world/ai_player.h"
#include "world/zombie.h"

namespace {

// The eight values a newcomer is told of a character.
void SendInit(Player& c, relay::RpcTarget to, bool active) {
    NetworkView* view = c.GetView();
    if (!view) return;
    const WeaponInventory* mounted = c.GetMountedWeapon();
    // Both pointers are tested before the id is read. An empty hand, or a weapon without data, is
    // announced as DEFAULT_WEAPON_ID.
    const int weaponId =
        mounted && mounted->_data ? mounted->_data->_id : Player::DEFAULT_WEAPON_ID;
    // The values travel by position, so their order and types must stay those the RpcInit handler
    // takes: three kill counts, carry count, weapon, status, team and active. The braces fix each
    // integer at 32 bits and reject a narrowing conversion.
    view->RPC(rpc::RpcInit, to, int32_t{c.GetKillPlayerCount()}, int32_t{c.GetKillZombieCount()},
              int32_t{c.GetKillSpecialCount()}, int32_t{c.GetCarryCount()}, int32_t{weaponId},
              static_cast<int32_t>(c.GetStatus()), int32_t{c.GetTeamNumber()}, active);
}

std::optional<WeaponInventory> MainWeaponOf(const Player& p) {
    const WeaponInventory* main = p.GetMainWeapon();
    // A chicken is not handed over as a weapon; DropChickenOf puts it back on the field as an item
    // instead.
    if (!main || !main->_data || main->_data->_name == "Chicken") return std::nullopt;
    return *main;
}

void SaveForHandOver(Player& p, int id) {
    // A character without a skin is saved with skin id 0.
    const SkinData* skin = p.GetSkin();
    TeamManager::SavePlayer(id, p.GetNickName(), skin ? skin->_id : 0, p.GetKillPlayerCount(),
                            p.GetKillZombieCount(), p.GetKillSpecialCount(), p.GetCarryCount(),
                            p.GetTeamNumber(), MainWeaponOf(p));
}

// The master drops the chicken a character carries where it stands.
void DropChickenOf(Player& p) {
    // Reads the character's position, so it has to run while the character still exists.
    if (!p.HaveChicken()) return;
    p.ReleaseChicken();
    ObjectManager::ItemDrop(DataManager::GetItemData("chicken"), p.transform()->position(), {});
}

}  // namespace

// ---------------------------------------------------------------- join and leave

void PlayScene::OnNetworkPlayerConnected(const relay::Player& player) {
    // Join times and substitutes are the master's business alone; the state further down is sent
    // by every client.
    if (NetworkManager::IsMasterClient()) {
        JoinTimeRules::OnPlayerEntered(player);
        if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT && TeamManager::GetTeam() != 0)
            RetireSubstitute(player);
    }
    ResetRankUI();
    SendStateTo(player);
    ResetRankUI();
}

void PlayScene::RetireSubstitute(const relay::Player& joiner) {
    // A substitute carries the relay id the leaver had; the joiner is the
    // same person when the relay knows both by the same user id.
    for (AIPlayer* bot : ObjectManager::GetAIList()) {
        // A substitute is created with its leaver's actor number, so a bot whose id is zero or
        // negative replaces nobody.
        if (!bot || bot->GetID() <= 0) continue;
        const std::string who = NetworkManager::GetUserIdOf(bot->GetID());
        // Two unknown users would both have an empty id and look like the same person, so an empty
        // one matches nobody.
        if (who.empty() || who != joiner.userId) continue;
        // Saving and dropping read the bot, so both come before it leaves the registry and its
        // object is destroyed.
        SaveForHandOver(*bot, bot->GetID());
        DropChickenOf(*bot);
        ObjectManager::RemoveAI(bot);
        NetworkManager::Destroy(bot->GetView());
        // Leaves the loop at once, because RemoveAI may have changed the list being walked. A
        // joiner takes the place of one substitute at most.
        return;
    }
}

// Each client speaks for its own player and the master also for the bots, so the newcomer hears of
// a character from one sender. The messages go to that actor only.
void PlayScene::SendStateTo(const relay::Player& joiner) {
    const relay::RpcTarget to = relay::RpcTarget::Player(joiner.actor);
    if (NetworkManager::IsMasterClient())
        for (AIPlayer* bot : ObjectManager::GetAIList())
            if (bot) SendInit(*bot, to, true);
    Player* me = ObjectManager::GetPlayer();
    if (!me) return;
    // A player may be hidden at the moment, so its real active state is sent, where a bot is
    // always announced as active.
    SendInit(*me, to, me->gameObject()->activeSelf());
    if (NetworkView* view = me->GetView())
        view->RPC(rpc::RPCInvincibilityTime, to, me->GetInvincibilityTime());
}

void PlayScene::OnNetworkPlayerDisconnected(const relay::Player& leaving) {
    const relay::Player* player = &leaving;
    const PLAY_MODE mode = PlayManager::GetMode();
    // The role is asked for before OnPlayerLeft updates the join-time records.
    if (mode == PLAY_MODE::DEFAULT && JoinTimeRules::IsZombiePlayer(*player)) {
        JoinTimeRules::OnPlayerLeft(*player);
        // Zombies that belonged to a team go back to team 0; those already there are left
        // untouched.
        if (NetworkManager::IsMasterClient())
            for (Zombie* z : ObjectManager::GetZombieList())
                if (z && z->GetTeamID() != 0) z->SetTeamID(0);
    }
    if (mode == PLAY_MODE::TEAM_POINT && TeamManager::IsStart()) {
        if (Player* leaver = ObjectManager::FindPlayer(player->actor)) {
            // Every client keeps the leaver's record, but only the master drops the chicken and
            // creates the bot, so one substitute appears and not one per client.
            SaveForHandOver(*leaver, player->actor);
            if (NetworkManager::IsMasterClient()) {
                DropChickenOf(*leaver);
                // The substitute takes over the leaver's team, actor number and name.
                // RetireSubstitute later uses that number to find the user id and compare it with
                // a joiner's.
                ObjectManager::CreateAI(false, AI_TYPE::TEAM_PLAYER, leaver->GetTeamNumber(),
                                        player->actor, leaver->GetNickName());
            }
        }
    }
    ResetRankUI();
}

// ---------------------------------------------------------------- lost link

void PlayScene::LostLink() {
    const LOST_LINK what =
        MatchOutcome::OnLostLink(PlayManager::GetMode(), TeamManager::IsStart(), ResultUIActive());
    if (what == LOST_LINK::LOBBY) {
        engine::SceneManager::LoadScene("LobbyScene");
        return;
    }
    // Further calls stop here, so the player is asked once and the data below is saved once.
    if (_rejoinTry) return;
    _rejoinTry = true;
    // With a single human in the list, the bots' records are saved here as well, under their own
    // ids.
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT &&
        ObjectManager::GetPlayerList().size() == 1)
        for (AIPlayer* bot : ObjectManager::GetAIList())
            if (bot) SaveForHandOver(*bot, bot->GetID());
    // Saved before the question is put, so the data is stored whichever button is pressed.
    PlayManager::SavePlayerData();
    PopupManager::OKCancelPopup(0, "rejoin_game", [this](int id, const std::string& button) {
        RejoinPopupCallback(id, button);
    });
}

void PlayScene::RejoinPopupCallback(int, const std::string& buttonName) {
    // Any button other than "ok" counts as leaving the match.
    if (buttonName == "ok") {
        RejoinGame();
        return;
    }
    LeaveMatch();
}

void PlayScene::RejoinGame() {
    NetworkManager::ReJoinRoom(PlayManager::GetRoomName(), {this, [this](bool joined, int code) {
                                                                OnReJoinedCallback(joined, code);
                                                            }});
}

void PlayScene::LeaveMatch() {
    bool committed = false;
    // A match in the coin-only mode adds no kills, weapon counts or play time to the profile.
    if (!PlayManager::IsOnlyCoinMode()) {
        if (Player* me = ObjectManager::GetPlayer()) {
            UserManager::AddKillCount(me->GetKillPlayerCount());
            // Special zombies count as zombies in the profile: 7 ordinary and 2 special kills add
            // 9.
            UserManager::AddZombieKillCount(me->GetKillZombieCount() + me->GetKillSpecialCount());
        }
        // Runs from 0 up to and including GRENADE, so it relies on the enum having no gaps and on
        // GRENADE being its last weapon. A value added after it would not be counted.
        for (int w = 0; w <= static_cast<int>(WEAPON_DETAIL::GRENADE); ++w)
            UserManager::AddWeaponKillCount(
                static_cast<WEAPON_DETAIL>(w),
                PlayManager::GetWeaponKillCount(static_cast<WEAPON_DETAIL>(w)));
        UserManager::AddPlayTime(PlayManager::GetTime());
        committed = true;
    }
    if (PlayManager::GetMainMode() == MAIN_MODE::SOLO) {
        // The food is read from the result panel, so a solo match without that panel adds none.
        if (ResultUI* result = _resultUI.get()) UserManager::AddFood(result->GetFood());
        committed = true;
    }
    // Whatever was added is saved, so the two-team statistics are not left
    // to a later save.
    if (committed) UserManager::Save();
    // The resets follow the additions and the save, since the kill counts and the time are read
    // from the data being cleared.
    PlayManager::ResetPlayerData();
    TeamManager::ResetInfo();
    engine::SceneManager::LoadScene("LobbyScene");
}

void PlayScene::OnReJoinedCallback(bool connect, int errorCode) {
    // The queue is paused before the load, so that room messages are not handed to a scene that is
    // being replaced.
    NetworkManager::SetMessageQueueRunning(false);
    if (connect) {
        engine::SceneManager::LoadScene(
            PlayManager::GetMode() == PLAY_MODE::TEAM_POINT ? "TeamPlayScene" : "PlayScene");
    } else {
        ShowRejoinFailure(errorCode);
    }
    engine::Log::Debug("CallBack Code : " + std::to_string(errorCode));
}

void PlayScene::ShowRejoinFailure(int errorCode) {
    // Whether a room name is still known is passed along with the code, as a retry needs that name
    // in RejoinGame.
    const MatchOutcome::RejoinFailure f =
        MatchOutcome::OnRejoinFailed(errorCode, !PlayManager::GetRoomName().empty());
    if (f.offerRetry) {
        // The answer goes through the same callback as the first question, so failed tries can
        // repeat until the player declines or no retry is offered.
        PopupManager::OKCancelPopup(0, std::string(f.text), [this](int id, const std::string& b) {
            RejoinPopupCallback(id, b);
        });
    } else {
        PopupManager::OKPopup(0, std::string(f.text),
                              [this](int id, const std::string& b) { RejoinFailCallback(id, b); });
    }
}

void PlayScene::RejoinFailCallback(int, const std::string&) {
    TeamManager::ResetInfo();
    engine::SceneManager::LoadScene("LobbyScene");
}
