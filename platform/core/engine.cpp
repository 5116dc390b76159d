#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/static_reset.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), resources_(config_.dataDir) {
    if (g_engine) {
        Log::Error("a second engine was started while one runs");
        std::abort();
    }
    g_engine = this;
    if (!config_.wallClock) config_.wallClock = std::make_shared<SystemWallClock>();
    if (!config_.frameClock) config_.frameClock = std::make_shared<SteadyFrameClock>();
    lastClock_ = config_.frameClock->NowSeconds();
    world_ = std::make_unique<World>();
}

Engine::~Engine() {
    world_.reset();
    StaticReset::RunAll();
    g_engine = nullptr;
}

Engine& Engine::Current() {
    if (!g_engine) {
        Log::Error("no engine is running");
        std::abort();
    }
    return *g_engine;
}

Engine* Engine::CurrentOrNull() {
    return g_engine;
}

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHook_, phase, std::move(hook)});
    return nextHook_++;
}

void Engine::RemoveHook(HookId id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
    // A hook may add or remove hooks; work on a snapshot of ids.
    std::vector<HookId> ids;
    for (auto& h : hooks_)
        if (h.phase == phase) ids.push_back(h.id);
    for (HookId id : ids) {
        auto it =
            std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
        if (it != hooks_.end()) {
            auto fn = it->fn;
            fn();
        }
    }
}

void Engine::AdvanceTime() {
    double unscaled;
    if (config_.fixedStep > 0.0) {
        unscaled = config_.fixedStep;
    } else {
        double now = config_.frameClock->NowSeconds();
        unscaled = std::clamp(now - lastClock_, 0.0, static_cast<double>(time_.maximumDeltaTime));
        lastClock_ = now;
    }
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    time_.deltaTime = static_cast<float>(unscaled * time_.timeScale);
    time_.unscaledTime += unscaled;
    time_.realtime += unscaled;
    time_.time += unscaled * time_.timeScale;
}

void Engine::Step() {
    AdvanceTime();
    RunHooks(FramePhase::Input);
    queue_.Drain();
    RunHooks(FramePhase::Physics);
    world_->RunStartAndUpdate();
    world_->sequences().ResumeDue(time_.frameCount, time_.time, time_.realtime);
    RunHooks(FramePhase::Animation);
    world_->RunLateUpdate();
    RunHooks(FramePhase::Render);
    world_->sequences().ResumeEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    world_->ProcessDestroys(time_.time);
    scenes_.Process();
}

int64_t Engine::Run(int64_t maxFrames) {
    int64_t n = 0;
    while (n < maxFrames && !quitRequested_) {
        Step();
        ++n;
    }
    return n;
}

bool Engine::RunUntil(const std::function<bool()>& cond, int64_t maxFrames) {
    for (int64_t n = 0; n < maxFrames; ++n) {
        Step();
        if (cond()) return true;
    }
    return false;
}

}  // namespace engine
