/*
 * Checks which enter and exit calls a trigger collider and its visitor receive as objects are
 * moved, walked, switched off, destroyed or made static. Recorder components turn the calls into
 * strings. Each test places its scene, steps the harness so that contacts are worked out, then
 * checks the events gathered since the start, so a repeated call fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/character_controller.h"
#include "tests/platform/physics/physics_fixtures.h"
#include "tests/support/engine_harness.h"

using namespace engine;
using physicstest::Box;
using physicstest::Ground;

namespace {

struct Recorder : Behaviour {
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override {
        events.push_back("enter " + other.gameObject()->name());
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back("exit " + other.gameObject()->name());
    }
};

struct Setup {
    Recorder* water;
    Recorder* unit;
    GameObject* unitObject;
};

// The two start apart: the water spans x = 8 to 12 and the unit x = -0.5 to 0.5. Their heights
// already overlap, so a test needs to change x alone to bring them together.
Setup WaterAndUnit() {
    auto* water = Box("Water", {10, 0, 0}, {4, 2, 4}, LayerMask::kWater, /*trigger=*/true);
    water->SetStatic(true);
    auto* unit = Box("Unit", {0, 0.5f, 0}, {1, 1, 1}, LayerMask::kUnit);
    return {water->gameObject()->AddComponent<Recorder>(),
            unit->gameObject()->AddComponent<Recorder>(), unit->gameObject()};
}

using Events = std::vector<std::string>;

TEST(Triggers, EnterOnceAndExitForAColliderMovedByCode) {
    testsupport::EngineHarness h;
    auto s = WaterAndUnit();
    h.Step();
    EXPECT_TRUE(s.water->events.empty());

    s.unitObject->transform()->SetPosition({9, 0.5f, 0});  // as the network would place it
    // At x = 9 the unit spans 8.5 to 9.5, inside the water. Five steps must still give a single
    // enter.
    h.Step(5);
    EXPECT_EQ(s.water->events, Events{"enter Unit"});
    EXPECT_EQ(s.unit->events, Events{"enter Water"});

    s.unitObject->transform()->SetPosition({10, 0.5f, 1});  // still inside
    h.Step(3);
    s.unitObject->transform()->SetPosition({20, 0.5f, 0});
    h.Step();
    EXPECT_EQ(s.water->events, (Events{"enter Unit", "exit Unit"}));
    EXPECT_EQ(s.unit->events, (Events{"enter Water", "exit Water"}));
}

TEST(Triggers, ControllerWalkingIntoWaterFiresOnce) {
    testsupport::EngineHarness h;
    Ground();
    // The water's top is at y = 0.1, just above the ground's top at 0, so a player standing on the
    // ground reaches into it. It spans z = 3 to 7.
    auto* water = Box("Water", {0, -0.5f, 5}, {10, 1.2f, 4}, LayerMask::kWater, true);
    water->SetStatic(true);
    auto* rec = water->gameObject()->AddComponent<Recorder>();
    auto* go = GameObject::Create("Player");
    auto* cc = go->AddComponent<CharacterController>();
    struct Walk : Behaviour {
        void Update() override { GetComponent<CharacterController>()->SimpleMove({0, 0, 4}); }
    };
    go->AddComponent<Walk>();
    (void)cc;
    // The walk has to end inside the water: going on past z = 7 would add an exit to the list.
    h.Step(60);
    EXPECT_EQ(rec->events, Events{"enter Player"});
}

TEST(Triggers, DeactivatingInsideEndsTheContactForTheOtherSide) {
    testsupport::EngineHarness h;
    auto s = WaterAndUnit();
    s.unitObject->transform()->SetPosition({10, 0.5f, 0});
    h.Step();
    s.unitObject->SetActive(false);
    h.Step();
    EXPECT_EQ(s.water->events, (Events{"enter Unit", "exit Unit"}));
    EXPECT_EQ(s.unit->events, Events{"enter Water"});  // inactive objects get no calls

    s.unitObject->SetActive(true);
    // Coming back while still inside counts as a new entry.
    h.Step();
    EXPECT_EQ(s.water->events, (Events{"enter Unit", "exit Unit", "enter Unit"}));

    Destroy(s.unitObject);
    h.Step(2);
    EXPECT_EQ(s.water->events.size(), 3u);  // a destroyed collider leaves silently
}

TEST(Triggers, StaticGeometryInsideATriggerFiresNothing) {
    testsupport::EngineHarness h;
    auto* water = Box("Water", {0, 0, 0}, {10, 2, 10}, LayerMask::kWater, true);
    water->SetStatic(true);
    auto* rec = water->gameObject()->AddComponent<Recorder>();
    Box("Rock", {0, 0, 0}, {1, 1, 1})->SetStatic(true);
    // The crate is not static, so its enter shows that the trigger works and that the rock's
    // silence comes from being static.
    Box("Crate", {1, 0, 0}, {1, 1, 1});
    h.Step(2);
    EXPECT_EQ(rec->events, Events{"enter Crate"});
}

}  // namespace
