/*
 * Works out walking speed and camera position from the values passed in, keeping no state between
 * calls.
 */
#include "combat/movement_rules.h"

#include <cmath>

#include <glm/geometric.hpp>

bool MovementRules::IsBoostMove(const SpeedState& s) {
    if (s.playType == PLAY_TYPE::ZOMBIE) return s.zombieBoostTime > 0.0f;
    // The boost is turned into a fraction first: 50 becomes 0.5 and meets a rate of 0.5.
    if (s.playType == PLAY_TYPE::HUMAN) return s.boostTime / 100.0f >= s.boostMoveOnRate;
    return false;
}

float MovementRules::GetSpeed(const SpeedState& s) {
    float speed = s.speed;
    if (IsBoostMove(s)) {
        if (s.playType == PLAY_TYPE::ZOMBIE)
            speed += speed * s.zombieBoostSpeed;
        else if (s.playType == PLAY_TYPE::HUMAN)
            speed += speed * s.boostMoveSpeed;
    }
    // Added after the boost, so the boost does not multiply it.
    if (s.gentleman) speed += s.masochism * std::trunc(s.maxHP - s.currentHP);
    return speed;
}

float MovementRules::AngleFactor(float angle, float minAngleSpeed, float currentShotSlow,
                                 float bonusSlow) {
    // At 90 degrees with a minimum of 0.6 this gives 0.6 + 0.5 * 0.4 = 0.8, less the shot slow.
    float f = minAngleSpeed + (1.0f - angle / 180.0f) * (1.0f - minAngleSpeed) - currentShotSlow;
    if (f < 0.0f) f = 0.1f;
    if (angle > BACKWARDS_ANGLE) f *= 1.0f + bonusSlow;
    return f;
}

glm::vec3 MovementRules::CameraTarget(const glm::vec3& restOffset, bool hit, float hitDistance) {
    if (!hit) return restOffset;
    const float length = glm::length(restOffset);
    if (length - hitDistance < CAMERA_MARGIN || length <= 0.0f) return restOffset;
    // With a rest length of 10 and a hit at 3, the camera settles at 8.5.
    return restOffset / length * (hitDistance + CAMERA_MARGIN);
}
