/*
 * Drives an Animator through parameters, triggers, direct Play calls and elapsed time, and checks
 * which state each layer ends in. Parameter changes are only requests: the tests call Step before
 * they expect a transition, while Play takes effect at once. Most tests share a character with a
 * base and an upper layer; the timing test uses the crate's fall clip instead. The last test feeds
 * broken controllers to Validate and SetController.
 */
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "tests/platform/anim/anim_fixtures.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

// The harness must exist before this is called. The check is EXPECT rather than ASSERT because
// ASSERT returns without a value, which a function returning a pointer cannot do.
Animator* Character() {
    auto* go = GameObject::Create("Body");
    auto* a = go->AddComponent<Animator>();
    EXPECT_TRUE(a->SetController(animtest::BodyController()));
    return a;
}

std::string State(const Animator& a, int layer) {
    return a.GetCurrentAnimatorStateInfo(layer).name;
}

TEST(Animator, ParametersDriveStatesOnEachLayer) {
    testsupport::EngineHarness h;
    auto* a = Character();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("m_pistol_idle_A"));
    // IsName takes a bare state name or one prefixed with the layer name. Both layers have a state
    // of this name, so only the prefix tells them apart.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Upper Layer.m_pistol_idle_A"));
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(1).IsName("Base Layer.m_pistol_idle_A"));

    a->SetFloat("Speed_f", 1.0f);
    a->SetInteger("WeaponType_int", 3);
    a->SetBool("Shoot_b", true);
    // One step is enough for both layers to react, each to its own parameters: the speed moves
    // layer 0, the weapon type and shooting flag move layer 1.
    h.Step();
    EXPECT_EQ(State(*a, 0), "Run");
    EXPECT_EQ(State(*a, 1), "Shot_3");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(1).length, 0.6f);

    a->SetFloat("Speed_f", 0.0f);
    a->SetBool("Shoot_b", false);
    a->SetInteger("Idle_int", 4);
    // Idle_4 is reached by way of the plain idle state, so the base layer needs two transitions
    // and gets a step for each.
    h.Step(2);  // back to idle, then on to the idle variant
    EXPECT_EQ(State(*a, 0), "Idle_4");
    EXPECT_EQ(State(*a, 1), "m_pistol_idle_A");
    // Unlike a trigger, an integer keeps its value after transitions have read it.
    EXPECT_EQ(a->GetInteger("WeaponType_int"), 3);
    EXPECT_FALSE(a->GetBool("Shoot_b"));
}

TEST(Animator, TriggerIsUsedOnceAndCanBeReset) {
    testsupport::EngineHarness h;
    auto* a = Character();
    a->SetInteger("DeathType_int", 2);
    a->SetTrigger("Death_t");
    // GetBool also reads triggers: true while one is pending, false once a transition has consumed
    // it.
    EXPECT_TRUE(a->GetBool("Death_t"));
    h.Step();
    EXPECT_EQ(State(*a, 0), "Death_2");
    EXPECT_FALSE(a->GetBool("Death_t"));  // used up by the transition
    h.Step(30);
    EXPECT_EQ(State(*a, 0), "Death_2");  // no second death from the same trigger

    // Play leaves Death_2 directly, without a transition, so the trigger can be tried again from
    // idle. Set and reset within the same frame, it must leave no trace at the next step.
    a->Play("m_pistol_idle_A", 0);
    a->SetTrigger("Death_t");
    a->ResetTrigger("Death_t");
    h.Step();
    EXPECT_EQ(State(*a, 0), "m_pistol_idle_A");
}

TEST(Animator, ClipTimeEndAndExitTime) {
    testsupport::EngineHarness h;
    auto* go = GameObject::Create("Crate");
    auto* a = go->AddComponent<Animator>();
    ASSERT_TRUE(a->SetController(animtest::CrateController()));
    h.Step(45);  // 0.75 s of the 1.5 s fall
    auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Fall"));
    // 45 steps are 0.75 s, and 0.75 / 1.5 gives a normalized time of 0.5.
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(info.length, 1.5f);
    h.Step(45);
    // After 90 steps the fall is at its end but still the current state. The tolerance allows for
    // rounding in the summed frame times, and the exit to Landed follows in the next step.
    EXPECT_GE(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f - 1e-4f);
    h.Step();
    EXPECT_EQ(State(*a, 0), "Landed");

    a->SetSpeed(0.5f);
    a->Play("Fall", 0, 0.0f);
    // At half speed, 60 steps advance the clip by 0.5 s, a third of its 1.5 s.
    h.Step(60);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f / 3.0f, 1e-3f);
}

// Hiding the object discards parameters as well as states, so code that shows a character again
// has to set its parameters anew.
TEST(Animator, ShowingAgainStartsAfresh) {
    testsupport::EngineHarness h;
    auto* a = Character();
    a->SetFloat("Speed_f", 1.0f);
    h.Step(10);
    ASSERT_EQ(State(*a, 0), "Run");
    a->gameObject()->SetActive(false);
    h.Step(10);
    a->gameObject()->SetActive(true);
    // No step runs between showing the object and these checks, so the reset must be visible as
    // soon as SetActive returns.
    EXPECT_EQ(State(*a, 0), "m_pistol_idle_A");
    EXPECT_EQ(a->GetFloat("Speed_f"), 0.0f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
}

TEST(Animator, PlayUnknownStatesAndParametersAreLoggedNotFatal) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    auto* a = Character();
    // The third argument is a normalized start time: 0.5 begins halfway through the clip, whatever
    // its length.
    a->Play("m_pistol_idle_A", 1, 0.5f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f, 1e-6f);
    a->Play("Shot_9");  // layer -1: the first layer that has it
    EXPECT_EQ(State(*a, 1), "Shot_9");
    a->Play("Nope", 0);
    // A setter of the wrong type is refused and logged as a missing parameter, and the stored bool
    // stays false.
    a->SetFloat("Shoot_b", 1.0f);  // wrong type
    a->SetBool("Shoot", true);     // missing
    // The repeated call must not log again. The closing quote in the searched text keeps 'Shoot_b'
    // messages out of the count.
    a->SetBool("Shoot", true);
    EXPECT_TRUE(log.Contains("no state 'Nope'"));
    EXPECT_EQ(log.Count("no parameter 'Shoot'"), 1u);
    EXPECT_TRUE(log.Contains("no parameter 'Shoot_b'"));
    EXPECT_FALSE(a->GetBool("Shoot_b"));
    // A layer index out of range yields an empty state info instead of failing.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(7).name, "");
}

TEST(Animator, BrokenDefinitionsAreRefusedWithTheReason) {
    testsupport::EngineHarness h;
    testsupport::LogCapture log;
    // Builds a small valid controller: two looping states of 1 s and one transition that runs when
    // Go is true. Each case changes a single thing in it, so the reported reason can only come
    // from that change.
    auto base = [] {
        AnimatorController c;
        c.name = "Test";
        c.parameters = {{"Go", AnimatorParameterType::Bool},
                        {"Speed", AnimatorParameterType::Float}};
        c.layers = {{"Base",
                     "Idle",
                     {{"Idle", 1.0f, 1.0f, true, {}}, {"Walk", 1.0f, 1.0f, true, {}}},
                     {{"Idle", "Walk", {{AnimatorConditionMode::If, "Go"}}}}}};
        return c;
    };
    // An empty string means valid. Without this check, a fault in the base definition could be
    // mistaken for one of the cases below.
    EXPECT_EQ(base().Validate(), "");
    // Pairs one change with a fragment of the message Validate must give. The Speed case, for
    // example, keeps an existing parameter but uses the If mode, which suits Go and not a float.
    struct Case {
        std::function<void(AnimatorController&)> breakIt;
        std::string reason;
    } cases[] = {
        {[](auto& c) { c.layers[0].defaultState = "Run"; }, "default state 'Run' does not exist"},
        {[](auto& c) { c.layers[0].transitions[0].to = "Run"; },
         "transition to unknown state 'Run'"},
        {[](auto& c) { c.layers[0].transitions[0].conditions[0].parameter = "Jump"; },
         "unknown parameter 'Jump'"},
        {[](auto& c) { c.layers[0].transitions[0].conditions[0].parameter = "Speed"; },
         "does not suit its type"},
        {[](auto& c) { c.layers[0].transitions[0].conditions.clear(); },
         "neither a condition nor an exit time"},
        {[](auto& c) { c.layers[0].states[1].length = 0.0f; }, "clip length above 0"},
        {[](auto& c) {
             // The name alone must be unique; a different type does not make a second Go
             // acceptable.
             c.parameters.push_back({"Go", AnimatorParameterType::Int});
         },
         "defined twice"},
        {[](auto& c) {
             // The event is at 2.0 s while the Idle clip lasts 1.0 s, so it could never be
             // reached.
             c.layers[0].states[0].events.push_back({2.0f, "Hit", "", 0, 0.0f});
         },
         "outside its clip"},
    };
    auto* a = GameObject::Create("Body")->AddComponent<Animator>();
    for (auto& k : cases) {
        // A fresh copy for each case keeps the changes from adding up.
        auto c = base();
        k.breakIt(c);
        EXPECT_NE(c.Validate().find(k.reason), std::string::npos) << c.Validate();
        EXPECT_FALSE(a->SetController(std::make_shared<const AnimatorController>(c)));
    }
    // One Animator was offered every broken controller, so a null pointer here shows that a
    // refusal assigns nothing.
    EXPECT_EQ(a->controller(), nullptr);
    EXPECT_TRUE(log.Contains("animator controller 'Test' refused"));
}

}  // namespace
