#pragma once
// The touch controller's rules: which press arms a shot, how far a drag
// turns the character, and when an armed touch fires.
//
// A press that begins on the turn pad less than 90 pixels from the shot
// button arms a shot. Human single mode fires when the armed touch lifts,
// automatic mode on every held frame; a zombie fires while held and once
// more at the release. Nothing fires during a cast, a zombie skill or
// grenade aiming, nor before the weapon's cool-down is over.

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace padrules {

inline constexpr float SHOT_ARM_RADIUS = 90.0f;

inline bool ArmsShot(const glm::vec2& shotButton, const glm::vec2& pressStart) {
    return glm::distance(shotButton, pressStart) < SHOT_ARM_RADIUS;
}

// Degrees this frame for a drag of `rotH` pixels at a touch sensitivity
// in [0, 1]: 0.1 degree per pixel at 0, 0.4 at the default 0.5, 0.7 at 1.
inline float Turn(float rotH, float sensitivity) {
    return rotH * (0.6f * sensitivity + 0.1f);
}

// What the firing decision reads of the frame.
struct Firing {
    bool humanShown = false;   // the human display exists and is shown
    bool zombieShown = false;  // the zombie display exists and is shown
    bool casting = false;      // an item cast (human) or a skill (zombie) runs
    bool shotTouch = false;    // the current or just-ended press is armed
    bool bombReady = false;    // a grenade is being aimed
    bool autoShot = false;     // the human display's automatic mode
    float currentShotDelay = 0.0f;
};

// The armed touch has just lifted.
inline bool ReleaseFires(const Firing& f) {
    if (!f.shotTouch || f.casting || f.bombReady || f.currentShotDelay > 0.0f) return false;
    if (f.humanShown) return !f.autoShot;
    return f.zombieShown;
}

// The armed touch is held this frame.
inline bool HeldFires(const Firing& f) {
    if (!f.shotTouch || f.casting || f.bombReady || f.currentShotDelay > 0.0f) return false;
    if (f.humanShown) return f.autoShot;
    return f.zombieShown;
}

}  // namespace padrules
