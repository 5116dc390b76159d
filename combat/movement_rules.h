#pragma once
// The numbers behind a character's walk and the follow camera, as plain
// functions: how fast a player goes, how turning away from where it faces
// slows it, and where the camera settles in front of an obstacle.

#include <glm/vec3.hpp>

#include "foundation/types/design_enums.h"
#include "foundation/types/game_enums.h"

// What the speed of a player depends on.
struct SpeedState {
    float speed = 7.0f;  // the composed speed of the weapon in hand
    PLAY_TYPE playType = PLAY_TYPE::HUMAN;
    float boostTime = 0.0f;  // drink boost, 0..100
    float boostMoveOnRate = 0.0f;
    float boostMoveSpeed = 0.0f;
    float zombieBoostTime = 0.0f;
    float zombieBoostSpeed = 0.0f;
    bool gentleman = false;  // wears the skin that runs faster when hurt
    float masochism = 0.0f;
    float maxHP = 0.0f;
    float currentHP = 0.0f;
};

class MovementRules {
public:
    // Seconds of spawn protection above which the character cannot move.
    static constexpr float NO_CONTROL_PROTECTION = 5.0f;
    // Speed while carrying the chicken or standing in honey.
    static constexpr float CHICKEN_SPEEED = 4.0f;
    // Beyond this angle between facing and moving the player walks backwards.
    static constexpr float BACKWARDS_ANGLE = 160.0f;

    // Zombie play: a zombie boost runs. Human play: the drink boost has
    // reached its threshold. Otherwise false.
    static bool IsBoostMove(const SpeedState& s);
    // The composed speed, boosted, plus the hurt bonus: masochism times the
    // missing HP cut to a whole number.
    static float GetSpeed(const SpeedState& s);
    // Speed factor for moving at `angle` degrees (0..180) off the facing:
    // from 1 straight ahead down to minAngleSpeed straight back, less the
    // shot slow. Below 0 it is 0.1 (exactly 0 stays 0); backwards it gains
    // 1 + bonusSlow.
    static float AngleFactor(float angle, float minAngleSpeed, float currentShotSlow,
                             float bonusSlow);

    // The follow camera keeps this far in front of an obstacle.
    static constexpr float CAMERA_MARGIN = 5.5f;
    // Where the camera heads (local to its rig): its rest offset, unless an
    // obstacle was hit at `hitDistance` along it and the offset reaches at
    // least the margin past the obstacle; then the camera comes in along
    // the offset to hitDistance + margin.
    static glm::vec3 CameraTarget(const glm::vec3& restOffset, bool hit, float hitDistance);
};
