// Cost of the frame over many objects, and of building objects from a
// template: the base later performance work measures against.

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/sequence.h"

namespace {

struct Spinner : engine::Behaviour {
    float angle = 0.0f;
    void Update() override { angle += engine::Time::deltaTime(); }
};

engine::EngineConfig BenchConfig() {
    engine::EngineConfig c;
    c.fixedStep = 1.0 / 60.0;
    c.dataDir = ".";
    return c;
}

// One frame over N objects with M behaviours each.
void BM_Frame(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    const int objects = static_cast<int>(state.range(0));
    const int perObject = static_cast<int>(state.range(1));
    for (int i = 0; i < objects; ++i) {
        auto* go = engine::GameObject::Create("o");
        for (int k = 0; k < perObject; ++k) go->AddComponent<Spinner>();
    }
    eng.Step();
    for (auto _ : state) eng.Step();
    state.SetItemsProcessed(state.iterations() * objects * perObject);
}
BENCHMARK(BM_Frame)->Args({100, 4})->Args({1000, 4})->Args({1000, 16})->Args({10000, 2});

// Sequences waiting one frame each, resumed every frame.
void BM_FrameWithSequences(benchmark::State& state) {
    struct Looper : engine::Behaviour {
        engine::Sequence Loop() {
            for (;;) co_await engine::NextFrame();
        }
    };
    engine::Engine eng(BenchConfig());
    for (int i = 0; i < state.range(0); ++i) {
        auto* l = engine::GameObject::Create("s")->AddComponent<Looper>();
        l->StartSequence(l->Loop());
    }
    for (auto _ : state) eng.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithSequences)->Arg(100)->Arg(1000);

// A chain of sequences, each awaiting the handle of the next; the last one
// waits a frame at a time for ever. The frame's cost should grow linearly
// with the length of the chain.
void BM_SequencesAwaitingEachOther(benchmark::State& state) {
    struct Chain : engine::Behaviour {
        engine::Sequence Tail() {
            for (;;) co_await engine::NextFrame();
        }
        engine::Sequence Await(engine::SequenceHandle next) { co_await next; }
    };
    engine::Engine eng(BenchConfig());
    auto* chain = engine::GameObject::Create("chain")->AddComponent<Chain>();
    engine::SequenceHandle next = chain->StartSequence(chain->Tail());
    for (int i = 1; i < state.range(0); ++i) next = chain->StartSequence(chain->Await(next));
    for (auto _ : state) eng.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SequencesAwaitingEachOther)->Arg(100)->Arg(1000)->Arg(5000);

// Instantiate and destroy a template of a root with C children.
void BM_InstantiateTemplate(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    const int children = static_cast<int>(state.range(0));
    auto* tmpl =
        engine::Resources::RegisterTemplate("Prefab/Bench", [children](engine::GameObject& root) {
            root.AddComponent<Spinner>();
            for (int i = 0; i < children; ++i)
                engine::GameObject::Create("child", root.transform())->AddComponent<Spinner>();
        });
    for (auto _ : state) {
        engine::GameObject* go = engine::Instantiate(tmpl);
        benchmark::DoNotOptimize(go);
        engine::DestroyImmediate(go);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTemplate)->Arg(0)->Arg(10)->Arg(50);

}  // namespace
