// The autoplay's hands in a real match: its touches on the pad must turn the
// character towards an enemy and fire the mounted weapon at it.

#include "app/game/autoplay_pilot.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "match/regen_point.h"
#include "tests/scenes/play_world.h"

namespace {

using playtest::PlayWorld;

TEST(MatchPilot, TurnsToAnEnemyBehindItAndShootsItThroughThePad) {
    PlayWorld<2> w(PLAY_MODE::DEFAULT, {}, /*standIns=*/false);
    ASSERT_TRUE(w.EnterAll());
    app::MatchPilot pilotA(1), pilotB(2);
    // Both answer their start prompts and wait out the countdown.
    ASSERT_TRUE(w.rig.StepUntil(
        [&] {
            w.In(0, [&] { pilotA.Frame(); });
            w.In(1, [&] { pilotB.Frame(); });
            return w.In(0, [&] { return w.Me(0)->IsContol(); }) &&
                   w.In(1, [&] { return w.Me(1)->IsContol(); });
        },
        1200));

    // Two spawn points of the field 6 to 25 m apart: A stands on one with
    // its back to B, who stands on the other and does nothing more.
    const auto [at, behind] = w.In(0, [] {
        std::vector<glm::vec3> points;
        for (RegenPoint* p : engine::FindObjectsOfType<RegenPoint>())
            points.push_back(p->transform()->position());
        for (const glm::vec3& a : points)
            for (const glm::vec3& b : points)
                if (const float d = glm::distance(a, b); d > 6.0f && d < 25.0f)
                    return std::pair{a, b};
        return std::pair{glm::vec3(0.0f), glm::vec3(0.0f)};
    });
    ASSERT_NE(at, behind);
    const glm::vec3 away = glm::normalize(glm::vec3(at.x - behind.x, 0.0f, at.z - behind.z));
    w.In(0, [&] { w.Me(0)->Warp(at, glm::quatLookAt(-away, glm::vec3(0, 1, 0))); });
    w.In(1, [&] { w.Me(1)->Warp(behind, glm::quat(1, 0, 0, 0)); });
    const int32_t actorB = w.Actor(1);
    ASSERT_TRUE(w.rig.StepUntil([&] {
        return w.In(0, [&] {
            Player* copy = ObjectManager::FindPlayer(actorB);
            return copy && glm::distance(copy->transform()->position(), behind) < 1.0f;
        });
    }));
    ASSERT_GT(glm::dot(w.In(0, [&] { return w.Me(0)->transform()->forward(); }), away), 0.9f);

    // The zombies and bots of the field are left to themselves: B is A's
    // enemy here.
    pilotA.SetPlayersOnly(true);
    bool facing = false;
    for (int frame = 0; frame < 1800 && !(facing && pilotA.shotsHeld() > 30); ++frame) {
        w.In(0, [&] { pilotA.Frame(); });
        w.rig.Step();
        facing = glm::dot(w.In(0, [&] { return w.Me(0)->transform()->forward(); }), away) < -0.9f;
    }
    EXPECT_TRUE(facing);
    EXPECT_GT(pilotA.shotsHeld(), 30);
    // Held on the shot button while facing him, the automatic mode hits.
    bool hurt = false;
    for (int frame = 0; frame < 600 && !hurt; ++frame) {
        w.In(0, [&] { pilotA.Frame(); });
        w.rig.Step();
        hurt = w.In(1, [&] { return w.Me(1)->GetHPRate() < 1.0f; });
    }
    EXPECT_TRUE(hurt);
    w.In(0, [&] { pilotA.Release(); });
}

}  // namespace
