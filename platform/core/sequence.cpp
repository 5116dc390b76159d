/*
 * The coroutine side of timed sequences: how they nest, end and record what they wait for.
 * Awaiting a Sequence puts its frame on the task's stack and jumps into it; when it ends, that
 * frame is popped and freed and its parent goes on. A wait moves its condition into the task and
 * gives control back to the caller of resume(), and the scheduler later resumes the top of the
 * stack.
 */
#include "platform/core/sequence.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/sequence_scheduler.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    SequenceTask* task = p.task;
    if (!p.continuation) {
        // The started sequence itself finished; the scheduler frees it.
        if (task) task->done = true;
        // Returns to the caller of resume(). The root frame stays on the stack until Finish
        // destroys it.
        return std::noop_coroutine();
    }
    // A nested sequence finished: free its frame and go back to its parent.
    std::coroutine_handle<> parent = p.continuation;
    // Popped before it is destroyed, so Finish cannot free the frame again. The promise dies with
    // the frame, which is why the parent was read out first.
    if (task && !task->stack.empty() && task->stack.back() == h) task->stack.pop_back();
    h.destroy();
    return parent;
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Errorf("sequence stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("sequence stopped by an exception");
    }
    // The exception does not reach the parent: after a nested failure the parent runs on to its
    // next wait, where Resume sees this flag and finishes the whole task.
    if (task) task->stopRequested = true;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) {
    // Takes the frame away from the awaited object, whose destructor then has nothing to destroy.
    Handle child = Release();
    SequenceTask* task = parent.promise().task;
    child.promise().task = task;
    child.promise().continuation = parent;
    if (task) task->stack.push_back(child);
    return child;
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    SequenceTask* task = h.promise().task;
    if (!task) return;
    task->wait = std::move(condition);
    World::Current().sequences().OnSuspend(*task, h);
}

namespace {
WaitAwaiter Make(WaitCondition::Kind kind, double until = 0.0) {
    WaitAwaiter a;
    a.condition.kind = kind;
    a.condition.until = until;
    return a;
}
}  // namespace

WaitAwaiter WaitSeconds(float seconds) {
    // The deadline is fixed when the awaiter is made, not when it is awaited: at game time 10.0,
    // WaitSeconds(2.5) is due at 12.5.
    return Make(WaitCondition::Kind::GameTime, Time::timeAsDouble() + seconds);
}
WaitAwaiter WaitRealSeconds(float seconds) {
    return Make(WaitCondition::Kind::RealTime, Time::realtimeSinceStartupAsDouble() + seconds);
}
WaitAwaiter NextFrame() {
    return Make(WaitCondition::Kind::NextFrame);
}
WaitAwaiter EndOfFrame() {
    return Make(WaitCondition::Kind::EndOfFrame);
}
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    WaitAwaiter a = Make(WaitCondition::Kind::Predicate);
    a.condition.predicate = std::move(predicate);
    return a;
}
WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}
WaitAwaiter operator co_await(SequenceHandle handle) {
    WaitAwaiter a = Make(WaitCondition::Kind::Task);
    // An id the scheduler no longer knows counts as finished, so such a wait ends at the next
    // frame's check.
    a.condition.task = handle.id;
    return a;
}

}  // namespace engine
