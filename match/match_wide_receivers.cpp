/*
 * Binds the match-wide calls to handlers that write straight into the static managers and capture
 * nothing of the view they are registered on. The template arguments repeat the types of the
 * call's row in the protocol table, so the two have to change together.
 */
#include "match/match_wide_receivers.h"

#include "match/match_protocol.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/team_manager.h"
#include "world/leave_zone.h"

void MatchWideReceivers::Register(NetworkView& view) {
    view.RegisterRpc<float>(rpc::RpcRoomTime,
                            [](float time, const RpcInfo&) { NetworkManager::SetRoomTime(time); });
    view.RegisterRpc<float>(rpc::RpcTreasureTime, [](float time, const RpcInfo&) {
        ObjectManager::SetTreasureTime(time);
    });
    view.RegisterRpc<int32_t, int32_t>(rpc::RpcTeamScore,
                                       [](int32_t red, int32_t blue, const RpcInfo&) {
                                           // The arguments travel as red, then blue: (3, 5) sets
                                           // red to 3. Both are ints, so a swap would compile
                                           // unnoticed.
                                           TeamManager::SetTeamScore(TEAM_TYPE::RED_TEAM, red);
                                           TeamManager::SetTeamScore(TEAM_TYPE::BLUE_TEAM, blue);
                                       });
    view.RegisterRpc<float, float>(rpc::RpcCreateDropBox, [](float x, float z, const RpcInfo&) {
        // Only x and z are sent; the height is fixed at 0 here.
        ObjectManager::CreateDropBox({x, 0.0f, z});
    });
    view.RegisterRpc<float, float>(rpc::RpcCreateChicken, [](float x, float z, const RpcInfo&) {
        ObjectManager::CreateChickenBox({x, 0.0f, z});
    });
    LeaveZone::RegisterReceivers(view);
}
