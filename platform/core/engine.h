#pragma once
// The engine: one per running game client. It owns the world of objects,
// frame time, randomness, device facts, the resource store, the scene
// loader, the main-thread queue and the per-engine state of every system
// and manager, and runs the frame:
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
//
// Several engines may live side by side in one process (tests run several
// game clients at once). Exactly one is current on a thread at a time: the
// static entry points (Time, Random, GameObject::Find, every manager's
// static members ...) act on it. An engine is current while it is made,
// stays current after (the newest engine wins), runs Step/Run/RunUntil and
// its own destruction inside its scope, and EngineScope makes one current
// for a block. Worker threads have no current engine; background work
// captures the engine's main-thread queue when it starts.
//
// State<T>() is the engine's own instance of T, made on first use (from the
// engine when T takes an Engine&), and destroyed after the world, newest
// first. Systems that would otherwise be process-wide singletons live
// there; EngineLocal (engine_local.h) gives a class's static members the
// same home.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/core/device.h"
#include "platform/core/engine_state.h"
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

    // The current engine of this thread; Current() aborts without one.
    static Engine& Current();
    static Engine* CurrentOrNull();

    // This engine's instance of T, made on first use.
    template <typename T>
    T& State() {
        const size_t slot = StateSlot<T>();
        if (void* existing = states_.Find(slot)) return *static_cast<T*>(existing);
        if constexpr (std::is_constructible_v<T, Engine&>)
            return states_.Emplace<T>(slot, *this);
        else
            return states_.Emplace<T>(slot);
    }
    // This engine's instance of T if one was made, else null.
    template <typename T>
    T* FindState() {
        return static_cast<T*>(states_.Find(StateSlot<T>()));
    }
    // The per-engine store itself (EngineLocal keeps its values there).
    detail::StateStore& states() { return states_; }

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
    // Null only before the world is made and after it is gone.
    World* worldOrNull() { return world_; }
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
    template <typename T>
    static size_t StateSlot() {
        static const size_t slot = detail::NewStateSlot();
        return slot;
    }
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
    detail::StateStore states_;
    // Owned; deleted first in the destructor, while the rest stands, and
    // still reachable through world() while its objects get their OnDestroy.
    World* world_ = nullptr;
};

// Makes an engine current for a block; the previous one is current again
// when the block ends. Scopes nest.
class EngineScope {
public:
    explicit EngineScope(Engine& engine);
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

private:
    Engine* previous_;
};

}  // namespace engine
