#pragma once
// The animator definition of every character's body (players, bots and
// zombies share it).
//
// Parameters "WeaponType_int", "Speed_f", "Shoot_b", "Death_t",
// "DeathType_int", "Idle_int"; layer 0 "Base Layer" (idle "m_pistol_idle_A",
// idle variants "Idle_1".."Idle_5" by "Idle_int", "Run" while "Speed_f" is
// above 0.5, "Death_1"/"Death_2" on "Death_t" by "DeathType_int"); layer 1
// "Upper Layer" (idle "m_pistol_idle_A", "Shot_<n>" while "Shoot_b" holds,
// n being "WeaponType_int" 0..9).

#include <memory>

#include "platform/anim/animator_controller.h"

// One shared, immutable definition.
std::shared_ptr<const engine::AnimatorController> CharacterAnimatorController();
