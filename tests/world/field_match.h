#pragma once
// Whole game clients in one match on the field map: each client builds the
// map with its navigation mesh, spawn points and leave zones, makes its
// registry, joins the room (the first creates it and is the master) and
// spawns its player over the relay, as the play scene will. The tests make
// zombies, boxes and crates themselves, where the scene's timeline would.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "combat/combat_templates.h"
#include "combat/player.h"
#include "match/match_map.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "match/regen_point.h"
#include "platform/core/game_object.h"
#include "platform/nav/map/map_builder.h"
#include "tests/support/match_rig.h"
#include "world/chicken_zone.h"
#include "world/leave_zone.h"
#include "world/zombie.h"

namespace worldtest {

// A place on the field's open ground (the north-west corner), well away
// from houses and water.
inline const glm::vec3 kOpenGround{-36.0f, 0.0f, 28.0f};
// Team 1's chicken zone in a two-team match.
inline const glm::vec3 kChickenHome = kOpenGround + glm::vec3(0.0f, 0.0f, -20.0f);

class FieldMatch {
public:
    template <typename F>
    decltype(auto) In(size_t i, F&& f) {
        return rig[i].Do(std::forward<F>(f));
    }

    explicit FieldMatch(size_t clients, double step = 1.0 / 60.0,
                        PLAY_MODE mode = PLAY_MODE::DEFAULT)
        : rig(Options(clients, step)) {
        for (size_t i = 0; i < rig.size(); ++i) rig[i].Do([&] { Build(mode); });
    }

    // Every client joins the one room; client 0 creates it.
    void JoinAll() {
        std::vector<bool> joined(rig.size(), false);
        for (size_t i = 0; i < rig.size(); ++i) {
            In(i, [&] {
                NetworkManager::JoinRoom(0, 0, [&joined, i](bool ok, int) {
                    joined[i] = ok;
                    if (ok) NetworkManager::SetMessageQueueRunning(true);
                });
            });
            ASSERT_TRUE(rig.StepUntil([&] { return joined[i]; })) << "client " << i;
        }
    }

    // Client i's own player at `at`, without protection; every client then
    // has its copy.
    Player* SpawnPlayer(size_t i, const glm::vec3& at) {
        Player* p = In(i, [&]() -> Player* {
            engine::GameObject* o = NetworkManager::Instantiate(
                "Prefab/Player", at, glm::quat(1, 0, 0, 0), 0,
                {relay::Value(int32_t{2101}), relay::Value(int32_t{0})});
            if (!o) return nullptr;
            auto* player = o->GetComponent<Player>();
            ObjectManager::AdoptLocalPlayer(player);
            player->SetInvincibilityTime(0.0f);
            return player;
        });
        const int32_t actor = Actor(i);
        EXPECT_TRUE(rig.StepUntil([&] {
            return rig.InEach([&] { return ObjectManager::FindPlayer(actor) != nullptr; });
        }));
        return p;
    }

    int32_t Actor(size_t i) {
        return In(i, [] { return NetworkManager::GetLocalActor(); });
    }

    // Client i's copy of the player of client `owner`.
    Player* PlayerOf(size_t i, size_t owner) {
        const int32_t actor = Actor(owner);
        return In(i, [&] { return ObjectManager::FindPlayer(actor); });
    }

    // The master's room object, and every client's copy of it.
    int32_t CreateRoomObject(const std::string& path, const glm::vec3& at,
                             const relay::ValueArray& data) {
        const int32_t id = In(0, [&]() -> int32_t {
            engine::GameObject* o =
                NetworkManager::InstantiateRoomObject(path, at, glm::quat(1, 0, 0, 0), 0, data);
            NetworkView* view = o ? o->GetComponent<NetworkView>() : nullptr;
            return view ? view->GetViewID() : 0;
        });
        EXPECT_NE(id, 0);
        EXPECT_TRUE(rig.StepUntil(
            [&] { return rig.InEach([&] { return NetworkManager::FindView(id) != nullptr; }); }));
        return id;
    }

    template <typename T>
    T* Find(size_t i, int32_t viewID) {
        return In(i, [&]() -> T* {
            NetworkView* view = NetworkManager::FindView(viewID);
            return view ? view->GetComponent<T>() : nullptr;
        });
    }

    testsupport::MatchRig rig;

private:
    static testsupport::MatchRigOptions Options(size_t clients, double step) {
        testsupport::MatchRigOptions o;
        o.clients = clients;
        o.step = step;
        return o;
    }

    static void Build(PLAY_MODE mode) {
        PlayManager::SetMode(mode);
        RegisterCombatTemplates();
        MatchMapResult map = LoadMatchMap("field");
        ASSERT_TRUE(map) << map.error;
        engine::MapInstance instance;
        std::string error;
        ASSERT_TRUE(engine::MapBuilder::Build(map.map->map, instance, &error)) << error;
        size_t spawn = 0;
        for (auto& [object, marker] : instance.markers) {
            if (marker.element != "SpawnPoint") continue;
            const SpawnPoint& s = map.map->spawnPoints.at(spawn++);
            auto* point = object.get()->AddComponent<RegenPoint>();
            point->_type = static_cast<RegenPoint::TYPE>(s.kind);
            point->_teamNumber = s.team;
            point->_hide = s.hide;
        }
        for (size_t z = 0; z < instance.leaveZones.size(); ++z)
            LeaveZone::Build(*instance.leaveZones[z].get(), static_cast<int>(z));
        // The registry files the chicken zones when it starts.
        if (mode == PLAY_MODE::TEAM_POINT) {
            engine::GameObject* home = engine::GameObject::Create("ChickenZone");
            home->transform()->SetPosition(kChickenHome);
            ChickenZone::Build(*home, 1);
        }
        engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    }
};

}  // namespace worldtest
