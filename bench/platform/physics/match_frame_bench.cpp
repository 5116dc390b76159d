// The stand-in match frame on the field map: characters that each make one
// controller move and two rays per frame (a shot at chest height and a
// ground check), and zombies that walk between spawn points as navigation
// agents carrying capsule colliders. Whole engine frames are measured.
//
//   BM_MatchFrame/50/50/R          the match-sized frame; R = 1 the old way
//                                  (every moving collider brought to its
//                                  transform before each query, controller
//                                  capsules swept through Bullet), R = 0 the
//                                  new (only what moved follows, exact sweeps)
//   BM_MatchFrameSpeedup           both ways in turns on one scene;
//                                  "old_over_new" is the ratio
//   BM_CharacterCost/N/R           what one character adds to a frame, from
//                                  frames with the characters busy and idle
//                                  timed side by side

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/nav/map/map_builder.h"
#include "platform/nav/map/map_loader.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace {

using engine::GameObject;

constexpr float kShotRange = 30.0f;

// A player or bot stand-in: walks with a slowly turning heading, shoots a
// ray ahead and checks the ground below.
struct Walker : engine::Behaviour {
    engine::CharacterController* cc = nullptr;
    float heading = 0.0f;
    float turnRate = 0.5f;
    size_t hits = 0;

    void Update() override {
        float dt = engine::Time::deltaTime();
        heading += turnRate * dt;
        glm::vec3 forward(std::sin(heading), 0.0f, std::cos(heading));
        cc->SimpleMove(forward * 4.0f);
        glm::vec3 at = transform()->position();
        engine::RaycastHit hit;
        hits += engine::Physics::Raycast(at + glm::vec3(0, 1.4f, 0), forward, hit, kShotRange);
        hits += engine::Physics::Raycast(at + glm::vec3(0, 0.5f, 0), {0, -1, 0}, hit, 2.0f,
                                         engine::LayerMask::GetMask({"Default", "Ground"}));
    }
};

// A zombie stand-in: heads for another spawn point whenever it has arrived.
struct Wanderer : engine::Behaviour {
    engine::NavMeshAgent* agent = nullptr;
    const std::vector<glm::vec3>* points = nullptr;
    std::mt19937* rng = nullptr;

    void Update() override {
        if (agent->hasPath()) return;
        std::uniform_int_distribution<size_t> pick(0, points->size() - 1);
        agent->SetDestination((*points)[pick(*rng)]);
    }
};

struct MatchScene {
    engine::Engine eng{Config()};
    std::vector<glm::vec3> points;
    std::vector<Walker*> walkers;
    std::mt19937 rng{11};

    static engine::EngineConfig Config() {
        engine::EngineConfig c;
        c.dataDir = std::string(ASHFALLOW_SOURCE_DIR) + "/data";
        return c;
    }

    MatchScene(int characters, int zombies) {
        auto map = engine::MapLoader::Load("field");
        engine::MapInstance inst;
        if (!map || !engine::MapBuilder::Build(*map.map, inst)) std::abort();
        for (const auto& m : map.map->markers)
            if (m.element == "SpawnPoint" && !m.hide) points.push_back(m.position);
        // Characters start around the spawn points no more crowded than 50
        // of them would be.
        float around = 2.0f * std::sqrt(std::max(1.0f, static_cast<float>(characters) / 50.0f));
        std::uniform_real_distribution<float> spread(-2.0f, 2.0f), place(-around, around),
            turn(0.0f, 6.2831853f), rate(-0.6f, 0.6f);
        for (int i = 0; i < characters; ++i) {
            auto* go = GameObject::Create("Player");
            go->SetLayer(engine::LayerMask::kUnit);
            glm::vec3 p = points[static_cast<size_t>(i) % points.size()];
            go->transform()->SetPosition(p + glm::vec3(place(rng), 0.0f, place(rng)));
            auto* cc = go->AddComponent<engine::CharacterController>();
            cc->SetRadius(0.4f);
            cc->SetHeight(1.8f);
            cc->SetCenter({0, 0.9f, 0});
            auto* w = go->AddComponent<Walker>();
            w->cc = cc;
            w->heading = turn(rng);
            w->turnRate = rate(rng);
            walkers.push_back(w);
        }
        for (int i = 0; i < zombies; ++i) {
            auto* go = GameObject::Create("Zombie");
            go->SetLayer(engine::LayerMask::kUnit);
            glm::vec3 p = points[static_cast<size_t>(i * 7 + 3) % points.size()];
            go->transform()->SetPosition(p + glm::vec3(spread(rng), 0.0f, spread(rng)));
            auto* body = go->AddComponent<engine::CapsuleCollider>();
            body->SetCenter({0, 0.9f, 0});
            body->SetHeight(1.8f);
            body->SetRadius(0.4f);
            auto* agent = go->AddComponent<engine::NavMeshAgent>();
            agent->SetSpeed(3.0f);
            auto* w = go->AddComponent<Wanderer>();
            w->agent = agent;
            w->points = &points;
            w->rng = &rng;
        }
        for (int i = 0; i < 60; ++i) eng.Step();  // everyone moving
    }

    void SetWalkersBusy(bool busy) {
        for (Walker* w : walkers) w->SetEnabled(busy);
    }
};

// The old way: every moving collider brought to its transform before each
// query, and controller capsules swept through Bullet.
void OldWay(bool on) {
    engine::PhysicsWorld* w = engine::PhysicsWorld::Get();
    w->SetResyncAllBeforeQueries(on);
    w->SetBulletControllerSweeps(on);
}

void BM_MatchFrame(benchmark::State& state) {
    MatchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    OldWay(state.range(2) != 0);
    for (auto _ : state) scene.eng.Step();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_MatchFrame)->Args({50, 50, 0})->Args({50, 50, 1})->Unit(benchmark::kMicrosecond);

// The 50-character frame, the old way and the new way in alternating
// blocks of frames on the same scene.
void BM_MatchFrameSpeedup(benchmark::State& state) {
    MatchScene scene(50, 50);
    using Clock = std::chrono::steady_clock;
    constexpr int kBlock = 10;
    double oldWay = 0.0, newWay = 0.0;
    for (auto _ : state) {
        OldWay(true);
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) scene.eng.Step();
        auto t1 = Clock::now();
        OldWay(false);
        auto t2 = Clock::now();
        for (int i = 0; i < kBlock; ++i) scene.eng.Step();
        auto t3 = Clock::now();
        oldWay += std::chrono::duration<double, std::micro>(t1 - t0).count();
        newWay += std::chrono::duration<double, std::micro>(t3 - t2).count();
    }
    double frames = static_cast<double>(state.iterations()) * kBlock;
    state.counters["old_frame_us"] = oldWay / frames;
    state.counters["new_frame_us"] = newWay / frames;
    state.counters["old_over_new"] = newWay > 0.0 ? oldWay / newWay : 0.0;
}
BENCHMARK(BM_MatchFrameSpeedup)->Unit(benchmark::kMillisecond);

// Frames with the characters busy and idle alternate in blocks, so the
// difference is what the characters' moves and rays cost, per character.
void BM_CharacterCost(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    MatchScene scene(characters, 50);
    OldWay(state.range(1) != 0);
    using Clock = std::chrono::steady_clock;
    constexpr int kBlock = 10;
    double busy = 0.0, idle = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        scene.SetWalkersBusy(true);
        auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) scene.eng.Step();
        auto t1 = Clock::now();
        scene.SetWalkersBusy(false);
        auto t2 = Clock::now();
        for (int i = 0; i < kBlock; ++i) scene.eng.Step();
        auto t3 = Clock::now();
        busy += std::chrono::duration<double, std::micro>(t1 - t0).count();
        idle += std::chrono::duration<double, std::micro>(t3 - t2).count();
        frames += kBlock;
    }
    double perFrame = frames > 0 ? busy / static_cast<double>(frames) : 0.0;
    double idleFrame = frames > 0 ? idle / static_cast<double>(frames) : 0.0;
    state.counters["frame_us"] = perFrame;
    state.counters["us_per_character"] = (perFrame - idleFrame) / characters;
}
BENCHMARK(BM_CharacterCost)
    ->ArgsProduct({{10, 50, 100, 200}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
