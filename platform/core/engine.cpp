/*
 * Runs a game client frame by frame and tracks which engine is current on each thread. Step moves
 * time forward first, then passes control through hooks, queue, world, sequences and scene loader
 * in a fixed order. Run and RunUntil only repeat Step, inside one EngineScope.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {
namespace {
// Per thread: worker threads never have one.
thread_local Engine* t_current = nullptr;
}  // namespace

EngineScope::EngineScope(Engine& engine) : previous_(t_current) {
    t_current = &engine;
}

EngineScope::~EngineScope() {
    t_current = previous_;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), resources_(config_.dataDir) {
    // The newest engine is current from here on.
    t_current = this;
    if (!config_.wallClock) config_.wallClock = std::make_shared<SystemWallClock>();
    if (!config_.frameClock) config_.frameClock = std::make_shared<SteadyFrameClock>();
    // Baseline for the first real-clock frame, which would otherwise measure its length from zero.
    lastClock_ = config_.frameClock->NowSeconds();
    world_ = new World();
}

Engine::~Engine() {
    Engine* before = t_current;
    t_current = this;
    // Objects go first (with their OnDestroy calls), then the per-engine
    // state they may have used.
    delete world_;
    world_ = nullptr;
    states_.Clear();
    // If another engine was current, it becomes current again; the pointer is nulled only when it
    // named this one.
    t_current = before == this ? nullptr : before;
}

Engine& Engine::Current() {
    if (!t_current) {
        Log::Error("no engine is running");
        std::abort();
    }
    return *t_current;
}

Engine* Engine::CurrentOrNull() {
    return t_current;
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
    // Each id is looked up again, so a hook removed earlier in this phase is skipped, and one
    // added now waits for the phase's next run.
    for (HookId id : ids) {
        auto it =
            std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
        if (it != hooks_.end()) {
            // Called through a copy: a hook that removes itself, or adds one and makes the vector
            // reallocate, would otherwise destroy the function while it runs.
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
        // With a maximum of 0.25, a 2 s stall counts as 0.25; the rest is dropped, because
        // lastClock_ still moves to now.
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
    EngineScope scope(*this);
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
    EngineScope scope(*this);
    int64_t n = 0;
    // Tested between frames, so a quit requested inside Step lets that frame finish.
    while (n < maxFrames && !quitRequested_) {
        Step();
        ++n;
    }
    return n;
}

bool Engine::RunUntil(const std::function<bool()>& cond, int64_t maxFrames) {
    EngineScope scope(*this);
    for (int64_t n = 0; n < maxFrames; ++n) {
        Step();
        if (cond()) return true;
    }
    return false;
}

}  // namespace engine
