// TeamManager: the wait-and-ready timeline of a two-team match.
//
//   room clock   below 50 s   random players may join; the master adds a bot
//                             now and then while the room is open and not full
//                from 50 s    "start" is set: no more joiners; the master fills
//                             every free place at once
//                from 60 s    the master deals the teams

#include "hud/ingame_ui.h"
#include "hud/team_wait_ui.h"
#include "match/match_character.h"
#include "match/match_protocol.h"
#include "match/match_roster.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "scenes/play_scene.h"

namespace {

int PlayersAndBots() {
    MatchRoster* roster = MatchRoster::Get();
    return NetworkManager::GetPlayerCount() + static_cast<int>(roster ? roster->GetAICount() : 0);
}

int RoomMaximum() {
    const relay::RoomState* room = NetworkManager::GetRoom();
    return room ? room->maxPlayers : 0;
}

void CreateBot() {
    if (MatchRoster* roster = MatchRoster::Get()) roster->CreateTeamBot();
}

}  // namespace

void TeamManager::Ready() {
    if (!NetworkManager::InRoom()) return;
    const float roomTime = NetworkManager::GetRoomTime();
    const bool master = NetworkManager::IsMasterClient();
    if (!NetworkManager::CheckCustomProperties(RoomProperties::START)) {
        if (roomTime >= MAX_WAIT_TIME) {
            // Whoever's clock gets there first closes the room.
            NetworkManager::SetRoomProperties({{RoomProperties::START, relay::Value(true)}});
        } else {
            if (engine::GameObject* leftTop = IngameUI::GetLeftTopUI()) leftTop->SetActive(false);
            if (PlayersAndBots() < RoomMaximum() && master &&
                NetworkManager::CheckCustomProperties(RoomProperties::OPEN)) {
                _createTimer += engine::Time::deltaTime();
                if (_createTimer > _createTime) {
                    _createTimer = 0.0f;
                    _createTime = engine::Random::Range(MIN_CREATE_TIME, MAX_CREATE_TIME);
                    CreateBot();
                }
            }
        }
    } else if (!_start) {
        if (roomTime < MAX_READY_TIME) {
            if (PlayersAndBots() < RoomMaximum() && master) CreateBot();
        } else if (master) {
            _start = true;
            DealTeams();
        }
    }
    if (PlayManager::GetMode() != PLAY_MODE::TEAM_POINT) return;
    if (TeamWaitUI* wait = TeamWaitUI::Current(); wait && wait->gameObject()->activeInHierarchy())
        wait->TeamSort();
    if (master && PlayersAndBots() > RoomMaximum()) {
        if (MatchRoster* roster = MatchRoster::Get()) roster->RemoveLastBot();
        PlayScene::ResetRankUI();
    }
}

void TeamManager::DealTeams() {
    MatchRoster* roster = MatchRoster::Get();
    if (!roster) return;
    std::vector<MatchCharacter*> order = roster->SortPlayer();
    for (size_t i = 0; i < order.size(); ++i) {
        NetworkView* view = order[i] ? order[i]->GetView() : nullptr;
        if (view) view->RPC(rpc::RpcTeamNumber, relay::RpcTarget::All(), int32_t{GetDealtTeam(i)});
    }
    roster->RemoveItemBoxes();
    for (MatchCharacter* c : order) {
        if (!c || c->GetUnitType() != UNIT_TYPE::AI) continue;
        if (c->GetMountWeaponSlot() == MatchCharacter::MAIN_WEAPON_SLOT) {
            c->RemoveWeapon(MatchCharacter::MAIN_WEAPON_SLOT);
            c->MountWeapon(MatchCharacter::SUB_WEAPON_SLOT);
        }
        c->ReleaseInventory();
    }
}
