#include "combat/projectile_flight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Flown {
    int frames = 0;
    bool arrived = false;
    glm::vec3 end{0.0f};
    float peakAboveLine = -1e9f;  // the arc's greatest height above the line between the ends
};

// Flies frame by frame as a projectile does, up to a frame limit.
Flown Fly(glm::vec3 start, glm::vec3 target, float speed, float curve, int limit = 10000) {
    Flown f;
    glm::vec3 pos = start;
    const float flatTotal = glm::length(glm::vec3(target.x - start.x, 0, target.z - start.z));
    while (f.frames < limit) {
        ProjectileFlight::Step s =
            ProjectileFlight::Advance(pos, target, start, speed, curve, kStep);
        pos += s.move;
        ++f.frames;
        const float gone =
            flatTotal - glm::length(glm::vec3(target.x - pos.x, 0, target.z - pos.z));
        const float line = start.y + (flatTotal > 0 ? gone / flatTotal : 1) * (target.y - start.y);
        f.peakAboveLine = std::max(f.peakAboveLine, pos.y - line);
        if (s.finish) {
            f.arrived = true;
            break;
        }
    }
    f.end = pos;
    return f;
}

TEST(ProjectileFlight, ALevelShotArrivesAfterItsTravelTime) {
    const glm::vec3 launch{0, 1.2f, 0}, target{30, 0, 40};  // 50 away on the ground
    const float speed = 60;
    EXPECT_FLOAT_EQ(ProjectileFlight::TravelTime(launch, target, speed), 50.0f / 60.0f);
    Flown f = Fly(launch, target, speed, 0);
    ASSERT_TRUE(f.arrived);
    EXPECT_NEAR(f.frames, 50, 1);  // one unit a frame, give or take rounding
    EXPECT_NEAR(f.end.x, 30, 1e-3f);
    EXPECT_NEAR(f.end.z, 40, 1e-3f);
    EXPECT_FLOAT_EQ(f.end.y, 1.2f);  // level at the launch height
}

TEST(ProjectileFlight, AnArcPeaksNearTheMiddle) {
    // From (0, 1, 0) to (10, 0, 0) with curve 0.5: about (10 + 1) x 0.5 up.
    Flown f = Fly({0, 1, 0}, {10, 0, 0}, 20, 0.5f);
    ASSERT_TRUE(f.arrived);
    EXPECT_NEAR(f.peakAboveLine, 5.5f, 0.15f);
    const float middle = ProjectileFlight::ArcHeight({0, 1, 0}, {10, 0, 0}, 5.5f, 0.5f);
    EXPECT_NEAR(middle, 5.5f + 0.5f, 1e-4f);  // at half the length: the peak over a height of 0.5
    EXPECT_NEAR(ProjectileFlight::ArcHeight({0, 1, 0}, {10, 0, 0}, 11, 0.5f), 1.0f, 1e-4f);
}

TEST(ProjectileFlight, FlightsThatCannotProgressEndAtOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        glm::vec3 pos, target;
        float speed;
    };
    const Case cases[] = {
        {"no speed", {0, 1, 0}, {10, 0, 0}, 0},
        {"a negative speed", {0, 1, 0}, {10, 0, 0}, -5},
        {"a target straight below", {3, 5, 3}, {3, 0, 3}, 60},
        {"already there", {3, 0, 3}, {3, 0, 3}, 60},
        {"a target that is no number", {0, 0, 0}, {nan, 0, 0}, 60},
        {"a speed that is no number", {0, 0, 0}, {10, 0, 0}, nan},
    };
    for (const Case& c : cases) {
        for (float curve : {0.0f, 0.5f}) {
            Flown f = Fly(c.pos, c.target, c.speed, curve, 2);
            EXPECT_TRUE(f.arrived) << c.what << " curve " << curve;
            EXPECT_EQ(f.frames, 1) << c.what << " curve " << curve;
        }
    }
    EXPECT_EQ(ProjectileFlight::TravelTime({0, 0, 0}, {10, 0, 0}, 0), 0.0f);
}

TEST(ProjectileFlight, TheLastStrideLandsOnTheTarget) {
    // A stride that covers the rest to within rounding still arrives this frame.
    ProjectileFlight::Step s =
        ProjectileFlight::Advance({0, 0, 0}, {1.0000001f, 0, 0}, {0, 0, 0}, 60, 0, kStep);
    EXPECT_TRUE(s.finish);
    EXPECT_FLOAT_EQ(s.move.x, 1.0000001f);
    // A longer way does not.
    s = ProjectileFlight::Advance({0, 0, 0}, {1.01f, 0, 0}, {0, 0, 0}, 60, 0, kStep);
    EXPECT_FALSE(s.finish);
    EXPECT_FLOAT_EQ(s.move.x, 1.0f);
}

}  // namespace
