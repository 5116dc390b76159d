// One crowd step on the field map with 40 zombies and 3 bots walking
// between spawn points (target: at most 0.1 ms per frame).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/nav/map/map_builder.h"
#include "platform/nav/map/map_loader.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_system.h"

namespace {

// Times the navigation step alone for a crowd on the loaded field map. Setup scatters agents over
// the unhidden markers and gives each a random destination. The timed loop then calls only
// NavSystem::Update, so no whole engine frame is measured. The fixed seed makes runs of one build
// start from the same layout.
void BM_CrowdStep(benchmark::State& state) {
    engine::EngineConfig cfg;
    cfg.dataDir = std::string(ASHFALLOW_SOURCE_DIR) + "/data";
    engine::Engine eng(cfg);
    auto map = engine::MapLoader::Load("field");
    engine::MapInstance inst;
    if (!map || !engine::MapBuilder::Build(*map.map, inst)) std::abort();
    std::vector<glm::vec3> points;
    for (const auto& p : map.map->markers)
        if (!p.hide) points.push_back(p.position);

    const int count = static_cast<int>(state.range(0));
    std::mt19937 rng(3);
    std::uniform_int_distribution<size_t> pick(0, points.size() - 1);
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        auto* go = engine::GameObject::Create("Zombie");
        // The x offset cycles through -2 to 2, so agents that draw the same marker mostly start
        // apart: i = 7 gives 7 % 5 - 2 = 0.
        go->transform()->SetPosition(points[pick(rng)] +
                                     glm::vec3(static_cast<float>(i % 5) - 2.0f, 0, 0));
        auto* a = go->AddComponent<engine::NavMeshAgent>();
        // The first three agents are the faster bots, so Arg(43) means 3 bots and 40 zombies.
        a->SetSpeed(i < 3 ? 4.5f : 3.0f);
        a->SetDestination(points[pick(rng)]);
        agents.push_back(a);
    }
    engine::NavSystem* nav = engine::NavSystem::Get();
    for (int i = 0; i < 60; ++i) nav->Update(1.0f / 60.0f);  // paths planned, crowd moving

    int frame = 0;
    for (auto _ : state) {
        nav->Update(1.0f / 60.0f);
        // Twice per simulated second, agents without a path get a new destination, which keeps the
        // crowd from coming to rest. The clock is paused so that these calls are not counted.
        if (++frame % 30 == 0) {
            state.PauseTiming();
            for (auto* a : agents)
                if (!a->hasPath()) a->SetDestination(points[pick(rng)]);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_CrowdStep)->Arg(43)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
