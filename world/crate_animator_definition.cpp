/*
 * Builds the two-state animator for a falling crate and shares it among callers. The landing event
 * in "Fall" is what tells the crate to open.
 */
#include "world/crate_animator_definition.h"

namespace {

using engine::AnimationEvent;
using engine::AnimatorController;
using engine::AnimatorLayer;
using engine::AnimatorTransition;

AnimatorController BuildCrateFall() {
    AnimatorController c;
    c.name = "CrateFall";
    AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.defaultState = "Fall";
    AnimationEvent landed;
    // Equal to the length of "Fall", so the event comes at its very end.
    landed.time = 1.5f;
    landed.functionName = "OnCallback";
    landed.stringParameter = "Open";
    layer.states = {{"Fall", 1.5f, 1.0f, false, {landed}}, {"Landed", 1.0f, 1.0f, true, {}}};
    AnimatorTransition settle;
    settle.from = "Fall";
    settle.to = "Landed";
    settle.hasExitTime = true;
    // Exit time is a fraction of the state's length, so 1 lets the fall play out before "Landed".
    settle.exitTime = 1.0f;
    layer.transitions = {settle};
    c.layers = {layer};
    return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> CrateFallAnimatorController() {
    // Built on the first call and kept for the rest of the program.
    static const auto c = std::make_shared<const AnimatorController>(BuildCrateFall());
    return c;
}
