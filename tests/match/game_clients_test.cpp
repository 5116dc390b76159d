// Several real game clients in one process, meeting over the in-process
// relay with the tickets the embedded backend gave them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <set>
#include <thread>

#include "match/network_manager.h"
#include "match/play_manager.h"
#include "match/team_manager.h"
#include "platform/relay/in_process_network.h"
#include "tests/match/client_world.h"

namespace {

using matchtest::FakeCharacter;

// Three clients in the two-team mode on quarter-second frames.
class ThreeClients : public ::testing::Test, public matchtest::ClientWorld<3> {
protected:
    ThreeClients() : ClientWorld(Options()) {}
    static testsupport::MatchRigOptions Options() {
        testsupport::MatchRigOptions o;
        o.step = 0.25;
        return o;
    }
    int32_t Actor(size_t i) {
        return In(i, [] { return NetworkManager::GetLocalActor(); });
    }
};

TEST_F(ThreeClients, MeetPassCallsAndHandTheRoomToTheNextMaster) {
    const size_t A = 0, B = 1, C = 2;
    Join(A);
    ASSERT_TRUE(rig.StepUntil([&] { return joined[A]; }));
    EXPECT_TRUE(
        In(A, [] { return NetworkManager::IsCreate() && NetworkManager::IsMasterClient(); }));
    Join(B);
    Join(C);
    ASSERT_TRUE(rig.StepUntil([&] { return joined[B] && joined[C]; }));
    const std::string room = In(A, [] { return NetworkManager::GetRoom()->name; });
    EXPECT_EQ(In(B, [] { return NetworkManager::GetRoom()->name; }), room);
    EXPECT_EQ(In(C, [] { return NetworkManager::GetRoom()->name; }), room);
    EXPECT_FALSE(In(B, [] { return NetworkManager::IsCreate(); }));

    // Each sees the other two: as relay players, by their backend accounts,
    // and as characters.
    for (size_t i : {A, B, C}) In(i, [&] { chars[i].SpawnPlayer(); });
    ASSERT_TRUE(
        rig.StepUntil([&] { return Players(A) == 3 && Players(B) == 3 && Players(C) == 3; }));
    for (size_t i : {A, B, C}) {
        In(i, [&] {
            EXPECT_EQ(NetworkManager::GetPlayerCount(), 3) << i;
            std::set<std::string> others;
            for (const relay::Player* p : NetworkManager::GetClient()->Players())
                if (p->actor != NetworkManager::GetLocalActor())
                    others.insert(NetworkManager::GetUserIdOf(p->actor));
            std::set<std::string> expected;
            for (size_t j : {A, B, C})
                if (j != i) expected.insert(rig.UserIdOf(j));
            EXPECT_EQ(others, expected) << i;
        });
    }

    // A call from A reaches B's and C's copies of A's character, stamped
    // with A's actor and as the master's.
    const int32_t actorA = Actor(A);
    const int32_t viewA = In(A, [] { return NetworkManager::GetMaster()->GetViewID(); });
    ASSERT_TRUE(In(A, [] {
        return NetworkManager::GetMaster()->RPC(matchtest::kProbe, relay::RpcTarget::Others(),
                                                int32_t{7});
    }));
    ASSERT_TRUE(rig.StepUntil(
        [&] { return !chars[B].probes[viewA].empty() && !chars[C].probes[viewA].empty(); }));
    for (size_t i : {B, C}) {
        ASSERT_EQ(chars[i].probes[viewA].size(), 1u) << i;
        const matchtest::ProbeCall& got = chars[i].probes[viewA][0];
        EXPECT_EQ(got.value, 7) << i;
        EXPECT_EQ(got.sender, actorA) << i;
        EXPECT_TRUE(got.senderWasMaster) << i;
    }
    EXPECT_TRUE(chars[A].probes[viewA].empty());

    // The ready phase: the master closes the room and fills every free place
    // with a bot, a room object every client has a copy of.
    EnableTimeline();
    In(A, [] { NetworkManager::SetRoomTime(50.0f); });
    ASSERT_TRUE(rig.StepUntil([&] { return Bots(A) == 3 && Bots(B) == 3 && Bots(C) == 3; }, 40));
    EXPECT_EQ(botsMade, (std::array<int, 3>{3, 0, 0}));  // only the master's rules ran
    std::vector<int32_t> botViews;
    In(C, [&] {
        for (FakeCharacter* bot : chars[C].roster.Live(chars[C].roster.bots))
            botViews.push_back(bot->GetView()->GetViewID());
    });

    EXPECT_FALSE(In(B, [] { return NetworkManager::IsMasterClient(); }));

    // A leaves. B becomes the master, and on its first frame as master its
    // rules fill the place A left.
    In(A, [] { NetworkManager::Disconnect(); });
    ASSERT_TRUE(
        rig.StepUntil([&] { return In(B, [] { return NetworkManager::IsMasterClient(); }); }, 40));
    EXPECT_FALSE(In(C, [] { return NetworkManager::IsMasterClient(); }));
    EXPECT_EQ(botsMade[B], 1);  // in the same frame it learnt it
    EXPECT_EQ(Bots(B), 4u);
    rig.Step(8);
    EXPECT_EQ(botsMade, (std::array<int, 3>{3, 1, 0}));  // the room is full again: no more
    EXPECT_EQ(In(B, [] { return NetworkManager::GetPlayerCount(); }), 2);

    // C's copies of A's bots outlive A.
    In(C, [&] {
        for (int32_t view : botViews) {
            NetworkView* copy = NetworkManager::FindView(view);
            ASSERT_NE(copy, nullptr) << view;
            EXPECT_FALSE(copy->IsBeingDestroyed()) << view;
            EXPECT_TRUE(copy->IsRoomObject()) << view;
        }
    });
    EXPECT_EQ(Bots(C), 4u);
    EXPECT_EQ(Players(C), 2u);
}

// The relay's time is the rig's: it moves by exactly one step a round on the
// server and on every client, and a real pause moves it not at all.
TEST_F(ThreeClients, RelayTimeMovesWithTheRigsRoundsAlone) {
    for (size_t i = 0; i < 3; ++i) Join(i);
    ASSERT_TRUE(rig.StepUntil([&] { return joined[0] && joined[1] && joined[2]; }));
    auto readings = [&] {
        std::array<uint32_t, 4> r{rig.relay().core().ServerTimeMs()};
        for (size_t i = 0; i < 3; ++i)
            r[i + 1] = In(i, [] { return NetworkManager::GetServerTimestamp(); });
        return r;
    };
    const std::array<uint32_t, 4> before = readings();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    rig.Step(0);
    EXPECT_EQ(readings(), before);
    rig.Step(40);
    const std::array<uint32_t, 4> after = readings();
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i] - before[i], 10000u) << "reading " << i;
}

}  // namespace
