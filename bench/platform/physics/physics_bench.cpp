// Rays on the field map with a match's worth of characters: through the
// broad phase, and against every collider in turn in the same run. The
// "speedup" benchmark reports how many times faster the broad phase is.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/nav/map/map_builder.h"
#include "platform/nav/map/map_loader.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace {

// Times identical raycasts through the physics broad phase and through a test of every collider.
// Each benchmark builds its own Field, whose constructor loads the map, adds the capsules, steps
// the engine once and then fills the ray list. The two single-way benchmarks cast one ray per
// iteration, while the speedup benchmark casts the whole list each way per iteration and compares
// the results after the timing loop.
struct Ray {
    glm::vec3 origin;
    glm::vec3 dir;
};

// The field with 7 players, 3 bots and 40 zombies as capsules on "Unit",
// and a fixed set of shot-like rays from the spawn points.
struct Field {
    // Declared first, so the engine is running before the constructor body loads the map and
    // creates objects, and it is destroyed after the rays.
    engine::Engine eng{Config()};
    std::vector<Ray> rays;

    // Static because it runs in the initializer of eng, before the rest of the Field is
    // constructed.
    static engine::EngineConfig Config() {
        engine::EngineConfig c;
        c.dataDir = std::string(ASHFALLOW_SOURCE_DIR) + "/data";
        return c;
    }

    Field() {
        auto map = engine::MapLoader::Load("field");
        engine::MapInstance inst;
        if (!map || !engine::MapBuilder::Build(*map.map, inst)) std::abort();
        // The fixed seed gives every Field in a build the same capsules and rays, so the
        // benchmarks' figures can be compared.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> spread(-3.0f, 3.0f), turn(0.0f, 6.2831853f);
        const auto& points = map.map->markers;
        for (int i = 0; i < 50; ++i) {
            auto* go = engine::GameObject::Create("Unit");
            go->SetLayer(engine::LayerMask::kUnit);
            // Wraps round the marker list when there are fewer markers than capsules: with 20
            // markers, capsule 23 stands near marker 3.
            glm::vec3 p = points[static_cast<size_t>(i) % points.size()].position;
            go->transform()->SetPosition(p + glm::vec3(spread(rng), 0, spread(rng)));
            auto* c = go->AddComponent<engine::CapsuleCollider>();
            // The centre is half the 1.8 height above the object's position, so the capsule stands
            // on that point.
            c->SetCenter({0, 0.9f, 0});
            c->SetHeight(1.8f);
            c->SetRadius(0.4f);
        }
        // One frame places the new capsules before any ray is cast.
        eng.Step();
        for (int i = 0; i < 1024; ++i) {
            glm::vec3 p = points[static_cast<size_t>(i) % points.size()].position;
            float a = turn(rng);
            // Sine and cosine of one angle make a level direction of length 1; an angle of 0
            // points along +z.
            rays.push_back({p + glm::vec3(0, 0.75f, 0), glm::vec3(std::sin(a), 0, std::cos(a))});
        }
    }
};

constexpr float kRange = 30.0f;

void BM_RaycastBroadPhase(benchmark::State& state) {
    Field f;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // The mask wraps the index without a division, ray 1024 becoming ray 0 again. It works
        // only while the list holds exactly 1024 rays, so the two numbers must change together.
        const Ray& r = f.rays[i++ & 1023];
        engine::RaycastHit hit;
        hits += engine::Physics::Raycast(r.origin, r.dir, hit, kRange);
    }
    // Using the hit total keeps the compiler from dropping the raycasts as dead work.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["colliders"] = static_cast<double>(engine::PhysicsWorld::Get()->colliderCount());
}
BENCHMARK(BM_RaycastBroadPhase);

void BM_RaycastEveryCollider(benchmark::State& state) {
    Field f;
    engine::PhysicsWorld* w = engine::PhysicsWorld::Get();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = f.rays[i++ & 1023];
        engine::RaycastHit hit;
        hits += w->RaycastEveryCollider(r.origin, r.dir, kRange,
                                        engine::LayerMask::kDefaultRaycastLayers, &hit);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RaycastEveryCollider);

// Both ways over the same rays; also checks they agree.
void BM_BroadPhaseSpeedup(benchmark::State& state) {
    Field f;
    engine::PhysicsWorld* w = engine::PhysicsWorld::Get();
    using Clock = std::chrono::steady_clock;
    double broad = 0, brute = 0;
    int64_t disagree = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (const Ray& r : f.rays) {
            engine::RaycastHit hit;
            benchmark::DoNotOptimize(engine::Physics::Raycast(r.origin, r.dir, hit, kRange));
        }
        // One clock reading ends the broad phase pass and starts the other, so both cover the same
        // rays back to back in each iteration.
        auto t1 = Clock::now();
        for (const Ray& r : f.rays) {
            engine::RaycastHit hit;
            benchmark::DoNotOptimize(w->RaycastEveryCollider(
                r.origin, r.dir, kRange, engine::LayerMask::kDefaultRaycastLayers, &hit));
        }
        auto t2 = Clock::now();
        broad += std::chrono::duration<double>(t1 - t0).count();
        brute += std::chrono::duration<double>(t2 - t1).count();
    }
    // Runs once after the timing loop, so the comparison adds nothing to either total.
    for (const Ray& r : f.rays) {
        engine::RaycastHit a, b;
        bool ha = engine::Physics::Raycast(r.origin, r.dir, a, kRange);
        bool hb = w->RaycastEveryCollider(r.origin, r.dir, kRange,
                                          engine::LayerMask::kDefaultRaycastLayers, &b);
        // Two misses count as agreement, and so do two hits on the same collider; hit points and
        // distances are not compared. The colliders are looked at only when both rays hit.
        bool differ = ha != hb || (ha && a.collider != b.collider);
        disagree += differ;
    }
    // Totals of 8 ms for every collider and 2 ms for the broad phase would give 4.
    state.counters["speedup"] = broad > 0 ? brute / broad : 0;
    state.counters["disagree"] = static_cast<double>(disagree);
}
BENCHMARK(BM_BroadPhaseSpeedup)->Unit(benchmark::kMillisecond);

}  // namespace
