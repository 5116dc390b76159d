#pragma once
// One client on flat ground without a room: the shipped data, the
// characters' templates, a registry, and the local player spawned the way
// the spawner will spawn it. Enough for what a character does by itself
// (moving, timers, the camera, animation, stats); what crosses the relay is
// tested over MatchRig.

#include <gtest/gtest.h>

#include "combat/combat_templates.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "match/object_manager.h"
#include "match/play_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "tests/support/engine_harness.h"

namespace combattest {

// Opens the protected members the tests set up directly.
class TestPlayer : public Player {
public:
    PlayerStats& stats() { return _stats; }
    void SetHP(float current, float max) {
        _maxHP = max;
        _currentHP = current;
    }
    float ZombieBoostTime() const { return _zombieBoostTime; }
    float HpRecovery() const { return _hpRecovery; }
    void SetPlayType(PLAY_TYPE t) { _playType = t; }
    void SetDrowned() { _isDrown = true; }
    void SetHpRecovery(float hp) { _hpRecovery = hp; }
    bool IsDropped() const { return _isDrop; }
    engine::GameObject* Shield() const { return _invincibilityEffect.get(); }
    engine::GameObject* Body() const { return _body.get(); }
    engine::GameObject* BackPan() const { return _backPan.get(); }
};

class OfflineField : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DataManager::Initialize());
        ResourceManager::Initialize();
        SoundManager::Initialize();
        PlayManager::Initialize();
        RegisterCombatTemplates();
        // The character template with the test's opened player class.
        engine::Resources::RegisterTemplate("Test/Player", [](engine::GameObject& root) {
            BuildCharacter(root,
                           [](engine::GameObject& o) { return o.AddComponent<TestPlayer>(); });
        });
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::LayerMask::kGround);
        ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
        registry = engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    }

    // The local player at a place, after its first frame.
    TestPlayer* Spawn(glm::vec3 at = glm::vec3(0.0f)) {
        engine::GameObject* o =
            engine::Instantiate(engine::Resources::Load<engine::Template>("Test/Player"), at);
        auto* p = o->GetComponent<TestPlayer>();
        ObjectManager::AdoptLocalPlayer(p);
        h.Step();
        return p;
    }

    // A step of 1/64 s adds up exactly, so timer edges fall on known frames.
    testsupport::EngineHarness h{{.step = 1.0 / 64.0, .dataDir = ASHFALLOW_SHIPPED_DATA_DIR}};
    ObjectManager* registry = nullptr;
};

}  // namespace combattest
