// Cost of one frame of the game's real match: one client in "PlayScene" on
// the field map, its player spawned and playing (the map, the characters,
// the aim line, the whole in-match interface, the relay link). Headless,
// then drawn in a window. The windowed figure counts the CPU of the whole
// process, since the software rasteriser draws on threads of its own.
// Without a display only the headless frame runs; the windowed one is
// reported as skipped (scripts/run-benchmarks runs this on a virtual
// display).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/render/window/game_window.h"
#include "tests/platform/render/match_view.h"

namespace {

// Into the match and playing; false with the reason given to the state.
bool Play(rendertest::MatchView& view, benchmark::State& state) {
    if (!view.Enter()) {
        state.SkipWithError("the client did not reach the match");
        return false;
    }
    view.AnswerPrompt();
    if (!view.UntilPlaying()) {
        state.SkipWithError("the player did not start playing");
        return false;
    }
    return true;
}

void BM_MatchFrameHeadless(benchmark::State& state) {
    engine::Log::SetDebugEnabled(false);
    rendertest::MatchView view(nullptr, {});
    if (!Play(view, state)) return;
    for (auto _ : state) view.Step();
}

void BM_MatchFrameWindowed(benchmark::State& state) {
    engine::Log::SetDebugEnabled(false);
    std::string error;
    auto device = engine::render::LoadDeviceModule(&error);
    if (!device) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    engine::render::GameWindowOptions options;
    options.window.vsync = false;
    options.frameCap = 0;
    options.sound = false;
    rendertest::MatchView view(std::move(device), options);
    if (!view.window()) {
        state.SkipWithError(("no window: " + view.windowError()).c_str());
        return;
    }
    if (!Play(view, state)) return;
    const int64_t before = view.window()->framesDrawn();
    for (auto _ : state) view.Step();
    state.counters["frames drawn"] = static_cast<double>(view.window()->framesDrawn() - before);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_MatchFrameHeadless", BM_MatchFrameHeadless)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        benchmark::RegisterBenchmark("BM_MatchFrameWindowed", BM_MatchFrameWindowed)
            ->MeasureProcessCPUTime()
            ->UseRealTime();
    else
        std::fprintf(stderr,
                     "BM_MatchFrameWindowed skipped: no display (run it on a virtual one with "
                     "scripts/with-virtual-display)\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
