// The match scenes over the test rig: real clients on the field map, the
// master's first wave and spawning, the start prompt, joins and leaves,
// the crates and the item cap, a lost link and its rejoin.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "hud/start_position_ui.h"
#include "match/match_protocol.h"
#include "match/regen_point.h"
#include "tests/scenes/play_world.h"

namespace playtest {
namespace {

constexpr size_t A = 0, B = 1, C = 2;

// Zombies of the first wave: normal and special, treasure aside.
size_t WaveZombies(PlayWorld<3>& w, size_t i) {
    return w.Objects(i, "Prefab/Zombie") - w.Objects(i, "Prefab/Zombie_Treasure");
}

TEST(PlayScene, TheFirstWaveComesOncePerMatchAlsoAfterTheMasterLeaves) {
    PlayWorld<3> w(PLAY_MODE::DEFAULT);
    w.Enter(A);
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.Playing(A); }));
    w.rig.Step(2);
    EXPECT_EQ(w.Objects(A, "Prefab/Zombie"), 40u);
    EXPECT_EQ(w.Objects(A, "Prefab/Zombie_Special_"), 8u);
    EXPECT_EQ(w.Objects(A, "Prefab/AIPlayer"), 3u);
    EXPECT_TRUE(
        w.In(A, [] { return NetworkManager::CheckCustomProperties(RoomProperties::WAVE); }));

    w.Enter(B);
    w.Enter(C);
    ASSERT_TRUE(w.rig.StepUntil([&] { return w.Playing(B) && w.Playing(C); }));
    w.rig.Step(5);
    EXPECT_EQ(WaveZombies(w, B), 40u);

    // The master goes; the next master runs the match without a second wave.
    w.In(A, [] { NetworkManager::Disconnect(); });
    ASSERT_TRUE(w.rig.StepUntil([&] {
        return w.In(B, [] { return NetworkManager::IsMasterClient(); }) ||
               w.In(C, [] { return NetworkManager::IsMasterClient(); });
    }));
    w.rig.Step(120);
    for (size_t i : {B, C}) {
        EXPECT_EQ(WaveZombies(w, i), 40u) << i;  // the grade-0 cap holds them at 40 too
        EXPECT_LE(w.Objects(i, "Prefab/AIPlayer"), 4u) << i;
    }
}

}  // namespace
}  // namespace playtest
