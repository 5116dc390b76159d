/*
 * Builds an animator with the character controller, validates the definition and fires once with
 * each of the ten weapon types.
 */
#include "combat/character_animator_definition.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "tests/support/engine_harness.h"

namespace {

TEST(CharacterAnimator, TheDefinitionIsSoundAndShootsPerWeaponType) {
    testsupport::EngineHarness h;
    EXPECT_EQ(CharacterAnimatorController()->Validate(), "");
    auto* a = engine::GameObject::Create("Body")->AddComponent<engine::Animator>();
    ASSERT_TRUE(a->SetController(CharacterAnimatorController()));
    // Every weapon animation type has its shot on the upper layer.
    for (int type = 0; type < 10; ++type) {
        // The type is set before the trigger, so the step sees both together and enters the shot
        // of that type.
        a->SetInteger("WeaponType_int", type);
        a->SetBool("Shoot_b", true);
        h.Step();
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "Shot_" + std::to_string(type));
        // Released for one step, so the next type starts a new shot.
        a->SetBool("Shoot_b", false);
        h.Step();
    }
}

}  // namespace
