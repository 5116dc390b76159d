// Projectiles in flight: N pistol bullets from the pool flying level over
// open ground toward far targets (one ray cast each a frame), and a blast
// among N zombies inside its radius (one line-of-sight cast each). Reported
// as CPU time per projectile per frame and per unit per blast, the whole
// engine frame included.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "combat/bullet.h"
#include "combat/combat_templates.h"
#include "combat/player.h"
#include "foundation/data/data_manager.h"
#include "foundation/data/load_game_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/sound/sound_manager.h"
#include "match/object_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "world/zombie.h"

namespace {

engine::EngineConfig BenchConfig() {
    engine::Log::SetDebugEnabled(false);
    engine::EngineConfig c;
    c.dataDir = ASHFALLOW_SHIPPED_DATA_DIR;
    c.device.dataFolder = std::filesystem::temp_directory_path();
    c.fixedStep = 1.0 / 60.0;
    return c;
}

// The shipped data, the templates, flat ground, the registry and the local
// player; false when the data does not load.
bool Field(benchmark::State& state) {
    std::string error;
    if (!LoadGameData(&error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    ResourceManager::Initialize();
    SoundManager::Initialize();
    RegisterCombatTemplates();
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(engine::LayerMask::kGround);
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->SetSize({2000.0f, 1.0f, 2000.0f});
    engine::GameObject::Create("ObjectManager")->AddComponent<ObjectManager>();
    Player* local = engine::Instantiate(engine::Resources::Load<engine::Template>("Prefab/Player"))
                        ->GetComponent<Player>();
    ObjectManager::AdoptLocalPlayer(local);
    return true;
}

void Fire(const WeaponData* pistol, int i) {
    const float x = static_cast<float>(i % 20) * 2.0f;
    engine::GameObject* o = ResourceManager::Load(Bullet::TEMPLATE, nullptr, {x, 1.0f, 0.0f});
    o->GetComponent<Bullet>()->Initialize(UNIT_TYPE::USER, TEAM::PLAYER, {x, 1.0f, 100000.0f},
                                          10.0f, pistol, 2.0f, 0.0f, 0);
}

void BM_ProjectilesInFlight(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine eng(BenchConfig());
    if (!Field(state)) return;
    const WeaponData* pistol = DataManager::GetWeaponData(2101);
    for (int i = 0; i < n; ++i) Fire(pistol, i);
    eng.Step();
    for (auto _ : state) eng.Step();
    state.counters["per_projectile"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ProjectilesInFlight)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_BlastAmongZombies(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::Engine eng(BenchConfig());
    if (!Field(state)) return;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o = engine::GameObject::Create("Zombie");
        o->SetLayer(engine::LayerMask::kUnit);
        o->transform()->SetPosition(
            {static_cast<float>(i % 6) - 2.5f, 0.0f, static_cast<float>(i / 6) * 0.5f + 40.0f});
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        o->AddComponent<Zombie>()->Initialize(UNIT_TYPE::ZOMBIE);
    }
    const WeaponData* grenade = DataManager::GetWeaponData("Grenade");
    eng.Step();
    for (auto _ : state) {
        // A grenade bursting at once where it lands, in the middle of them.
        engine::GameObject* o = ResourceManager::Load(Bullet::TEMPLATE, nullptr, {0, 0.5f, 41});
        o->GetComponent<Bullet>()->Initialize(UNIT_TYPE::USER, TEAM::PLAYER, {0, 0.5f, 41}, 0.0f,
                                              grenade, 0, 1000.0f);
        eng.Step();
    }
    state.counters["per_unit"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_BlastAmongZombies)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
