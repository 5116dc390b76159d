#pragma once
// How far a projectile goes in one frame and when it arrives: level
// flights at their launch height, arcs for thrown weapons.
//
// A flight that cannot make progress (no speed, or already over its
// target point) ends in the frame it is asked about, so a projectile never
// holds its pool slot for ever.

#include <glm/vec3.hpp>

class ProjectileFlight {
public:
    // Records with a curve above this fly an arc.
    static constexpr float CURVE_THRESHOLD = 0.01f;
    // Squared slack of the arrival test, so rounding of the last step does
    // not leave a projectile a hair short of its target for another frame.
    static constexpr float ARRIVAL_SLACK_SQ = 1e-6f;

    struct Step {
        glm::vec3 move{0.0f};
        bool finish = false;  // the projectile reaches its target point with this move
    };

    // One frame from `pos` toward `target` at `speed` units per second.
    // With `curve` above the threshold the height follows the arc that
    // started at `start`; otherwise move.y is 0.
    static Step Advance(const glm::vec3& pos, const glm::vec3& target, const glm::vec3& start,
                        float speed, float curve, float dt);

    // Height of the arc from `start` to `target` when `flatLeft` of the
    // flat distance remains: the peak is about (flat length + 1) x curve
    // above the line between the two heights, in the middle.
    static float ArcHeight(const glm::vec3& start, const glm::vec3& target, float flatLeft,
                           float curve);

    // Seconds a flight from `launch` to `target` takes (horizontal
    // distance over speed); 0 without speed.
    static float TravelTime(const glm::vec3& launch, const glm::vec3& target, float speed);

    static bool Curved(float curve) { return curve > CURVE_THRESHOLD; }
};
