#pragma once
// The scripted player's hands in a match. Once a frame it looks at the
// field as a player sees it (its own character, the zombies, the bots and
// the other players near it, the item boxes) and works the touch pad: the
// move stick walks towards the nearest box or roams (never into water) and
// backs away from an enemy that comes too close, a finger on the turn pad turns towards the
// nearest enemy and, once the aim is close, is held on the shot button so
// the automatic mode fires; with a grenade held and an enemy at throwing
// range it taps the bomb button and then the enemy on the screen; a wounded
// character taps its heal, bandage or drink button. Nothing is set on the
// character directly.

#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

#include "app/game/autoplay_touch.h"

namespace app {

class MatchPilot {
public:
    // Its own random source, so the driver never changes what the game draws.
    explicit MatchPilot(uint64_t seed) : random_(seed) {}

    // Only other players count as enemies, not zombies or bots (the
    // match-frame benchmark keeps its zombies and bots so).
    void SetPlayersOnly(bool on) { playersOnly_ = on; }

    // One frame of play; lifts every finger while the character cannot be
    // controlled (dead, waiting to revive, before the countdown ends).
    void Frame();
    // Lets go of everything (the match is over).
    void Release();

    int deaths() const { return deaths_; }
    int shotsHeld() const { return armedFrames_; }
    int itemsUsed() const { return itemsUsed_; }
    int grenadesThrown() const { return grenades_; }

private:
    void Steer(const glm::vec3& position, const glm::vec3& forward, const glm::vec3* enemy,
               const glm::vec3* box);
    void Turn(float degrees, bool armed);
    void UseItems();
    // Whether a grenade throw is under way (the pad is hidden meanwhile).
    bool Throw(const glm::vec3* enemy);
    float Draw(float low, float high);

    std::mt19937_64 random_;
    bool playersOnly_ = false;
    touch::Finger stick_{1};
    touch::Finger turn_{2};
    static constexpr int kTapFinger = 3;
    bool turnArmed_ = false;
    bool wasDead_ = false;
    int deaths_ = 0;
    int armedFrames_ = 0;
    int itemsUsed_ = 0;
    int grenades_ = 0;
    float nextThrow_ = 0.0f;
    bool aimTapped_ = false;
    float aimSince_ = 0.0f;
    float roamYaw_ = 0.0f;
    float nextRoam_ = 0.0f;
    float nextItem_ = 0.0f;
    float stuckSince_ = 0.0f;
    glm::vec3 stuckAt_{0.0f};
};

}  // namespace app
