#pragma once
// Whole game clients in one room on a shipped map, with the characters' and
// the bot's templates, a registry per client and the map's spawn points and
// chicken zones; client 0 creates the room and is the master. Players and
// bots are spawned the way the spawner spawns them: a player as its
// client's object, a bot as the master's room object.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "combat/player.h"
#include "foundation/resources/resource_manager.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/regen_point.h"
#include "match/team_manager.h"
#include "platform/core/game_object.h"
#include "platform/nav/map/map_builder.h"
#include "platform/nav/map/map_loader.h"
#include "tests/support/match_rig.h"
#include "world/ai_player.h"
#include "world/chicken_zone.h"

namespace bottest {

struct BotMatchOptions {
    size_t clients = 2;
    PLAY_MODE mode = PLAY_MODE::DEFAULT;
    std::string map = "field";
    double step = 1.0 / 30.0;
    uint32_t serverTimeStartMs = 0;
    // Chicken zones beyond the map's: team and place.
    std::vector<std::pair<int, glm::vec3>> chickenZones = {};
};

class BotMatch {
public:
    template <typename F>
    decltype(auto) In(size_t i, F&& f) {
        return rig[i].Do(std::forward<F>(f));
    }

    explicit BotMatch(BotMatchOptions options) : options_(options), rig(RigOptions(options)) {
        for (size_t i = 0; i < rig.size(); ++i) In(i, [&] { BuildScene(); });
        for (size_t i = 0; i < rig.size(); ++i) {
            Join(i);
            EXPECT_TRUE(rig.StepUntil([&] { return joined[i]; })) << "client " << i;
        }
    }

    // Client i's own character at `at`, as the spawner makes it.
    Player* SpawnPlayer(size_t i, glm::vec3 at) {
        return In(i, [&] {
            engine::GameObject* o = NetworkManager::Instantiate(
                "Prefab/Player", at, glm::quat(1, 0, 0, 0), 0, {int32_t{0}, int32_t{0}});
            auto* p = o ? o->GetComponent<Player>() : nullptr;
            if (p) ObjectManager::AdoptLocalPlayer(p);
            return p;
        });
    }

    // A bot made by client `master` from a record, created `ago` seconds
    // before now by the relay's clock (which may lie across its wrap).
    void SpawnBot(size_t master, glm::vec3 at, int botId, int recordId, double ago = 0.0,
                  int zombieKills = 0, int team = 0) {
        In(master, [&] {
            const uint32_t now = NetworkManager::GetServerTimestamp();
            const auto then = static_cast<uint32_t>(now - static_cast<uint32_t>(ago * 1000.0));
            NetworkManager::InstantiateRoomObject("Prefab/AIPlayer", at, glm::quat(1, 0, 0, 0), 0,
                                                  {then / 1000.0, int32_t{botId}, int32_t{recordId},
                                                   int32_t{zombieKills}, int32_t{team}});
        });
    }

    // Client i's copy of the bot with that id, or null.
    AIPlayer* Bot(size_t i, int botId) {
        return In(i, [&] { return ObjectManager::FindAIPlayer(botId); });
    }
    // Client i's copy of client j's character, or null.
    Player* PlayerOf(size_t i, size_t j) {
        const int32_t actor = In(j, [] { return NetworkManager::GetLocalActor(); });
        return In(i, [&] { return ObjectManager::FindPlayer(actor); });
    }

    BotMatchOptions options_;
    testsupport::MatchRig rig;
    bool joined[8] = {};

private:
    static testsupport::MatchRigOptions RigOptions(const BotMatchOptions& o) {
        testsupport::MatchRigOptions r;
        r.clients = o.clients;
        r.step = o.step;
        r.serverTimeStartMs = o.serverTimeStartMs;
        return r;
    }

    void BuildScene() {
        PlayManager::SetMode(options_.mode);
        ResourceManager::Initialize();
        engine::MapLoadResult loaded = engine::MapLoader::Load(options_.map);
        ASSERT_TRUE(loaded) << loaded.error;
        engine::MapInstance instance;
        std::string error;
        ASSERT_TRUE(engine::MapBuilder::Build(*loaded.map, instance, &error)) << error;
        for (const auto& [ref, marker] : instance.markers) {
            engine::GameObject* o = ref.get();
            if (!o) continue;
            if (marker.element == "SpawnPoint") {
                auto* p = o->AddComponent<RegenPoint>();
                p->_hide = marker.hide;
                p->_teamNumber = marker.team;
                p->_type = marker.kind == "WAIT"      ? RegenPoint::TYPE::WAIT
                           : marker.kind == "TEAM"    ? RegenPoint::TYPE::TEAM
                           : marker.kind == "CHICKEN" ? RegenPoint::TYPE::CHICKEN
                                                      : RegenPoint::TYPE::ALL;
            } else if (marker.element == "ChickenZone") {
                o->AddComponent<ChickenZone>()->_team = marker.team;
            }
        }
        for (const auto& [team, at] : options_.chickenZones) {
            engine::GameObject* o = engine::GameObject::Create("ChickenZone");
            o->transform()->SetPosition(at);
            o->AddComponent<ChickenZone>()->_team = team;
        }
        engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    }

    // The lobby's random join (a new room when none is found), then the
    // match scene's resume of the message queue.
    void Join(size_t i) {
        In(i, [&] {
            NetworkManager::JoinRoom(0, 0, [this, i](bool ok, int) {
                joined[i] = ok;
                if (ok) NetworkManager::SetMessageQueueRunning(true);
            });
        });
    }
};

}  // namespace bottest
