/*
 * Builds two small animator definitions, each with one layer that starts in Idle, and hands them
 * out as shared read-only objects.
 */
#include "combat/rig_animator_definitions.h"

namespace {

using engine::AnimatorController;
using engine::AnimatorLayer;
using Mode = engine::AnimatorConditionMode;
using Type = engine::AnimatorParameterType;

// No parameters or transitions, so nothing in the definition leads from Idle to Die; the state has
// to be entered by name from code.
AnimatorController BuildCameraRig() {
    AnimatorController c;
    c.name = "CameraRig";
    AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.defaultState = "Idle";
    layer.states = {{"Idle", 1.0f, 1.0f, true, {}}, {"Die", 3.0f, 1.0f, false, {}}};
    c.layers = {layer};
    return c;
}

AnimatorController BuildMinigun() {
    AnimatorController c;
    c.name = "Minigun";
    c.parameters = {{"Shoot", Type::Bool}};
    AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.defaultState = "Idle";
    layer.states = {{"Idle", 1.0f, 1.0f, true, {}}, {"Spin", 0.25f, 1.0f, true, {}}};
    // The two opposite conditions on one bool keep the state in step with it.
    layer.transitions = {{"Idle", "Spin", {{Mode::If, "Shoot"}}},
                         {"Spin", "Idle", {{Mode::IfNot, "Shoot"}}}};
    c.layers = {layer};
    return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> CameraRigAnimatorController() {
    // Built on the first call; later calls share the same object.
    static const auto c = std::make_shared<const AnimatorController>(BuildCameraRig());
    return c;
}

std::shared_ptr<const AnimatorController> MinigunAnimatorController() {
    static const auto c = std::make_shared<const AnimatorController>(BuildMinigun());
    return c;
}
