/*
 * Checks that several engines can live side by side, each with its own world, state and
 * EngineLocal values, while at most one is current. Calls such as GameObject::Create act on the
 * current engine, which EngineScope switches for the length of a block. Probe, Tally and Bound
 * write to one shared event list as they run or are destroyed, so the tests can compare the order
 * of frames and teardown as plain strings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::Engine;
using engine::EngineScope;

std::vector<std::string> g_events;

// Notes which engine runs its calls and what it finds there.
class Probe : public engine::Behaviour {
public:
    explicit Probe(std::string n) : n_(std::move(n)) {}
    void Update() override {
        // The frame count is read from whichever engine is current, so the text shows whether the
        // probe's own engine was current during its step.
        g_events.push_back(n_ + " frame " + std::to_string(engine::Time::frameCount()));
        seenIn = Engine::CurrentOrNull();
    }
    void OnDestroy() override;

    // Stays null until the first Update, which also lets a test see that no step has run.
    Engine* seenIn = nullptr;

private:
    std::string n_;
};

// Per-engine state that records its own end, and one made from the engine.
struct Tally {
    int count = 0;
    // A test can rename one engine's tally to tell its end from another's in the event list.
    std::string name = "tally";
    ~Tally() { g_events.push_back(name + " gone"); }
};
struct Bound {
    // With no default constructor, this state can only be made if State passes its engine in.
    explicit Bound(Engine& e) : engine(&e) {}
    ~Bound() { g_events.push_back("bound gone"); }
    Engine* engine;
};

// Defined here because it needs the complete Tally. State makes a Tally if the engine has none
// yet, so a count other than 0 shows that the existing one was still alive.
void Probe::OnDestroy() {
    // The world goes before the state: state is still there to read.
    g_events.push_back(n_ + " destroyed, tally " +
                       std::to_string(Engine::Current().State<Tally>().count));
}

// The objects are shared by the whole process, but each engine sees its own value; hits starts at
// 40 in each.
struct Counters {
    static inline engine::EngineLocal<int> hits{40};
    static inline engine::EngineLocal<std::vector<int>> list;
    static inline engine::EngineLocal<engine::Ref<Probe>> probe;
};

class Engines : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
};

TEST_F(Engines, NewestIsCurrentAndScopesNestAndRestore) {
    testsupport::EngineHarness a;
    EXPECT_EQ(Engine::CurrentOrNull(), &a.engine());
    {
        testsupport::EngineHarness b;
        EXPECT_EQ(Engine::CurrentOrNull(), &b.engine());
        {
            EngineScope inA(a.engine());
            EXPECT_EQ(&Engine::Current(), &a.engine());
            {
                EngineScope inB(b.engine());
                EXPECT_EQ(&Engine::Current(), &b.engine());
            }
            EXPECT_EQ(&Engine::Current(), &a.engine());
        }
        EXPECT_EQ(&Engine::Current(), &b.engine());
    }
    // b was current when it went: nobody is now.
    EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
}

TEST_F(Engines, DestroyingAnEngineThatIsNotCurrentLeavesTheCurrentOne) {
    auto a = std::make_unique<testsupport::EngineHarness>();
    testsupport::EngineHarness b;
    // b was made later and is current, so this removes an engine that is not.
    a.reset();
    EXPECT_EQ(Engine::CurrentOrNull(), &b.engine());
}

TEST_F(Engines, EachStepsItsOwnWorldInsideItsOwnScope) {
    testsupport::EngineHarness a;
    Probe* pa;
    {
        EngineScope in(a.engine());
        // The probe must be made while a is current, since Create puts the object into the current
        // engine's world.
        pa = engine::GameObject::Create("pa")->AddComponent<Probe>("a");
    }
    testsupport::EngineHarness b;
    Probe* pb = engine::GameObject::Create("pb")->AddComponent<Probe>("b");
    EXPECT_EQ(engine::GameObject::Find("pa"), nullptr);  // b is current: a's objects are not here

    // b is current here, so Step has to enter a's scope itself and restore b afterwards. The
    // counts are separate: a reaches frame 2 and b starts at 1.
    a.Step(2);
    b.Step();
    EXPECT_EQ(pa->seenIn, &a.engine());
    EXPECT_EQ(pb->seenIn, &b.engine());
    EXPECT_EQ(g_events, (std::vector<std::string>{"a frame 1", "a frame 2", "b frame 1"}));
    // Stepping a does not leave a current.
    EXPECT_EQ(&Engine::Current(), &b.engine());
    // The condition must be evaluated inside a's scope too. a stands at frame 2, so two more steps
    // reach 4, within the limit of 5; b's count stands at 1.
    EXPECT_TRUE(a.StepUntil([&] { return engine::Time::frameCount() == 4; }, 5));
}

TEST_F(Engines, StateIsPerEngineMadeOnceAndGoesAfterTheWorldNewestFirst) {
    auto a = std::make_unique<testsupport::EngineHarness>();
    Tally& ta = a->engine().State<Tally>();
    ta.count = 3;
    EXPECT_EQ(&a->engine().State<Tally>(), &ta);
    EXPECT_EQ(a->engine().State<Bound>().engine, &a->engine());
    engine::GameObject::Create("p")->AddComponent<Probe>("p");
    {
        testsupport::HarnessOptions o;
        testsupport::EngineHarness b(o);
        EXPECT_EQ(b.engine().State<Tally>().count, 0);
        // Renamed so that the event below can only come from b's tally.
        b.engine().State<Tally>().name = "b tally";
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"b tally gone"}));
    g_events.clear();
    // No engine is current at this point, because b was when it went, yet the probe reads tally 3:
    // teardown makes a current. Tally was made before Bound, so it goes last.
    a.reset();
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"p destroyed, tally 3", "bound gone", "tally gone"}));
}

TEST_F(Engines, EngineLocalKeepsOneCopyPerEngineStartingFromTheInitialValue) {
    testsupport::EngineHarness a;
    // Changes a's copy only: 40 + 2 = 42. b still starts at 40 and reaches 41 by its own
    // increment.
    Counters::hits += 2;
    Counters::list->push_back(7);
    Probe* p = engine::GameObject::Create("p")->AddComponent<Probe>("p");
    Counters::probe = p;
    testsupport::EngineHarness b;
    EXPECT_EQ(Counters::hits, 40);
    EXPECT_TRUE(Counters::list->empty());
    EXPECT_FALSE(Counters::probe);
    ++Counters::hits;
    {
        EngineScope in(a.engine());
        EXPECT_EQ(Counters::hits, 42);
        EXPECT_EQ(*Counters::list, std::vector<int>{7});
        EXPECT_EQ(Counters::probe->seenIn, nullptr);  // followed through the Ref
        // In reads a named engine's copy without making that engine current.
        EXPECT_EQ(Counters::probe.In(b.engine()), nullptr);
    }
    EXPECT_EQ(Counters::hits, 41);
    EXPECT_EQ(Counters::hits.In(a.engine()), 42);
}

TEST_F(Engines, AWorkerThreadHasNoCurrentEngine) {
    testsupport::EngineHarness a;
    // Starts out non-null, so the null found after the join must have been written by the thread.
    Engine* seen = &a.engine();
    std::thread([&] { seen = Engine::CurrentOrNull(); }).join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(Engine::CurrentOrNull(), &a.engine());
}

}  // namespace
