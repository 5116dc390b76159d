/*
 * Pins the order in which the engine calls a component's methods, and when objects appear, go
 * inactive and vanish. Recorder components append their calls to one global list, and a test steps
 * the harness frame by frame and compares the list with the expected order. Setup such as
 * AddComponent already logs calls, so tests interested only in later frames clear the list first.
 * Other tests use small local behaviours that count calls or note what they saw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/sequence.h"
#include "tests/support/engine_harness.h"

namespace {

using engine::GameObject;

// Shared by all Recorder objects, so calls from different objects land in one sequence and their
// relative order can be checked.
std::vector<std::string> g_calls;

// Records every call it gets as "<name>.<call>".
class Recorder : public engine::Behaviour {
public:
    explicit Recorder(std::string n) : n_(std::move(n)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

    // Logs once and ends, so it must be started again to log in a later frame.
    engine::Sequence EndOfFrameProbe() {
        co_await engine::EndOfFrame();
        Log("EndOfFrame");
    }

private:
    void Log(const char* what) { g_calls.push_back(n_ + "." + what); }
    std::string n_;
};

class Lifecycle : public ::testing::Test {
protected:
    // The harness is new for each test, but the global list is not and would still hold the
    // previous test's calls.
    void SetUp() override { g_calls.clear(); }
    testsupport::EngineHarness h;
};

TEST_F(Lifecycle, FirstFrameRunsStartBeforeUpdateAndEndOfFrameAfterLateUpdate) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first
    // step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    r->StartSequence(r->EndOfFrameProbe());
    h.Step();
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.EndOfFrame"}));
    g_calls.clear();
    h.Step();
    // Start does not come again, and the sequence finished in the frame before, so EndOfFrame is
    // absent too.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    struct Spawner : engine::Behaviour {
        void Update() override {
            // The flag limits this to one component; otherwise the second step would add another
            // and its calls would mix into the expected list.
            if (!done) gameObject()->AddComponent<Recorder>("late");
            done = true;
        }
        bool done = false;
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    h.Step();
    // The new component is awake within the same frame but gets neither Update nor LateUpdate in
    // it, so Start still comes before both.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    g_calls.clear();
    h.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedHandleReadsNullOnlyAfterTheFrameAndOnDestroyRunsOnce) {
    struct Killer : engine::Behaviour {
        engine::Ref<GameObject> victim;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            // From the second frame on the handle reads null, so the body runs only once.
            if (GameObject* v = victim.get()) {
                engine::Destroy(v);
                engine::Destroy(v);  // twice is fine
                // Destroy only marks the object: within the frame the handle still gives it, and
                // IsBeingDestroyed tells the difference.
                sawAliveAfterDestroy = victim.get() != nullptr && v->IsBeingDestroyed();
            }
        }
    };
    GameObject* victim = GameObject::Create("v");
    victim->AddComponent<Recorder>("v");
    GameObject* child = GameObject::Create("child", victim->transform());
    child->AddComponent<Recorder>("c");
    // Destroy is never called on the child, so this handle shows that it goes with its parent.
    engine::Ref<GameObject> childRef(child);
    auto* k = GameObject::Create("k")->AddComponent<Killer>();
    k->victim = victim;
    g_calls.clear();

    h.Step();
    EXPECT_TRUE(k->sawAliveAfterDestroy);
    EXPECT_FALSE(k->victim);
    EXPECT_FALSE(childRef);
    auto count = [](const std::string& s) { return std::count(g_calls.begin(), g_calls.end(), s); };
    EXPECT_EQ(count("v.OnDestroy"), 1);
    EXPECT_EQ(count("c.OnDestroy"), 1);
    // The victim still took part in the frame it was destroyed in.
    EXPECT_EQ(count("v.LateUpdate"), 1);
    // One more frame, to show that the double Destroy left no second OnDestroy waiting.
    h.Step();
    EXPECT_EQ(count("v.OnDestroy"), 1);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    GameObject* go = GameObject::Create("v");
    engine::Ref<GameObject> ref(go);
    engine::Destroy(go, 0.5f);
    // The counts rest on a harness step of 1/60 s: after 29 steps about 0.483 s have passed, and
    // the 30th reaches 0.5 s.
    h.Step(29);
    EXPECT_TRUE(ref);
    h.Step();
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DeactivatingAParentStopsChildUpdatesAndSequencesAndReactivationCallsOnEnable) {
    struct Ticker : engine::Behaviour {
        int updates = 0, ticks = 0, enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
        void Update() override { ++updates; }
        // Never ends by itself, so once ticks stand still the engine must have stopped it.
        engine::Sequence Tick() {
            for (;;) {
                co_await engine::NextFrame();
                ++ticks;
            }
        }
    };
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    auto* t = child->AddComponent<Ticker>();
    t->StartSequence(t->Tick());
    h.Step(3);
    EXPECT_EQ(t->updates, 3);
    // The sequence was started before the first step and is resumed once per frame, the first
    // included.
    EXPECT_EQ(t->ticks, 3);

    parent->SetActive(false);
    // The child keeps its own flag and is inactive only through its parent. OnDisable and the
    // stopping of its sequences happen inside SetActive, before another frame runs.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(t->disables, 1);
    EXPECT_EQ(t->RunningSequenceCount(), 0u);
    h.Step(3);
    EXPECT_EQ(t->updates, 3);
    EXPECT_EQ(t->ticks, 3);
    // Nothing starts on an inactive object.
    EXPECT_FALSE(t->StartSequence(t->Tick()));

    parent->SetActive(true);
    // One OnEnable came from AddComponent, the second from the reactivation.
    EXPECT_EQ(t->enables, 2);
    h.Step(2);
    // Three updates from before the pause plus two now; the three steps while inactive added none.
    EXPECT_EQ(t->updates, 5);
    EXPECT_EQ(t->ticks, 3);  // stopped sequences stay stopped
}

TEST_F(Lifecycle, BuilderTreesAwakeAfterTheWholeTreeExists) {
    struct NeedsChild : engine::Behaviour {
        bool sawChild = false;
        void Awake() override { sawChild = transform()->Find("Body/Gun") != nullptr; }
    };
    // The component is added before Body and Gun exist. If Awake ran inside AddComponent here, as
    // it does on an ordinary active object, the search would find nothing.
    auto* tmpl = engine::Resources::RegisterTemplate("Prefab/Thing", [](GameObject& root) {
        root.AddComponent<NeedsChild>();
        GameObject* body = GameObject::Create("Body", root.transform());
        GameObject::Create("Gun", body->transform());
    });
    GameObject* a = engine::Instantiate(tmpl);
    EXPECT_TRUE(a->GetComponent<NeedsChild>()->sawChild);
}

TEST_F(Lifecycle, InactiveObjectsAwakeOnFirstActivationOnly) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>("a");
    // Adding to an inactive object calls nothing yet; Awake is put off until the first activation
    // and not repeated on the second.
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

TEST_F(Lifecycle, FindFunctions) {
    struct Marker : engine::Behaviour {};
    // Two objects are named Ok: one under the active Panel, the other, with the Marker, under
    // Hidden. The checks tell them apart by which one is found.
    GameObject* root = GameObject::Create("Root");
    GameObject* panel = GameObject::Create("Panel", root->transform());
    GameObject* ok = GameObject::Create("Ok", panel->transform());
    GameObject* hidden = GameObject::Create("Hidden", root->transform());
    GameObject* deep = GameObject::Create("Ok", hidden->transform());
    deep->AddComponent<Marker>();
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("Ok"), ok);
    EXPECT_EQ(GameObject::Find("Root/Panel/Ok"), ok);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);  // inactive objects are not found by name
    // A path search from a transform also goes through inactive objects, unlike the search by name
    // over the whole world.
    EXPECT_EQ(root->transform()->Find("Hidden/Ok"), deep->transform());
    EXPECT_EQ(root->transform()->Find("Panel/Nope"), nullptr);
    EXPECT_EQ(root->transform()->FindDeep("Ok"), ok->transform());  // depth-first in child order
    // The component search skips inactive objects unless true is passed.
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), deep->GetComponent<Marker>());
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectOfType<Marker>(), nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(engine::FindObjectOfType<Marker>(), deep->GetComponent<Marker>());
    // The search upwards starts at the object itself, so it gives its own transform and not that
    // of Hidden.
    EXPECT_EQ(deep->GetComponentInParent<engine::Transform>(), deep->transform());
}

TEST_F(Lifecycle, CannotParentUnderOwnChild) {
    testsupport::LogCapture log;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    // Accepting this would make a loop of a and b with no root. The call is refused with a logged
    // message and the hierarchy stays as it was.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_TRUE(log.Contains("own child"));
}

}  // namespace
