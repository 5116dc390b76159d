#pragma once
// The animator definitions of the camera rig and of the minigun's model
// (the characters' own is in character_animator_definition.h).
//
// Camera rig: "Idle", and "Die", the slow pull-back over a dead player.
//
// Minigun: the bool "Shoot" spins the barrel ("Spin") until it is cleared.

#include <memory>

#include "platform/anim/animator_controller.h"

std::shared_ptr<const engine::AnimatorController> CameraRigAnimatorController();
std::shared_ptr<const engine::AnimatorController> MinigunAnimatorController();
