#pragma once
// Whole game clients with real characters: each client has a registry with
// its camera rig and reticle, joins a room the way the lobby does, and
// spawns its player the way the spawner will (its handgun and play type in
// the spawn data, the registry adopting it as the local player).

#include <array>
#include <cstddef>
#include <utility>

#include "combat/main_camera.h"
#include "combat/player.h"
#include "match/network_manager.h"
#include "match/network_view.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "profile/weapon_manager.h"
#include "tests/support/match_rig.h"

namespace combattest {

template <size_t N>
class CharacterWorld {
public:
    explicit CharacterWorld(testsupport::MatchRigOptions options = {},
                            PLAY_MODE mode = PLAY_MODE::DEFAULT)
        : rig(WithClients(options)) {
        for (size_t i = 0; i < N; ++i) {
            In(i, [&] {
                PlayManager::SetMode(mode);
                engine::GameObject* ground = engine::GameObject::Create("Ground");
                ground->SetLayer(engine::LayerMask::kGround);
                ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
                ground->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
                auto* registry =
                    engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
                registry->_camera = engine::Instantiate(engine::Resources::Load<engine::Template>(
                                                            "Prefab/MainCamera"))
                                        ->GetComponent<MainCamera>();
                // The scene's ears, which the registry puts on the local player.
                engine::GameObject::Create("AudioListener")->AddComponent<engine::AudioListener>();
                registry->_shotUI = engine::GameObject::Create("ShotUI");
                registry->_targetedUI = engine::GameObject::Create("TargetedUI");
            });
        }
    }

    void Join(size_t i) {
        In(i, [&] {
            NetworkManager::JoinRoom(0, 0, [this, i](bool ok, int) {
                joined[i] = ok;
                if (ok) NetworkManager::SetMessageQueueRunning(true);
            });
        });
    }
    // Every client in one room (the first creates it).
    bool JoinAll() {
        Join(0);
        if (!rig.StepUntil([&] { return joined[0]; })) return false;
        for (size_t i = 1; i < N; ++i) Join(i);
        return rig.StepUntil([&] {
            for (bool j : joined)
                if (!j) return false;
            return true;
        });
    }
    // Client i's own player at a place.
    Player* Spawn(size_t i, glm::vec3 at, PLAY_TYPE type = PLAY_TYPE::HUMAN) {
        const int32_t handgun =
            In(i, [] { return WeaponManager::GetMountedID(WEAPON_DETAIL::HG); });
        return SpawnWith(i, at, {relay::Value(handgun), relay::Value(static_cast<int32_t>(type))});
    }
    // The same with the spawn data given.
    Player* SpawnWith(size_t i, glm::vec3 at, const relay::ValueArray& data) {
        return In(i, [&]() -> Player* {
            engine::GameObject* o =
                NetworkManager::Instantiate("Prefab/Player", at, glm::quat(1, 0, 0, 0), 0, data);
            Player* p = o ? o->GetComponent<Player>() : nullptr;
            ObjectManager::AdoptLocalPlayer(p);
            mine[i] = p;
            return p;
        });
    }
    // Every client's player, seen everywhere. Each starts a little above the
    // ground and lands: a capsule spawned exactly touching the ground gets
    // pushed out by amounts in the last bits that vary from run to run.
    bool SpawnAll() {
        for (size_t i = 0; i < N; ++i)
            if (!Spawn(i, {static_cast<float>(i) * 6.0f, 0.1f, 0.0f})) return false;
        return rig.StepUntil([&] {
            for (size_t i = 0; i < N; ++i)
                if (In(i, [] { return ObjectManager::GetPlayerList().size(); }) != N) return false;
            return true;
        });
    }
    int32_t Actor(size_t i) {
        return In(i, [] { return NetworkManager::GetLocalActor(); });
    }
    // Client i's copy of client j's player (its own when i == j).
    Player* Copy(size_t i, size_t j) {
        const int32_t owner = Actor(j);
        return In(i, [&] { return ObjectManager::FindPlayer(owner); });
    }
    template <typename F>
    auto In(size_t i, F&& f) {
        return rig[i].Do(std::forward<F>(f));
    }

    testsupport::MatchRig rig;
    std::array<bool, N> joined{};
    std::array<Player*, N> mine{};

private:
    static testsupport::MatchRigOptions WithClients(testsupport::MatchRigOptions o) {
        o.clients = N;
        // Frames run far faster than real time here, and the relay counts
        // messages per real second: 15 states a game second would trip it.
        o.limits.maxMessagesPerSecond = 1000000;
        return o;
    }
};

}  // namespace combattest
