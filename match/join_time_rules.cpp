/*
 * Reacts to players coming and going by updating the room's zombie property and by sending current
 * state to a newcomer. All three handlers act on the master client alone, so an event is answered
 * once and not by each client. Nothing is remembered between calls: the mark is worked out anew
 * from the players' own properties.
 */
#include "match/join_time_rules.h"

#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"

namespace {

void MarkZombieRoom(int32_t value) {
    NetworkManager::SetRoomProperties({{RoomProperties::ZOMBIE, relay::Value(value)}});
}

}  // namespace

bool JoinTimeRules::IsZombiePlayer(const relay::Player& player) {
    // A player without the key, or with a value that is not an int, counts as no zombie. The type
    // test must stay ahead of AsInt.
    auto it = player.properties.find(PlayerProperties::ZOMBIE);
    return it != player.properties.end() && it->second.IsInt() && it->second.AsInt() == 1;
}

void JoinTimeRules::OnPlayerEntered(const relay::Player& joiner) {
    if (!NetworkManager::IsMasterClient() || !IsZombiePlayer(joiner)) return;
    if (NetworkManager::HasCustomProperties(RoomProperties::ZOMBIE)) MarkZombieRoom(1);
}

void JoinTimeRules::OnPlayerLeft(const relay::Player& leaver) {
    if (PlayManager::GetMode() != PLAY_MODE::DEFAULT || !IsZombiePlayer(leaver)) return;
    if (!NetworkManager::IsMasterClient()) return;
    // The leaver is no longer among the room's players here.
    for (const relay::Player* p : NetworkManager::GetClient()->Players())
        if (p->actor != leaver.actor && IsZombiePlayer(*p)) return;
    // Reached only when no other zombie player was found: of two, the first to leave changes
    // nothing and the second writes 0.
    if (NetworkManager::HasCustomProperties(RoomProperties::ZOMBIE)) MarkZombieRoom(0);
}

void JoinTimeRules::SendClocksTo(NetworkView* newcomer) {
    if (!newcomer || !NetworkManager::IsMasterClient()) return;
    relay::RpcTarget owner = relay::RpcTarget::Player(newcomer->GetOwnerID());
    newcomer->RPC(rpc::RpcRoomTime, owner, NetworkManager::GetRoomTime());
    newcomer->RPC(rpc::RpcTreasureTime, owner, ObjectManager::GetTreasureTime());
    if (PlayManager::GetMode() == PLAY_MODE::TEAM_POINT)
        newcomer->RPC(rpc::RpcTeamScore, owner,
                      int32_t{TeamManager::GetTeamScore(TEAM_TYPE::RED_TEAM)},
                      int32_t{TeamManager::GetTeamScore(TEAM_TYPE::BLUE_TEAM)});
}
