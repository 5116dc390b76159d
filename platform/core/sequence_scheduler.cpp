/*
 * Owns the tasks of started sequences and drives them. Start runs a sequence to its first wait;
 * ResumeDue and ResumeEndOfFrame go on with those whose wait is over, and Resume passes ended or
 * stopped tasks to Finish. Finish frees the coroutine frames and marks the task done, while Prune,
 * after each pass, takes it out of the list and both indexes. That split lets a sequence start or
 * stop others while a pass is looping.
 */
#include "platform/core/sequence_scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/time.h"

namespace engine {
namespace {
// Game time is summed in doubles; this absorbs the rounding of that sum so a
// wait of exactly N steps ends on the Nth step.
constexpr double kTimeSlack = 1e-7;
}  // namespace

SequenceScheduler::~SequenceScheduler() {
    for (auto& t : tasks_) {
        t->owner = nullptr;  // owners may already be gone at shutdown
        Finish(*t);
    }
}

SequenceHandle SequenceScheduler::Start(Behaviour& owner, Sequence sequence) {
    Sequence::Handle root = sequence.Release();
    if (!root) return {};
    auto task = std::make_unique<SequenceTask>();
    task->id = nextId_++;
    task->owner = &owner;
    task->ownerRef = &owner;
    task->stack.push_back(root);
    root.promise().task = task.get();
    // The task lives on the heap, so this reference and the pointers in the indexes hold when
    // tasks_ grows.
    SequenceTask& t = *task;
    byId_.emplace(t.id, &t);
    byOwner_[&owner].push_back(&t);
    tasks_.push_back(std::move(task));
    ++owner.runningSequences_;
    // Comes after the task is indexed and counted, so code in the first stretch can already stop
    // its owner's sequences. If the sequence ends at once, the returned handle simply reads as not
    // running.
    Resume(t);
    return SequenceHandle{t.id};
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    auto it = byId_.find(handle.id);
    if (it == byId_.end()) return;
    SequenceTask& t = *it->second;
    if (t.done) return;
    // A running task's frames are still executing and must not be destroyed here; the flag makes
    // Resume finish it at its next suspension.
    if (t.running)
        t.stopRequested = true;
    else
        Finish(t);
}

void SequenceScheduler::StopAll(const Behaviour& owner) {
    // The owner's own count spares the map lookup when nothing is running.
    if (owner.runningSequences_ == 0) return;
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    // Finishing only marks tasks done; the list changes only in Prune.
    for (SequenceTask* t : it->second)
        if (t->owner == &owner && !t->done) {
            if (t->running)
                t->stopRequested = true;
            else
                Finish(*t);
        }
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    auto it = byId_.find(handle.id);
    return it != byId_.end() && !it->second->done;
}

size_t SequenceScheduler::CountFor(const Behaviour& owner) const {
    return owner.runningSequences_;
}

size_t SequenceScheduler::Count() const {
    // Finished tasks stay in the list until Prune, so its size would count too many.
    return static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->done; }));
}

void SequenceScheduler::OnSuspend(SequenceTask& task, std::coroutine_handle<>) {
    task.suspendedFrame = Time::frameCount();
    task.endOfFramePass = endOfFramePass_;
}

bool SequenceScheduler::IsReady(const SequenceTask& t, int64_t frame, double gameTime,
                                double realTime) const {
    // A wait begun in frame 7 is first checked in frame 8, so even a zero-second wait in a loop
    // advances once per frame.
    if (t.suspendedFrame >= frame) return false;
    switch (t.wait.kind) {
        case WaitCondition::Kind::GameTime:
            return gameTime + kTimeSlack >= t.wait.until;
        case WaitCondition::Kind::RealTime:
            return realTime + kTimeSlack >= t.wait.until;
        case WaitCondition::Kind::NextFrame:
            return true;
        case WaitCondition::Kind::Predicate:
            return t.wait.predicate && t.wait.predicate();
        case WaitCondition::Kind::Task:
            return !IsRunning(SequenceHandle{t.wait.task});
        // ResumeEndOfFrame handles end-of-frame waits by itself.
        case WaitCondition::Kind::EndOfFrame:
        case WaitCondition::Kind::None:
            return false;
    }
    return false;
}

void SequenceScheduler::ResumeDue(int64_t frame, double gameTime, double realTime) {
    // Tasks started during this pass already ran to their first wait.
    size_t count = tasks_.size();
    // Goes by index because a resumed sequence may start others and make tasks_ reallocate.
    for (size_t i = 0; i < count; ++i) {
        SequenceTask& t = *tasks_[i];
        if (t.done || t.running) continue;
        if (IsReady(t, frame, gameTime, realTime)) Resume(t);
    }
    Prune();
}

void SequenceScheduler::ResumeEndOfFrame() {
    uint64_t pass = ++endOfFramePass_;
    size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceTask& t = *tasks_[i];
        if (t.done || t.running) continue;
        // A task that starts waiting during pass 5 records 5 and is left for pass 6; one that
        // waited before it holds 4 or less and resumes now.
        if (t.wait.kind == WaitCondition::Kind::EndOfFrame && t.endOfFramePass < pass) Resume(t);
    }
    Prune();
}

void SequenceScheduler::Resume(SequenceTask& t) {
    // Cleared before resuming, because the next wait is written into it while resume() runs.
    t.wait = {};
    t.running = true;
    // The top of the stack is the innermost sequence. The call returns when the chain reaches a
    // wait or the root ends.
    t.stack.back().resume();
    t.running = false;
    if (t.done || t.stopRequested) Finish(t);
}

void SequenceScheduler::Finish(SequenceTask& t) {
    // Innermost first, so each frame's locals go before its parent's.
    while (!t.stack.empty()) {
        Sequence::Handle h = t.stack.back();
        // Popped first, since destroying locals may call Stop and lead back into Finish for this
        // task.
        t.stack.pop_back();
        h.destroy();
    }
    // Keeps the owner's count from dropping twice if Finish runs again for the same task.
    if (!t.finished) {
        t.finished = true;
        if (t.owner) --t.owner->runningSequences_;
    }
    t.done = true;
    t.wait = {};
    dirty_ = true;
}

void SequenceScheduler::Prune() {
    if (!dirty_) return;
    std::erase_if(tasks_, [this](auto& t) {
        if (!t->done || t->running) return false;
        byId_.erase(t->id);
        // The owner serves only as a lookup key here and is not dereferenced.
        if (auto it = byOwner_.find(t->owner); it != byOwner_.end()) {
            std::erase(it->second, t.get());
            if (it->second.empty()) byOwner_.erase(it);
        }
        return true;
    });
    dirty_ = false;
}

}  // namespace engine
