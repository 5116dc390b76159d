#pragma once
// The animator definition of a supply crate's fall: "Fall" plays once each
// time the crate is shown and, as it lands (1.5 s), calls "OnCallback" with
// "Open"; then "Landed".

#include <memory>

#include "platform/anim/animator_controller.h"

// One shared, immutable definition.
std::shared_ptr<const engine::AnimatorController> CrateFallAnimatorController();
