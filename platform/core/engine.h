#pragma once
// The engine: one per process (tests make a fresh one per case). It owns the
// world of objects, frame time, randomness, device facts, the resource store,
// the scene loader and the main-thread queue, and runs the frame:
//
//   1. Input hooks (input, relay client), then the main-thread queue
//   2. Physics hooks (colliders follow transforms, controllers, triggers)
//   3. Start for behaviours that have not started, then Update
//   4. Sequences waiting on time, frames or conditions resume
//   5. Animation hooks (navigation agents, animators)
//   6. LateUpdate
//   7. Render hooks (every frame: late layout; drawing only when windowed)
//   8. Sequences waiting for the end of the frame, end-of-frame hooks,
//      deferred destroys, then a due scene change
//
// Layers above the core (physics, relay, UI ...) plug into the phases with
// AddHook rather than the core knowing them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/device.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {

struct EngineConfig {
    // Seconds per frame; 0 runs on the real clock.
    double fixedStep = 1.0 / 60.0;
    uint64_t seed = 0;
    DeviceFacts device;
    std::filesystem::path dataDir = "data";
    std::shared_ptr<WallClock> wallClock;    // default: the system clock
    std::shared_ptr<FrameClock> frameClock;  // default: steady clock (real-clock runs)
};

enum class FramePhase { Input, Physics, Animation, Render, EndOfFrame };

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // One frame.
    void Step();
    // Frames until quit is asked or maxFrames ran; returns how many ran.
    int64_t Run(int64_t maxFrames);
    // Frames until cond holds (checked after each frame); false on the limit.
    bool RunUntil(const std::function<bool()>& cond, int64_t maxFrames);

    using HookId = int;
    HookId AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(HookId id);

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    World& world() { return *world_; }
    TimeState& timeState() { return time_; }
    RandomSource& randomSource() { return random_; }
    const DeviceFacts& device() const { return config_.device; }
    DeviceFacts& mutableDevice() { return config_.device; }
    ResourceStore& resources() { return resources_; }
    SceneLoader& scenes() { return scenes_; }
    MainThreadQueue& mainThreadQueue() { return queue_; }
    WallClock& wallClock() { return *config_.wallClock; }
    const EngineConfig& config() const { return config_; }

private:
    void AdvanceTime();
    void RunHooks(FramePhase phase);

    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
    };

    EngineConfig config_;
    TimeState time_;
    RandomSource random_;
    ResourceStore resources_;
    SceneLoader scenes_;
    MainThreadQueue queue_;
    std::vector<Hook> hooks_;
    HookId nextHook_ = 1;
    double lastClock_ = 0.0;
    bool quitRequested_ = false;
    // Last, so objects go (with their OnDestroy calls) while the rest stands.
    std::unique_ptr<World> world_;
};

}  // namespace engine
