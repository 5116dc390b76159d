// The same seed and the same inputs give the same match: three whole
// clients play the two-team mode from the first join past the deal, and
// every client's state digest agrees, frame by frame, across two runs.

#include <gtest/gtest.h>

#include <vector>

#include "match/team_manager.h"
#include "tests/match/client_world.h"
#include "tests/support/state_hash.h"

namespace {

constexpr int kRounds = 320;  // 80 s of quarter-second frames: wait, ready, deal

struct Inputs {
    uint64_t seed = 7;
    // Round at which the first client adds red points (none: -1).
    int redPointsAt = -1;
};

// Every client's digest after every round.
std::vector<uint64_t> Play(const Inputs& in) {
    testsupport::MatchRigOptions o;
    o.seed = in.seed;
    o.step = 0.25;
    matchtest::ClientWorld<3> world(o);
    world.EnableTimeline();
    std::vector<bool> spawned(3, false);
    std::vector<uint64_t> digests;
    for (int round = 0; round < kRounds; ++round) {
        if (round == 0) world.Join(0);
        if (round == 12) {
            world.Join(1);
            world.Join(2);
        }
        for (size_t i = 0; i < 3; ++i)
            if (world.joined[i] && !spawned[i]) {
                world.In(i, [&] { world.chars[i].SpawnPlayer(); });
                spawned[i] = true;
            }
        if (round == in.redPointsAt)
            world.In(0, [] { TeamManager::AddTeamScore(TEAM_TYPE::RED_TEAM, 100); });
        world.rig.Step();
        for (size_t i = 0; i < 3; ++i)
            digests.push_back(
                world.In(i, [] { return testsupport::StateHash::OfCurrentClient(); }));
    }
    // The script reached the deal on every client, or the runs prove little.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(spawned[i]) << i;
        EXPECT_TRUE(world.In(i, [] { return TeamManager::GetStart(); })) << i;
        EXPECT_EQ(world.Bots(i), 3u) << i;
    }
    return digests;
}

TEST(Determinism, TheSameSeedAndInputsGiveTheSameStateEveryFrame) {
    const std::vector<uint64_t> first = Play({});
    const std::vector<uint64_t> second = Play({});
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "client " << i % 3 << " differs after round " << i / 3;

    // The digest sees the state: one more input (red points on the first
    // client) changes that client's digest from then on, not before.
    const std::vector<uint64_t> other = Play({.redPointsAt = 250});
    EXPECT_EQ(other[249 * 3], first[249 * 3]);
    EXPECT_NE(other[250 * 3], first[250 * 3]);
    EXPECT_NE(other[(kRounds - 1) * 3], first[(kRounds - 1) * 3]);
}

}  // namespace
