#pragma once
// Keeps every running sequence and resumes each when its wait is over. The
// frame calls ResumeDue after Update and ResumeEndOfFrame at the end.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace engine {

class Behaviour;

class SequenceTask {
public:
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    Ref<Behaviour> ownerRef;
    // Innermost last; stack[0] is the sequence that was started.
    std::vector<Sequence::Handle> stack;
    WaitCondition wait;
    int64_t suspendedFrame = 0;
    uint64_t endOfFramePass = 0;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
    bool finished = false;  // frames freed, owner's count updated
};

class SequenceScheduler {
public:
    ~SequenceScheduler();

    SequenceHandle Start(Behaviour& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAll(const Behaviour& owner);
    bool IsRunning(SequenceHandle handle) const;
    size_t CountFor(const Behaviour& owner) const;
    size_t Count() const;

    // After Update: sequences waiting on time, frames, predicates or other
    // sequences whose wait began in an earlier frame and is now over.
    void ResumeDue(int64_t frame, double gameTime, double realTime);
    // End of frame: sequences that began waiting for it before this pass.
    void ResumeEndOfFrame();

    // Called by the awaitables.
    void OnSuspend(SequenceTask& task, std::coroutine_handle<> current);
    uint64_t endOfFramePass() const { return endOfFramePass_; }

private:
    void Resume(SequenceTask& task);
    void Finish(SequenceTask& task);
    void Prune();
    bool IsReady(const SequenceTask& t, int64_t frame, double gameTime, double realTime) const;

    std::vector<std::unique_ptr<SequenceTask>> tasks_;
    // Every task in tasks_ by handle id and by owner, so awaiting a handle,
    // stopping one and stopping an owner's sequences look nothing else up.
    std::unordered_map<uint64_t, SequenceTask*> byId_;
    std::unordered_map<const Behaviour*, std::vector<SequenceTask*>> byOwner_;
    uint64_t nextId_ = 1;
    uint64_t endOfFramePass_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
