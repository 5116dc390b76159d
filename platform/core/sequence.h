#pragma once
// Timed sequences: member coroutines returning engine::Sequence, started with
// Behaviour::StartSequence. A sequence runs at once up to its first wait and
// then resumes from the frame loop:
//
//   co_await WaitSeconds(t);      game time (scaled), checked after Update
//   co_await WaitRealSeconds(t);  unscaled real time
//   co_await NextFrame();         after Update of the next frame
//   co_await EndOfFrame();        at the end of this frame, after LateUpdate
//   co_await WaitUntil(pred);     after Update of the first later frame where
//   co_await WaitWhile(pred);     pred holds (is false)
//   co_await OtherSequence();     runs it nested; resumes when it finishes
//   co_await handle;              waits for a separately started sequence
//
// Every wait suspends at least until the next check, so a loop that waits
// cannot spin inside one frame. Deactivating or destroying the owner stops
// the sequence at its current wait; locals are destroyed normally.

#include <coroutine>
#include <functional>

#include "platform/core/component.h"

namespace engine {

class SequenceTask;

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        SequenceTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a sequence runs it nested inside the awaiting one.
    bool await_ready() const noexcept { return !handle_; }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

// What a suspended sequence waits for.
struct WaitCondition {
    enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, Predicate, Task };
    Kind kind = Kind::None;
    double until = 0.0;
    std::function<bool()> predicate;  // true = ready
    uint64_t task = 0;
};

// Common shape of the awaitables: record the condition, then suspend.
struct WaitAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

WaitAwaiter WaitSeconds(float seconds);
WaitAwaiter WaitRealSeconds(float seconds);
WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitWhile(std::function<bool()> predicate);

// Waiting for a sequence that was started separately.
WaitAwaiter operator co_await(SequenceHandle handle);

}  // namespace engine
