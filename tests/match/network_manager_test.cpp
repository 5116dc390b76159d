// The game's NetworkManager against a real relay server on loopback, with
// further players played by plain relay clients.

#include "match/network_manager.h"

#include <gtest/gtest.h>

#include "match/join_time_rules.h"
#include "match/object_manager.h"
#include "tests/match/relay_match.h"

namespace {

using matchtest::PlainPeer;

// Sets the game's own NetworkManager, which is reached through static calls, against separate
// plain clients on one loopback relay. Answers arrive some time after a request, so the tests wait
// with Until before they look at a result.
class OverTheRelay : public matchtest::RelayMatch {
protected:
    void SetUp() override { Start(Relay::Loopback); }

    // Returns only after the wait for the peer to enter its room, so a later join can count on
    // finding it. The checks are EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    PlainPeer& PeerInRoom(const std::string& nick, PLAY_MODE mode, PLAY_TYPE type, int grade) {
        PlainPeer& p = NewPeer(nick, type);
        EXPECT_TRUE(p.CreateMatchRoom(mode, type, grade));
        EXPECT_TRUE(Until([&] { return p.joined; }));
        return p;
    }
    // Gives an empty name outside a room, so two players without a room would compare equal. Wait
    // for the joins before comparing names.
    std::string RoomOf(PlainPeer& p) { return p->CurrentRoom() ? p->CurrentRoom()->name : ""; }
    std::string GameRoom() {
        return NetworkManager::GetRoom() ? NetworkManager::GetRoom()->name : "";
    }
    // Gone from the relay for good (not only on the way out).
    bool GameDisconnected() {
        return NetworkManager::GetClient()->State() == relay::ClientState::Disconnected;
    }
};

TEST_F(OverTheRelay, SameModeAndGradeMeetAnotherGradeDoesNot) {
    PlayManager::SetMode(PLAY_MODE::DEFAULT);
    PlainPeer& grade2 = PeerInRoom("two", PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, 2);

    // A grade-1 player does not meet the grade-2 room: one miss, then his own room.
    GameJoin(1, 0);
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    // Each entry holds success and code, with -1 beside a success. The missed random join is not
    // reported on its own: the caller sees one result, for the room that was created in the end.
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{true, -1}}));
    EXPECT_NE(GameRoom(), RoomOf(grade2));
    EXPECT_TRUE(NetworkManager::IsCreate());
    // Both values follow from grade 1: two seats, and "zombie" set to 1 from the start.
    EXPECT_EQ(NetworkManager::GetRoom()->maxPlayers, 2);
    EXPECT_EQ(NetworkManager::GetRoom()->properties.at("zombie"), relay::Value(int32_t{1}));

    // Another grade-1 player finds it; a grade-2 player finds the other.
    PlainPeer& one = NewPeer("one");
    // The game's room has two seats and the game holds one, so this player takes the last.
    ASSERT_TRUE(one.JoinMatchRandom(PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, 1));
    PlainPeer& two = NewPeer("two-b");
    ASSERT_TRUE(two.JoinMatchRandom(PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, 2));
    ASSERT_TRUE(Until([&] { return one.joined && two.joined; }));
    EXPECT_EQ(RoomOf(one), GameRoom());
    EXPECT_EQ(RoomOf(two), RoomOf(grade2));
    EXPECT_EQ(NetworkManager::GetPlayerCount(), 2);
}

TEST_F(OverTheRelay, AZombiePlayerJoinsOnlyRoomsWithoutZombiesAndMarksThem) {
    PlayManager::SetMode(PLAY_MODE::DEFAULT);
    PlayManager::SetPlayType(PLAY_TYPE::ZOMBIE);
    // This room must be passed over because of its mark, which leaves the grade-2 room as the only
    // match.
    PlainPeer& low = PeerInRoom("low", PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, 1);  // "zombie" 1
    PlainPeer& open = PeerInRoom("open", PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, 2);

    GameJoin(1, 0);  // a zombie's grade does not count
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results.back(), std::make_pair(true, -1));
    EXPECT_EQ(GameRoom(), RoomOf(open));
    EXPECT_FALSE(NetworkManager::IsCreate());
    // Everyone leaves before the second half, in which the game has to make a room of its own and
    // become its master.
    NetworkManager::Disconnect();
    low->Disconnect();
    open->Disconnect();
    ASSERT_TRUE(Until([&] { return GameDisconnected(); }));

    // As a human master of a room without zombies, a zombie-type joiner marks it.
    PlayManager::SetPlayType(PLAY_TYPE::HUMAN);
    // The rule for arrivals is installed before the join, so that it is in place when the watcher
    // and the zombie-type player enter.
    NetworkManager::SetPlayerConnectedCallback(&JoinTimeRules::OnPlayerEntered);
    // Without this the wait below would end at once on the result of the first half.
    results.clear();
    // Grade 0 makes a room of seven with "zombie" 0, which has space for both peers and still
    // matches a zombie-type player's filter.
    GameJoin(0, 0);
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    ASSERT_TRUE(NetworkManager::IsMasterClient());
    PlainPeer& watcher = NewPeer("watcher");
    ASSERT_TRUE(watcher.JoinMatchRandom(PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, 0));
    ASSERT_TRUE(Until([&] { return watcher.joined; }));
    PlainPeer& zombie = NewPeer("zombie", PLAY_TYPE::ZOMBIE);
    ASSERT_TRUE(zombie.JoinMatchRandom(PLAY_MODE::DEFAULT, PLAY_TYPE::ZOMBIE, 0));
    ASSERT_TRUE(Until([&] { return zombie.joined; }));
    EXPECT_EQ(RoomOf(zombie), GameRoom());
    // A null room counts as unmarked, which keeps the wait going instead of reading through the
    // pointer.
    auto marked = [](const relay::RoomState* room) {
        return room && room->properties.at("zombie") == relay::Value(int32_t{1});
    };
    // Each client holds its own copy of the room's properties, so the change has to show in all
    // three.
    ASSERT_TRUE(Until([&] {
        return marked(NetworkManager::GetRoom()) && marked(watcher->CurrentRoom()) &&
               marked(zombie->CurrentRoom());
    }));
    // The next zombie-type player no longer finds it.
    PlainPeer& second = NewPeer("zombie-2", PLAY_TYPE::ZOMBIE);
    // A true return only means that the request went out; the miss itself shows in randomFailures.
    // Three of seven seats are taken, so the room is refused for its mark and not for being full.
    ASSERT_TRUE(second.JoinMatchRandom(PLAY_MODE::DEFAULT, PLAY_TYPE::ZOMBIE, 0));
    ASSERT_TRUE(Until([&] { return second.randomFailures == 1; }));

    // When the zombie-type player leaves and none remains, the mark goes.
    NetworkManager::SetPlayerDisconnectedCallback(&JoinTimeRules::OnPlayerLeft);
    // The watcher's copy held 1 before, so seeing 0 there proves that the removal travelled
    // through the relay.
    zombie->Disconnect();
    ASSERT_TRUE(Until([&] {
        const relay::RoomState* room = watcher->CurrentRoom();
        return room && room->properties.at("zombie") == relay::Value(int32_t{0});
    }));
}

TEST_F(OverTheRelay, TheTwoTeamModeTriesFiveTimesThreeSecondsApartThenCreates) {
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    // Connecting first keeps the time needed to reach the lobby out of the measured gaps.
    ASSERT_TRUE(NetworkManager::Connect(false));
    ASSERT_TRUE(Until([] { return NetworkManager::GetClient()->InLobby(); }));
    testsupport::LogCapture log;
    // The second argument counts the retries after the first attempt, so 4 gives five tries,
    // logged as retry 4 down to retry 0.
    GameJoin(0, 4);
    std::vector<float> tries;
    // Lives outside the wait's condition, which runs again and again, so each log line is examined
    // once and each try is stamped with the time at which it was first noticed.
    size_t seen = 0;
    // Five tries have four gaps of three seconds, so about 12 seconds of game time must fit within
    // the limit passed at the end.
    ASSERT_TRUE(Until(
        [&] {
            for (; seen < log.lines().size(); ++seen)
                if (log.lines()[seen].find("join start : retry ") != std::string::npos)
                    tries.push_back(engine::Time::time());
            return !results.empty();
        },
        6000));
    // Gives a surplus second result the chance to arrive before the list is compared.
    Settle();
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{true, -1}}));
    ASSERT_EQ(tries.size(), 5u);
    // The times are taken when the log is polled, not when the line is written, hence the
    // tolerance.
    for (size_t i = 1; i < tries.size(); ++i) EXPECT_NEAR(tries[i] - tries[i - 1], 3.0f, 0.2f);
    std::vector<std::string> order;
    for (const std::string& line : log.lines())
        if (line.find("join start") != std::string::npos || line == "Create Room!" ||
            line == "No empty room" || line == "retry Room!")
            order.push_back(line);
    // The order matters as well as the count: each of the first four misses is followed by a
    // retry, and only the last one by creating a room.
    EXPECT_EQ(order,
              (std::vector<std::string>{"join start : retry 4", "No empty room", "retry Room!",
                                        "join start : retry 3", "No empty room", "retry Room!",
                                        "join start : retry 2", "No empty room", "retry Room!",
                                        "join start : retry 1", "No empty room", "retry Room!",
                                        "join start : retry 0", "No empty room", "Create Room!"}));
    EXPECT_EQ(NetworkManager::GetRoom()->maxPlayers, 6);
    EXPECT_TRUE(NetworkManager::IsCreate());
}

TEST_F(OverTheRelay, NamedJoinsReportTheRelaysCodesAsTextsTheLobbyShows) {
    PlainPeer& host = NewPeer("host");
    relay::RoomOptions full;
    full.name = "full-room";
    // The host takes the only seat, so the room is full as soon as it exists.
    full.maxPlayers = 1;
    ASSERT_TRUE(host->CreateRoom(full));
    ASSERT_TRUE(Until([&] { return host.joined; }));

    ASSERT_TRUE(NetworkManager::Connect(false));
    ASSERT_TRUE(Until([] { return NetworkManager::GetClient()->InLobby(); }));
    NetworkManager::JoinRoom("full-room", Keep());
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results.back(), std::make_pair(false, 32765));
    EXPECT_STREQ(NetworkManager::JoinFailedMessage(results.back().second),
                 "net_join_failed_full_room");
    // After a full room, and below after a missing one, the game drops its connection, and its
    // message queue must be running again by then.
    ASSERT_TRUE(Until([&] { return GameDisconnected(); }));
    EXPECT_TRUE(NetworkManager::IsMessageQueueRunning());

    // Asked while disconnected, the name is kept and joined after the lobby.
    results.clear();
    NetworkManager::JoinRoom("no-such-room", Keep());
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results.back(), std::make_pair(false, 32758));
    // A first join and a rejoin word the same code differently: MatchOutcome answers 32758 with
    // "game_does_not_exist".
    EXPECT_STREQ(NetworkManager::JoinFailedMessage(32758), "net_join_failed_not_exist");
    EXPECT_STREQ(NetworkManager::JoinFailedMessage(-1), "net_join_failed");
    ASSERT_TRUE(Until([&] { return GameDisconnected(); }));

    // Any other refusal stays connected.
    relay::RoomOptions closed;
    closed.name = "closed-room";
    // A closed room has its own reason for refusal, but the caller gets the general code -1.
    closed.open = false;
    PlainPeer& other = NewPeer("other");
    ASSERT_TRUE(other->CreateRoom(closed));
    ASSERT_TRUE(Until([&] { return other.joined; }));
    results.clear();
    NetworkManager::JoinRoom("closed-room", Keep());
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results.back(), std::make_pair(false, -1));
    // Lets some time pass first, so that a disconnect which came late would still be caught.
    Settle();
    EXPECT_TRUE(NetworkManager::IsConnected());

    // A named join while disconnected joins that room, not a random one.
    NetworkManager::Disconnect();
    ASSERT_TRUE(Until([&] { return GameDisconnected(); }));
    relay::RoomOptions friends;
    friends.name = "friends-room";
    PlainPeer& host2 = NewPeer("host2");
    ASSERT_TRUE(host2->CreateRoom(friends));
    ASSERT_TRUE(Until([&] { return host2.joined; }));
    results.clear();
    NetworkManager::JoinRoom("friends-room", Keep());
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results.back(), std::make_pair(true, -1));
    EXPECT_EQ(GameRoom(), "friends-room");
}

TEST_F(OverTheRelay, ALateJoinerGetsTheMastersClocksAndScores) {
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    GameJoin(0, 0);
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    SpawnGamePlayer();
    // The clocks and scores differ from each other and from zero, so a swapped or unset value
    // would show. Both times are exact in a float, which lets the test compare them for equality.
    NetworkManager::SetRoomTime(123.5f);
    ObjectManager::SetTreasureTime(42.25f);
    TeamManager::SetTeamScore(TEAM_TYPE::RED_TEAM, 300);
    TeamManager::SetTeamScore(TEAM_TYPE::BLUE_TEAM, 700);
    // The master greets each newcomer's character when it appears.
    engine::Resources::RegisterTemplate(matchtest::kPlayerPath, [this](engine::GameObject& root) {
        auto* view = root.AddComponent<NetworkView>();
        auto* c = root.AddComponent<matchtest::FakeCharacter>();
        MatchWideReceivers::Register(*view);
        roster.Add(c);
        if (!view->IsMine()) JoinTimeRules::SendClocksTo(view);
    });

    PlainPeer& late = NewPeer("late");
    ASSERT_TRUE(late->JoinRoom(GameRoom()));
    ASSERT_TRUE(Until([&] { return late.joined; }));
    const relay::NetworkObject* mine = late.SpawnPlayer();
    // Only the score call is waited for, yet both clocks are checked right after it, so the test
    // relies on the score being sent last.
    ASSERT_TRUE(Until([&] { return late.Calls(rpc::RpcTeamScore).size() == 1; }));
    // Requires one single call, made on the newcomer's own view and sent by the master, then hands
    // back its arguments.
    auto only = [&](const char* method) {
        std::vector<relay::RpcCall> calls = late.Calls(method);
        EXPECT_EQ(calls.size(), 1u) << method;
        EXPECT_EQ(calls[0].viewId, mine->viewId) << method;
        EXPECT_TRUE(calls[0].senderWasMaster) << method;
        return calls[0].args;
    };
    EXPECT_EQ(only(rpc::RpcRoomTime), relay::ValueArray{relay::Value(123.5f)});
    EXPECT_EQ(only(rpc::RpcTreasureTime), relay::ValueArray{relay::Value(42.25f)});
    EXPECT_EQ(only(rpc::RpcTeamScore),
              (relay::ValueArray{relay::Value(int32_t{300}), relay::Value(int32_t{700})}));
}

TEST_F(OverTheRelay, MatchWideCallsCountOnlyFromTheMaster) {
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    PlainPeer& master = PeerInRoom("master", PLAY_MODE::TEAM_POINT, PLAY_TYPE::HUMAN, 0);
    // The same mode leads the game into the peer's room, so here the game is an ordinary member
    // and not the master.
    GameJoin(0, 0);
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    PlainPeer& forger = NewPeer("forger");
    ASSERT_TRUE(forger->JoinRoom(RoomOf(master)));
    ASSERT_TRUE(Until([&] { return forger.joined; }));
    matchtest::FakeCharacter* me = SpawnGamePlayer();
    ASSERT_NE(me, nullptr);
    int32_t myView = me->GetView()->GetViewID();
    const relay::NetworkObject* forgerView = forger.SpawnPlayer();
    // The game must know the forger's view before calls made through that view can be judged.
    ASSERT_TRUE(Until([&] { return NetworkManager::FindView(forgerView->viewId) != nullptr; }));
    NetworkManager::SetRoomTime(10.0f);

    testsupport::LogCapture log;
    relay::RpcTarget all = relay::RpcTarget::All();
    // Four calls that must be dropped: the room time through the sender's own view and through the
    // game's, a team score, and a team number for a view that belongs to someone else. The view
    // used does not matter for the match-wide ones.
    forger->Rpc(forgerView->viewId, rpc::RpcRoomTime, all, {relay::Value(555.0f)});
    forger->Rpc(myView, rpc::RpcRoomTime, all, {relay::Value(555.0f)});
    forger->Rpc(forgerView->viewId, rpc::RpcTeamScore, all,
                {relay::Value(int32_t{10000}), relay::Value(int32_t{0})});
    forger->Rpc(myView, rpc::RpcTeamNumber, all, {relay::Value(int32_t{2})});
    // Its own team number it may announce.
    forger->Rpc(forgerView->viewId, rpc::RpcTeamNumber, all, {relay::Value(int32_t{1})});
    // The permitted call was sent last by the same client, so once it has arrived the four before
    // it have been handled too.
    ASSERT_TRUE(Until([&] { return !teamNumbers[forgerView->viewId].empty(); }));
    Settle();
    EXPECT_EQ(NetworkManager::GetRoomTime(), 10.0f);
    EXPECT_EQ(TeamManager::GetTeamScore(TEAM_TYPE::RED_TEAM), 0);
    EXPECT_TRUE(teamNumbers[myView].empty());
    EXPECT_EQ(teamNumbers[forgerView->viewId], std::vector<int>{1});
    // Counting the log lines shows that each of the four was refused, not merely lost or
    // overwritten.
    EXPECT_EQ(log.Count("who may not send it; dropped"), 4u);

    // The master's word stands, also through someone else's view.
    master->Rpc(forgerView->viewId, rpc::RpcRoomTime, all, {relay::Value(77.5f)});
    master->Rpc(myView, rpc::RpcTeamScore, all,
                {relay::Value(int32_t{1200}), relay::Value(int32_t{800})});
    // The score is the second of the master's two calls, so the new room time is expected to be in
    // place as well.
    ASSERT_TRUE(Until([] { return TeamManager::GetTeamScore(TEAM_TYPE::BLUE_TEAM) == 800; }));
    EXPECT_EQ(NetworkManager::GetRoomTime(), 77.5f);
    EXPECT_EQ(TeamManager::GetTeamScore(TEAM_TYPE::RED_TEAM), 1200);

    // A non-master's two-team clock stops short of the end until the master's arrives.
    NetworkManager::SetRoomTime(559.99f);
    Settle(5);
    NetworkManager::UpdateRoomTime(0.5f);
    EXPECT_FLOAT_EQ(NetworkManager::GetRoomTime(), 559.99f);
    master->Rpc(forgerView->viewId, rpc::RpcRoomTime, all, {relay::Value(560.0f)});
    ASSERT_TRUE(Until([] { return NetworkManager::GetRoomTime() == 560.0f; }));
}

}  // namespace
