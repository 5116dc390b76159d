/*
 * Checks that events placed on animation clips reach methods registered by name on behaviours of
 * the same object. Each test starts an engine harness, builds an object with an Animator and a
 * controller, then advances time with Step, where 60 steps make one second. Relay collects the
 * string each event carries, so a test can compare what arrived and how often. Handlers are
 * registered per component type and method name before the clip plays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation_events.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "tests/platform/anim/anim_fixtures.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

// Stand-in for a component that relays named events to a callback.
struct Relay : Behaviour {
    std::vector<std::string> calls;
    void OnCallback(const std::string& name) { calls.push_back(name); }
};
struct Bystander : Behaviour {};

void RegisterRelay() {
    // The handler passes on only the event's string parameter, so Relay's list holds values such
    // as "Open" and not the method name.
    AnimationEvents::Register<Relay>(
        "OnCallback", [](Relay& r, const AnimationEvent& e) { r.OnCallback(e.stringParameter); });
}

TEST(AnimationEvents, CrateFallCallsItsMethodWhenItLandsEachTimeItIsShown) {
    testsupport::EngineHarness h;
    RegisterRelay();
    auto* body = GameObject::Create("Body");
    // Bystander has no registered method and is added first, so delivery has to get past it to
    // reach Relay.
    body->AddComponent<Bystander>();
    auto* relay = body->AddComponent<Relay>();
    body->AddComponent<Animator>()->SetController(animtest::CrateController());
    body->SetActive(false);  // hidden while the crate waits
    // These ten hidden steps must not count towards the fall; otherwise the event would arrive
    // within the 89 steps that follow.
    h.Step(10);
    body->SetActive(true);  // shown: the fall plays
    h.Step(89);
    EXPECT_TRUE(relay->calls.empty());
    h.Step(1);  // 1.5 s
    EXPECT_EQ(relay->calls, std::vector<std::string>{"Open"});
    // Two more seconds, longer than the 1.5 s clip, would expose an event that repeats.
    h.Step(120);
    EXPECT_EQ(relay->calls.size(), 1u);  // once per fall, not per frame or loop

    // Hiding and showing rewinds the fall, so another 90 steps reach the event a second time.
    body->SetActive(false);
    body->SetActive(true);
    h.Step(90);
    EXPECT_EQ(relay->calls.size(), 2u);
}

TEST(AnimationEvents, LoopingClipEventsFireEveryPassAndDisabledBehavioursStillHear) {
    testsupport::EngineHarness h;
    RegisterRelay();
    auto c = std::make_shared<AnimatorController>();
    c->name = "Walk";
    AnimationEvent step{0.25f, "OnCallback", "step", 0, 0.0f};
    AnimationEvent start{0.0f, "OnCallback", "start", 0, 0.0f};
    // Walk is a looping clip of 0.5 s. In 1.0 s its events fall at 0, 0.25, 0.5, 0.75 and 1.0 s,
    // so the last step already opens a third pass and "start" is heard three times, "step" twice.
    c->layers = {{"Base", "Walk", {{"Walk", 0.5f, 1.0f, true, {start, step}}}, {}}};
    auto* go = GameObject::Create("Walker");
    auto* relay = go->AddComponent<Relay>();
    relay->SetEnabled(false);
    ASSERT_TRUE(go->AddComponent<Animator>()->SetController(c));
    h.Step(60);  // one second: two passes over the clip
    EXPECT_EQ(relay->calls, (std::vector<std::string>{"start", "step", "start", "step", "start"}));
}

TEST(AnimationEvents, EventWithoutReceiverIsLoggedOnce) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    auto* go = GameObject::Create("Crate");
    go->AddComponent<Animator>()->SetController(animtest::CrateController());
    // The steps cover 3.3 s, well past the event at 1.5 s.
    h.Step(200);
    EXPECT_EQ(log.Count("animation event 'OnCallback' on 'Crate' has no receiver"), 1u);
}

// Both events sit at time 0, so they fall due together. The first destroys the object with its
// Relay and Animator while events are still being delivered, and the second must then not touch
// either.
TEST(AnimationEvents, AMethodMayDestroyItsObject) {
    testsupport::EngineHarness h;
    AnimationEvents::Register<Relay>(
        "OnCallback", [](Relay& r, const AnimationEvent&) { DestroyImmediate(r.gameObject()); });
    auto c = std::make_shared<AnimatorController>();
    c->name = "Twice";
    c->layers = {{"Base",
                  "A",
                  {{"A",
                    1.0f,
                    1.0f,
                    false,
                    {{0.0f, "OnCallback", "", 0, 0.0f}, {0.0f, "OnCallback", "", 0, 0.0f}}}},
                  {}}};
    auto* go = GameObject::Create("Doomed");
    go->AddComponent<Relay>();
    go->AddComponent<Animator>()->SetController(c);
    h.Step(2);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

}  // namespace
