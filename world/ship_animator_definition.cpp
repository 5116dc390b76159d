/*
 * Builds the ship's three-state animator definition once and hands the same one to every caller.
 */
#include "world/ship_animator_definition.h"

#include "world/ship_timeline.h"

namespace {

engine::AnimatorController BuildShip() {
    engine::AnimatorController c;
    c.name = "Ship";
    engine::AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.defaultState = "Ship_idle";
    // The approach and departure take their lengths from the timeline, so changing a phase's time
    // there keeps the animation in step with it.
    layer.states = {{"Ship_in", ShipTimeline::ARRIVE_TIME, 1.0f, false, {}},
                    {"Ship_idle", 2.0f, 1.0f, true, {}},
                    {"Ship_out", ShipTimeline::LEAVE_TIME, 1.0f, false, {}}};
    c.layers = {layer};
    return c;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> ShipAnimatorController() {
    static const auto c = std::make_shared<const engine::AnimatorController>(BuildShip());
    return c;
}
