#pragma once
// The animator definition of the evacuation ship: "Ship_in" (the approach,
// once), "Ship_idle" (waiting, looped), "Ship_out" (the departure, once).
// The ship asks for the state of its zone's phase every frame.

#include <memory>

#include "platform/anim/animator_controller.h"

// One shared, immutable definition.
std::shared_ptr<const engine::AnimatorController> ShipAnimatorController();
