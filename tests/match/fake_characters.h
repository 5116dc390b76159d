#pragma once
// The characters of one game client until the real ones exist: the
// templates "Prefab/Player" and "Prefab/AIPlayer" build fake characters
// the way the spawner will build the real ones (a network view, the
// match-wide receivers, the team number call), and a roster lists them.
// Install once per client, inside its scope; the object must outlive the
// client's characters.

#include <cstdint>
#include <map>
#include <vector>

#include "match/match_protocol.h"
#include "match/match_wide_receivers.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/team_manager.h"
#include "platform/core/resources.h"
#include "tests/match/match_fakes.h"

namespace matchtest {

constexpr const char* kPlayerPath = "Prefab/Player";
constexpr const char* kBotPath = "Prefab/AIPlayer";
// A call only tests send, to see who a call reaches and with what stamp.
constexpr const char* kProbe = "RpcProbe";

struct ProbeCall {
    int32_t value = 0;
    int32_t sender = 0;
    bool senderWasMaster = false;
};

struct FakeCharacters {
    FakeRoster roster;
    // Per view id: the team numbers this client's copy was given, and who
    // sent each (actor, master stamp).
    std::map<int32_t, std::vector<int>> teamNumbers;
    std::map<int32_t, std::vector<std::pair<int32_t, bool>>> teamNumberSenders;
    // Per view id: the probe calls this client's copy received.
    std::map<int32_t, std::vector<ProbeCall>> probes;
    // Bot ids handed out by this client's bot creation; shared counters
    // keep ids unique across clients.
    int* lastBotId = &ownBotIds;
    int ownBotIds = 0;

    void Install() {
        MatchRoster::Set(&roster);
        auto build = [this](UNIT_TYPE type) {
            return [this, type](engine::GameObject& root) {
                auto* view = root.AddComponent<NetworkView>();
                auto* c = root.AddComponent<FakeCharacter>();
                c->type = type;
                const relay::ValueArray& data = view->GetInstantiationData();
                if (type == UNIT_TYPE::AI && !data.empty()) c->id = data[0].AsInt();
                MatchWideReceivers::Register(*view);
                view->RegisterRpc<int32_t>(rpc::RpcTeamNumber,
                                           [this, c, view](int32_t team, const RpcInfo& info) {
                                               c->teamNumber = team;
                                               teamNumbers[view->GetViewID()].push_back(team);
                                               teamNumberSenders[view->GetViewID()].emplace_back(
                                                   info.sender, info.senderWasMaster);
                                               if (c->type == UNIT_TYPE::USER && view->IsMine()) {
                                                   TeamManager::SetTeam(team);
                                                   TeamManager::SetStart(true);
                                               }
                                           });
                view->RegisterRpc<int32_t>(kProbe, [this, view](int32_t v, const RpcInfo& info) {
                    probes[view->GetViewID()].push_back({v, info.sender, info.senderWasMaster});
                });
                roster.Add(c);
                if (type == UNIT_TYPE::USER && view->IsMine()) {
                    roster.local = c;
                    NetworkManager::SetMaster(view);
                }
            };
        };
        engine::Resources::RegisterTemplate(kPlayerPath, build(UNIT_TYPE::USER));
        engine::Resources::RegisterTemplate(kBotPath, build(UNIT_TYPE::AI));
        roster.createTeamBot = [this] { CreateBot(); };
    }

    // A two-team bot over the relay, as the master's spawner makes one.
    void CreateBot() {
        NetworkManager::InstantiateRoomObject(kBotPath, {0, 0, 0}, {1, 0, 0, 0}, 0,
                                              {relay::Value(--*lastBotId)});
    }
    // This client's own character, as its spawner makes it.
    FakeCharacter* SpawnPlayer() {
        engine::GameObject* o =
            NetworkManager::Instantiate(kPlayerPath, {0, 0, 0}, {1, 0, 0, 0}, 0, {});
        return o ? o->GetComponent<FakeCharacter>() : nullptr;
    }
};

}  // namespace matchtest
