/*
 * Checks on which frame the engine's coroutine sequences resume and when they end. A Runner
 * component notes the frame count at each mark, and the tests step the harness by known numbers of
 * frames and compare the list with what they expect. Starting a sequence runs it at once up to its
 * first wait, so a mark made before any step reads frame 0. Later tests tie one sequence to the
 * end of another through its handle, then stop sequences or destroy their owner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;

// Records the frame at which each step of a sequence ran.
class Runner : public engine::Behaviour {
public:
    std::vector<int64_t> frames;
    void Mark() { frames.push_back(engine::Time::frameCount()); }

    engine::Sequence Seconds(float s) {
        Mark();
        co_await engine::WaitSeconds(s);
        Mark();
    }
    engine::Sequence RealSeconds(float s) {
        co_await engine::WaitRealSeconds(s);
        Mark();
    }
    // The coroutine keeps only the pointer, so the caller's flag must outlive the sequence.
    engine::Sequence Until(const bool* flag) {
        co_await engine::WaitUntil([flag] { return *flag; });
        Mark();
    }
    engine::Sequence EndOfFrameTwice() {
        co_await engine::EndOfFrame();
        Mark();
        co_await engine::EndOfFrame();
        Mark();
    }
    // Waits before it marks, so each nested run costs its parent one frame.
    engine::Sequence Inner() {
        co_await engine::NextFrame();
        Mark();
    }
    engine::Sequence Outer() {
        Mark();
        co_await Inner();
        co_await Inner();
        Mark();
    }
    engine::Sequence Forever() {
        for (;;) co_await engine::NextFrame();
    }
    engine::Sequence WaitFor(engine::SequenceHandle other) {
        co_await other;
        Mark();
    }
};

class Sequences : public ::testing::Test {
protected:
    // Members are built in declaration order, so the harness is up before r is created in it.
    testsupport::EngineHarness h;
    Runner* r = GameObject::Create("r")->AddComponent<Runner>();
};

TEST_F(Sequences, WaitSecondsEndsOnTheFrameThatReachesTheTime) {
    h.Step();  // frame 1, time 1/60
    r->StartSequence(r->Seconds(1.0f));
    EXPECT_EQ(r->frames, (std::vector<int64_t>{1}));  // ran at once up to the wait
    // The wait began at 1/60 s and ends at 61/60 s, so frame 60 is one short of it.
    h.Step(59);
    EXPECT_EQ(r->frames.size(), 1u);
    h.Step();
    EXPECT_EQ(r->frames, (std::vector<int64_t>{1, 61}));
}

TEST_F(Sequences, WaitSecondsFollowsTimeScaleButRealSecondsDoNot) {
    // At half speed 30 frames are 0.5 s of real time but 0.25 s of scaled time, so the real wait
    // ends on frame 30 and the scaled one on frame 60. RealSeconds makes no mark at its start,
    // hence the single 0.
    engine::Time::SetTimeScale(0.5f);
    r->StartSequence(r->Seconds(0.5f));
    r->StartSequence(r->RealSeconds(0.5f));
    h.Step(30);
    EXPECT_EQ(r->frames, (std::vector<int64_t>{0, 30}));
    h.Step(30);
    EXPECT_EQ(r->frames, (std::vector<int64_t>{0, 30, 60}));
}

TEST_F(Sequences, ZeroWaitAndAlreadyTruePredicateStillWaitForTheNextFrame) {
    bool flag = true;
    r->StartSequence(r->Seconds(0.0f));
    r->StartSequence(r->Until(&flag));
    EXPECT_EQ(r->frames, (std::vector<int64_t>{0}));
    h.Step();
    EXPECT_EQ(r->frames, (std::vector<int64_t>{0, 1, 1}));
}

TEST_F(Sequences, WaitUntilResumesOnTheFrameThePredicateHolds) {
    bool flag = false;
    r->StartSequence(r->Until(&flag));
    h.Step(5);
    EXPECT_TRUE(r->frames.empty());
    flag = true;
    h.Step();
    EXPECT_EQ(r->frames, (std::vector<int64_t>{6}));
}

TEST_F(Sequences, EndOfFrameResumesInTheSameFrameThenTheNext) {
    h.Step();
    // Started between frames 1 and 2, so the first end of frame it meets is that of frame 2. The
    // second wait must not resume within that same end of frame.
    r->StartSequence(r->EndOfFrameTwice());
    h.Step();
    EXPECT_EQ(r->frames, (std::vector<int64_t>{2}));
    h.Step();
    EXPECT_EQ(r->frames, (std::vector<int64_t>{2, 3}));
}

TEST_F(Sequences, NestedSequencesRunInsideTheirParent) {
    r->StartSequence(r->Outer());
    h.Step(2);
    // Outer marks on 0, the first Inner on 1 and the second on 2. Outer goes on in the frame its
    // child ends, which gives the second 2.
    EXPECT_EQ(r->frames, (std::vector<int64_t>{0, 1, 2, 2}));
    EXPECT_EQ(r->RunningSequenceCount(), 0u);
}

TEST_F(Sequences, StoppingEndsASequenceAndWakesItsWaiter) {
    auto forever = r->StartSequence(r->Forever());
    r->StartSequence(r->WaitFor(forever));
    h.Step(3);
    EXPECT_TRUE(r->frames.empty());
    // Forever cannot end by itself, so only this stop can wake the waiter.
    r->StopSequence(forever);
    h.Step();
    EXPECT_EQ(r->frames, (std::vector<int64_t>{4}));
}

TEST_F(Sequences, AChainOfWaitersWakesInTheFrameItsEndIsReached) {
    auto last = r->StartSequence(r->Seconds(0.05f));  // ends on frame 3
    auto middle = r->StartSequence(r->WaitFor(last));
    r->StartSequence(r->WaitFor(middle));
    h.Step(2);
    EXPECT_EQ(r->frames, (std::vector<int64_t>{0}));
    h.Step(4);
    // Waiters started after what they wait for see it end in the same pass.
    EXPECT_EQ(r->frames, (std::vector<int64_t>{0, 3, 3, 3}));
    // A handle of a sequence that is long gone is no longer running.
    r->StartSequence(r->WaitFor(last));
    // Started on frame 6, the waiter finds its target already over and marks on frame 7 instead of
    // hanging.
    h.Step();
    EXPECT_EQ(r->frames.back(), 7);
    EXPECT_EQ(r->RunningSequenceCount(), 0u);
}

TEST_F(Sequences, StoppingOneOwnersSequencesLeavesOthersRunning) {
    auto* other = GameObject::Create("other")->AddComponent<Runner>();
    auto mine = r->StartSequence(r->Forever());
    auto theirs = other->StartSequence(other->Forever());
    r->StartSequence(r->Forever());
    // This waiter belongs to other but waits on a sequence of r, so stopping r's sequences must
    // wake it and not stop it.
    other->StartSequence(other->WaitFor(mine));
    r->StopAllSequences();
    h.Step();
    EXPECT_EQ(r->RunningSequenceCount(), 0u);
    EXPECT_EQ(other->frames, (std::vector<int64_t>{1}));  // its waiter saw mine end
    EXPECT_EQ(other->RunningSequenceCount(), 1u);
    engine::Destroy(r->gameObject());
    h.Step();
    other->StopSequence(theirs);
    EXPECT_EQ(other->RunningSequenceCount(), 0u);
}

TEST_F(Sequences, DestroyingTheOwnerStopsItsSequencesAndFreesTheirLocals) {
    // Held as a local of the coroutine, whose loop never leaves the scope. The count can fall back
    // to 0 only when the coroutine's own frame is destroyed.
    struct Guard {
        int* alive;
        explicit Guard(int* a) : alive(a) { ++*alive; }
        ~Guard() { --*alive; }
    };
    struct Holder : engine::Behaviour {
        engine::Sequence Hold(int* alive) {
            Guard g(alive);
            for (;;) co_await engine::NextFrame();
        }
    };
    int alive = 0;
    auto* holder = GameObject::Create("h")->AddComponent<Holder>();
    holder->StartSequence(holder->Hold(&alive));
    h.Step();
    EXPECT_EQ(alive, 1);
    engine::Destroy(holder->gameObject());
    h.Step();
    EXPECT_EQ(alive, 0);
}

}  // namespace
