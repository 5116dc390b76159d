// Cost of one frame of the field scene (map, units, aim line, overlay
// button): headless, then drawn in a window. The windowed figure counts
// the CPU of the whole process, since the software rasteriser draws on
// threads of its own. Without a display only the headless frame runs; the
// windowed one is reported as skipped (scripts/run-benchmarks runs this on a
// virtual display).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/window/game_window.h"
#include "tests/platform/render/field_scene.h"

namespace {

engine::EngineConfig BenchConfig() {
    engine::EngineConfig c;
    c.fixedStep = 1.0 / 60.0;
    c.dataDir = ASHFALLOW_SHIPPED_DATA_DIR;
    return c;
}

void BM_FieldFrameHeadless(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    rendertest::FieldScene scene;
    if (!rendertest::BuildFieldScene(scene)) {
        state.SkipWithError("the field map did not load");
        return;
    }
    eng.Step();
    for (auto _ : state) eng.Step();
}

void BM_FieldFrameWindowed(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    std::string error;
    auto device = engine::render::LoadDeviceModule(&error);
    engine::render::GameWindowOptions options;
    options.window.vsync = false;
    options.frameCap = 0;
    options.sound = false;
    auto window =
        device ? engine::render::GameWindow::Open(std::move(device), options, &error) : nullptr;
    rendertest::FieldScene scene;
    if (!window || !rendertest::BuildFieldScene(scene)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    eng.Step();
    for (auto _ : state) eng.Step();
    state.counters["frames drawn"] = static_cast<double>(window->framesDrawn());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_FieldFrameHeadless", BM_FieldFrameHeadless);
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        benchmark::RegisterBenchmark("BM_FieldFrameWindowed", BM_FieldFrameWindowed)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    else
        std::fprintf(stderr,
                     "BM_FieldFrameWindowed skipped: no display (run it on a virtual one with "
                     "scripts/with-virtual-display)\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
