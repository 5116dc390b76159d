// Creating and destroying objects that carry a collider, as a match does
// with zombies, pick-ups and effects. N objects on a grid close enough that
// neighbours touch are made, placed by one frame, destroyed and gone after
// the next; the cost per object should not grow with N.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace {

engine::EngineConfig BenchConfig() {
    engine::EngineConfig c;
    c.dataDir = ".";
    return c;
}

void BM_CreateAndDestroyWithCollider(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<engine::GameObject*> made;
    made.reserve(static_cast<size_t>(count));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            auto* go = engine::GameObject::Create("Crate");
            go->transform()->SetPosition(
                {0.9f * static_cast<float>(i % side), 0.5f, 0.9f * static_cast<float>(i / side)});
            go->AddComponent<engine::BoxCollider>();
            made.push_back(go);
        }
        eng.Step();
        for (auto* go : made) engine::Destroy(go);
        made.clear();
        eng.Step();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAndDestroyWithCollider)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
