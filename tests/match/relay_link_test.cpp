// NetworkManager's link details on an in-process relay: who the client is,
// the player table, the join callback's owner, the message queue around
// joins, the creator flag, calls through views and the send helpers.

#include <gtest/gtest.h>

#include "foundation/data/records/weapon_data.h"
#include "match/network_view.h"
#include "profile/ability_manager.h"
#include "profile/skin_manager.h"
#include "profile/user_manager.h"
#include "tests/match/relay_match.h"

namespace {

using matchtest::FakeCharacter;
using matchtest::PlainPeer;

// Fixture for the game's client on an in-process relay. Nothing moves on its own: Until and Settle
// step the engine, and each step also services the plain peers. Join outcomes collect in results
// as (joined, code) pairs.
class RelayLink : public matchtest::RelayMatch {
protected:
    // Start comes first because it builds the engine harness and initialises the managers; the
    // mode is then set on the initialised PlayManager.
    void SetUp() override {
        relay::ServerLimits limits;
        limits.maxPlayersPerRoom = 6;  // a room of 7 cannot be made here
        Start(Relay::InProcess, 1.0 / 60.0, limits);
        PlayManager::SetMode(PLAY_MODE::TEAM_POINT);  // rooms of 6
    }
    // Joins and waits for the first result. It needs results to be empty on entry: with an old
    // entry there, the wait would end before the join was answered. A failing ASSERT here leaves
    // only this helper, not the test that called it.
    void GameInRoom() {
        GameJoin(0, 0);
        ASSERT_TRUE(Until([&] { return !results.empty(); }));
        ASSERT_TRUE(NetworkManager::InRoom());
    }
    // Needs the game to be in a room already, since it reads that room's name. The checks are
    // EXPECTs because ASSERT cannot be used in a function that returns a value. The reference
    // stays good when more peers are added, as the peers live in a deque that grows only at its
    // end.
    PlainPeer& PeerInGameRoom(const std::string& nick = "peer", const std::string& user = "") {
        PlainPeer& p = NewPeer(nick, PLAY_TYPE::HUMAN, user);
        EXPECT_TRUE(p->JoinRoom(NetworkManager::GetRoom()->name));
        EXPECT_TRUE(Until([&] { return p.joined; }));
        // The peer knows of its join before the game has to. Waiting for the game's own player
        // table lets callers count players or address this one straight away.
        EXPECT_TRUE(
            Until([&] { return NetworkManager::GetClient()->FindPlayer(p->LocalActor()); }));
        return p;
    }
};

// One client goes through three identities in turn: no provider gives a guest id, a valid ticket
// gives the account's id, and a refused ticket gives no session at all.
TEST_F(RelayLink, AGuestUnlessTheBackendOffersATicket) {
    testsupport::LogCapture log;
    PlayManager::SetPlayType(PLAY_TYPE::ZOMBIE);
    UserManager::SetNickname("PLAYER_4821");
    SkinManager::Collect(12);
    SkinManager::Mount(12);
    // The abilities are set in the opposite order to the one expected below: the table reads
    // "36,1;38,3", so pairs of id and level are sorted by id, with the level 1 entry ahead of the
    // level 3 one. The HUMAN level 5 must not appear.
    AbilityManager::SetLevel(PLAY_TYPE::ZOMBIE, ABILITY::ACID_DAMAGE, 3);
    AbilityManager::SetLevel(PLAY_TYPE::ZOMBIE, ABILITY::DASH_SPEED, 1);
    AbilityManager::SetLevel(PLAY_TYPE::HUMAN, ABILITY::AR, 5);  // another play type's
    GameInRoom();
    // rfind with position 0 can only match at the very start, so a result of 0 means the id begins
    // with "guest-".
    EXPECT_EQ(NetworkManager::GetClient()->UserId().rfind("guest-", 0), 0u);
    // The player table every other client reads.
    PlainPeer& peer = PeerInGameRoom();
    // Read from the peer's copy of the table, which shows that the values went over the relay and
    // were not just set locally.
    const relay::Player* game = peer->FindPlayer(NetworkManager::GetLocalActor());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->nickname, "PLAYER_4821");
    EXPECT_EQ(game->properties, (relay::Properties{{"s", relay::Value("12")},
                                                   {"a", relay::Value("36,1;38,3")},
                                                   {"z", relay::Value(int32_t{1})}}));
    NetworkManager::Disconnect();
    ASSERT_TRUE(Until([] {
        return !NetworkManager::GetClient()->IsConnected() &&
               NetworkManager::GetClient()->State() == relay::ClientState::Disconnected;
    }));

    std::string ticket = TicketFor("account-17");
    // The ticket is captured by copy because the provider stays installed in NetworkManager until
    // another replaces it.
    NetworkManager::SetCredentialsProvider([ticket] {
        return RelayCredentials{"account-17", ticket};
    });
    ASSERT_TRUE(NetworkManager::Connect(false));
    ASSERT_TRUE(Until([] { return NetworkManager::GetClient()->InLobby(); }));
    EXPECT_EQ(NetworkManager::GetClient()->UserId(), "account-17");
    NetworkManager::Disconnect();
    ASSERT_TRUE(Until(
        [] { return NetworkManager::GetClient()->State() == relay::ClientState::Disconnected; }));

    // A refused ticket fails the join and never shows in the log.
    NetworkManager::SetCredentialsProvider([] {
        return RelayCredentials{"account-17", "forged-ticket-text"};
    });
    // Still holds the guest join's (true, -1). Without the clear, the wait below would end at once
    // and the check would look at that old entry.
    results.clear();
    GameJoin(0, 0);
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results.back(), std::make_pair(false, -1));
    EXPECT_TRUE(log.Contains("connect filed : "));
    EXPECT_FALSE(log.Contains("forged-ticket-text"));
    EXPECT_FALSE(log.Contains(ticket));
}

// A connect made only for the lobby has no callback of its own. If it fails, the handler left over
// from an earlier join must not be told, or a screen would hear of a join it never asked for.
TEST_F(RelayLink, AFailedLobbyOnlyConnectLeavesTheJoinSlotAlone) {
    testsupport::LogCapture log;
    GameInRoom();  // the slot keeps this join's handler
    NetworkManager::Disconnect();
    ASSERT_TRUE(Until(
        [] { return NetworkManager::GetClient()->State() == relay::ClientState::Disconnected; }));
    NetworkManager::SetCredentialsProvider([] {
        return RelayCredentials{"account-17", "forged-ticket-text"};
    });

    results.clear();
    ASSERT_TRUE(NetworkManager::Connect(false));
    // No callback is expected, so the log line is the only sign that the connect has failed. The
    // frames after it give a stray callback time to show up.
    ASSERT_TRUE(Until([&] { return log.Contains("connect filed : "); }));
    Settle(5);
    EXPECT_TRUE(results.empty());

    // A join waiting on the same failure still hears of it, once.
    GameJoin(0, 0);
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    Settle(5);
    // The whole vector is compared, not just its last entry, so a second report of the same
    // failure would fail the test.
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{false, -1}}));
}

// A callback built with an owner is dropped once that owner is destroyed, while the join itself
// carries on. The lambda writes to a local counter, so any call after the destruction shows as a
// count above 0.
TEST_F(RelayLink, AJoinCallbackDiesWithItsOwner) {
    auto* lobby = engine::GameObject::Create("Lobby")->AddComponent<engine::Behaviour>();
    int calls = 0;
    NetworkManager::JoinRoom(0, 0, OnJoinRoomCallback(lobby, [&](bool, int) { ++calls; }));
    engine::Destroy(lobby->gameObject());  // the scene goes before the relay answers
    ASSERT_TRUE(Until([] { return NetworkManager::InRoom(); }));
    Settle(5);
    EXPECT_EQ(calls, 0);

    // An owner that is still there hears the result.
    NetworkManager::Disconnect();
    ASSERT_TRUE(Until(
        [] { return NetworkManager::GetClient()->State() == relay::ClientState::Disconnected; }));
    auto* scene = engine::GameObject::Create("Scene")->AddComponent<engine::Behaviour>();
    NetworkManager::JoinRoom(0, 0, OnJoinRoomCallback(scene, [&](bool, int) { ++calls; }));
    // The count was still 0 after the first join, so reaching 1 can only come from the second
    // callback.
    ASSERT_TRUE(Until([&] { return calls == 1; }));
}

TEST_F(RelayLink, OnlyASuccessfulJoinPausesTheQueueAndOnlyACreatedRoomMakesTheCreator) {
    // The game's DEFAULT room of 7 is over this relay's cap: the creation fails.
    PlayManager::SetMode(PLAY_MODE::DEFAULT);
    GameJoin(0, 0);
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results.back(), std::make_pair(false, -1));
    EXPECT_FALSE(NetworkManager::IsCreate());
    EXPECT_TRUE(NetworkManager::IsMessageQueueRunning());

    // A failed rejoin leaves the queue running, so the offered retry can go on.
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    results.clear();
    // The rejoin flag checked next is set by the call itself, before any frame runs and so before
    // the relay can answer.
    NetworkManager::ReJoinRoom(
        "gone-room", [this](bool joined, int code) { results.emplace_back(joined, code); });
    EXPECT_TRUE(PlayManager::GetRejoin());
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    // A failed rejoin hands its own code to the callback, while the failed creation above gave -1.
    // Success also comes with -1, so the bool must be read first.
    EXPECT_EQ(results.back(), std::make_pair(false, 32758));
    EXPECT_TRUE(NetworkManager::IsMessageQueueRunning());

    // A created room: the creator flag, and the queue held for the next scene.
    ASSERT_TRUE(Until(
        [] { return NetworkManager::GetClient()->State() == relay::ClientState::Disconnected; }));
    // ReJoinRoom left this flag set, and the next join is meant to be an ordinary one. The wait
    // above had no Disconnect call before it: the failed rejoin ends the connection by itself.
    PlayManager::SetRejoin(false);
    results.clear();
    // A plain lambda instead of GameJoin or Keep, because those resume the queue on success and
    // would hide the paused state checked below.
    NetworkManager::JoinRoom(0, 0,
                             [this](bool joined, int code) { results.emplace_back(joined, code); });
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results.back(), std::make_pair(true, -1));
    EXPECT_TRUE(NetworkManager::IsCreate());
    EXPECT_FALSE(NetworkManager::IsMessageQueueRunning());
    PlainPeer& peer = NewPeer();
    ASSERT_TRUE(peer->JoinRoom(NetworkManager::GetRoom()->name));
    ASSERT_TRUE(Until([&] { return peer.joined; }));
    Settle(5);
    // The peer is in the room as far as the relay is concerned, but the message about it is held,
    // so the game still counts only itself. Resuming the queue delivers it and the count becomes
    // 2.
    EXPECT_EQ(NetworkManager::GetPlayerCount(), 1);  // not handled while held
    NetworkManager::SetMessageQueueRunning(true);
    ASSERT_TRUE(Until([] { return NetworkManager::GetPlayerCount() == 2; }));

    // Leaving while the queue is held still ends the session.
    NetworkManager::SetMessageQueueRunning(false);
    NetworkManager::Disconnect();
    ASSERT_TRUE(Until(
        [] { return NetworkManager::GetClient()->State() == relay::ClientState::Disconnected; }));
}

// A random join that finds no room and has retries left waits before it tries again. Whatever is
// asked during that wait, another join or a disconnect, must cancel it, or the late retry would
// pull the player out of the newer state.
TEST_F(RelayLink, APendingRetryGivesWayToWhatWasAskedSince) {
    testsupport::LogCapture log;
    // First log line that the search looks at. The log keeps the first retry's line, so this is
    // moved to the end before the second join; otherwise the old line would satisfy the wait. The
    // lambda captures it by reference and sees the change.
    size_t from = 0;
    auto retrying = [&] {
        for (size_t i = from; i < log.lines().size(); ++i)
            if (log.lines()[i] == "retry Room!") return true;
        return false;
    };
    auto disconnected = [] {
        return NetworkManager::GetClient()->State() == relay::ClientState::Disconnected;
    };
    PlainPeer& host = NewPeer("host");
    relay::RoomOptions friends;
    friends.name = "friends-room";  // without the mode keys no random join finds it
    ASSERT_TRUE(host->CreateRoom(friends));
    ASSERT_TRUE(Until([&] { return host.joined; }));
    ASSERT_TRUE(NetworkManager::Connect(false));
    ASSERT_TRUE(Until([] { return NetworkManager::GetClient()->InLobby(); }));

    // A friend's room joined while a random retry waits: the retry is dropped.
    GameJoin(0, 4);
    ASSERT_TRUE(Until(retrying));
    NetworkManager::JoinRoom("friends-room", Keep());
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    // 300 frames at 1/60 s are 5 s of engine time.
    Settle(300);  // past the retry's 3 s
    // A single entry shows both that the named join succeeded and that the dropped random join
    // never reported a result of its own.
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{true, -1}}));
    ASSERT_TRUE(NetworkManager::InRoom());
    EXPECT_EQ(NetworkManager::GetRoom()->name, "friends-room");

    // Leaving while a retry waits stays gone.
    NetworkManager::Disconnect();
    ASSERT_TRUE(Until(disconnected));
    ASSERT_TRUE(NetworkManager::Connect(false));
    ASSERT_TRUE(Until([] { return NetworkManager::GetClient()->InLobby(); }));
    from = log.lines().size();
    results.clear();
    GameJoin(0, 4);
    ASSERT_TRUE(Until(retrying));
    NetworkManager::Disconnect();
    Settle(300);
    EXPECT_TRUE(disconnected());
    // A join cancelled by Disconnect ends silently: its callback gets neither success nor failure.
    EXPECT_TRUE(results.empty());
}

TEST_F(RelayLink, AJoinRefusedWhileConnectingStaysRefused) {
    // The friend panel's connect is still under way when a join is asked.
    ASSERT_TRUE(NetworkManager::Connect(false));
    // The refusal arrives inside the call, so results is checked without stepping a frame. The
    // second check, after the connection is up and 60 more frames have run, shows that the refused
    // join was not kept for later.
    GameJoin(0, 0);
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{false, -1}}));
    ASSERT_TRUE(Until([] { return NetworkManager::IsConnected(); }));
    Settle(60);
    EXPECT_EQ(results, (std::vector<std::pair<bool, int>>{{false, -1}}));
    EXPECT_FALSE(NetworkManager::InRoom());
}

// The game's connects wait for a ticket; one that does not come connects
// nothing, and a disconnect drops a ticket still on its way.
TEST_F(RelayLink, ATicketSourceAnswersEveryConnectBeforeItIsMade) {
    testsupport::LogCapture log;
    const std::string ticket = TicketFor("account-17");
    // Holds each answer function unanswered, so the test decides when a ticket arrives. Entry 0, 1
    // and 2 belong to the first, second and third join below.
    std::vector<NetworkManager::TicketAnswer> asked;
    NetworkManager::SetTicketSource(
        [&](NetworkManager::TicketAnswer answer) { asked.push_back(std::move(answer)); });

    GameJoin(0, 0);
    ASSERT_EQ(asked.size(), 1u);
    // With the answer withheld, these frames would reveal a connection started too early; the
    // client must still be Disconnected.
    Settle(5);
    EXPECT_EQ(NetworkManager::GetClient()->State(), relay::ClientState::Disconnected);
    EXPECT_FALSE(NetworkManager::Connect(false));  // one connect is under way
    asked[0](RelayCredentials{"account-17", ticket});
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results.back(), std::make_pair(true, -1));
    EXPECT_EQ(NetworkManager::GetClient()->UserId(), "account-17");
    EXPECT_EQ(NetworkManager::GetUserIdOf(NetworkManager::GetLocalActor()), "account-17");

    NetworkManager::Disconnect();
    ASSERT_TRUE(Until(
        [] { return NetworkManager::GetClient()->State() == relay::ClientState::Disconnected; }));
    results.clear();
    GameJoin(0, 0);
    ASSERT_EQ(asked.size(), 2u);
    asked[1](std::nullopt);  // no ticket: no guest connection either
    // The failure is reported within the answer call, with no frame in between.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results.back(), std::make_pair(false, -1));
    Settle(5);
    EXPECT_EQ(NetworkManager::GetClient()->State(), relay::ClientState::Disconnected);

    results.clear();
    GameJoin(0, 0);
    ASSERT_EQ(asked.size(), 3u);
    NetworkManager::Disconnect();
    // The Disconnect came first, so this valid ticket must neither open a connection nor call the
    // join's callback.
    asked[2](RelayCredentials{"account-17", ticket});  // too late
    Settle(10);
    EXPECT_EQ(NetworkManager::GetClient()->State(), relay::ClientState::Disconnected);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(log.Contains(ticket));
}

TEST_F(RelayLink, ARejoinAfterALostConnectionGoesBackToTheSameRoom) {
    GameInRoom();
    std::string room = NetworkManager::GetRoom()->name;
    PlayManager::SetRoomName(room);  // the play scene keeps it at its start
    // Keeps the room occupied while the game is away. The count of 2 after the rejoin then means
    // this player and the game, with no leftover entry for the game's earlier stay.
    PlainPeer& other = PeerInGameRoom("other");
    NetworkManager::Disconnect();
    ASSERT_TRUE(Until(
        [] { return NetworkManager::GetClient()->State() == relay::ClientState::Disconnected; }));
    results.clear();
    NetworkManager::ReJoinRoom(room, Keep());
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    EXPECT_EQ(results.back(), std::make_pair(true, -1));
    EXPECT_EQ(NetworkManager::GetRoom()->name, room);
    EXPECT_EQ(NetworkManager::GetPlayerCount(), 2);
    EXPECT_TRUE(PlayManager::GetRejoin());
    EXPECT_EQ(other->CurrentRoom()->name, room);
}

// Outside a room both queries answer false. Inside one, HasCustomProperties asks whether the key
// exists and CheckCustomProperties whether its value is a true flag: "start" exists but is false
// in a new room, so the two differ on it.
TEST_F(RelayLink, RoomPropertyQueries) {
    EXPECT_FALSE(NetworkManager::HasCustomProperties("mode"));
    EXPECT_FALSE(NetworkManager::CheckCustomProperties("open"));
    GameInRoom();
    EXPECT_TRUE(NetworkManager::HasCustomProperties("mode"));
    EXPECT_TRUE(NetworkManager::HasCustomProperties("start"));
    EXPECT_TRUE(NetworkManager::CheckCustomProperties("open"));
    EXPECT_FALSE(NetworkManager::CheckCustomProperties("start"));
    EXPECT_FALSE(NetworkManager::CheckCustomProperties("mode"));  // not a flag
    EXPECT_FALSE(NetworkManager::HasCustomProperties("friend_sort"));
}

TEST_F(RelayLink, CallsReachOnlyReceiversThatFitThem) {
    GameInRoom();
    FakeCharacter* me = SpawnGamePlayer();
    ASSERT_NE(me, nullptr);
    NetworkView* view = me->GetView();
    std::vector<std::pair<int32_t, int32_t>> got;
    view->RegisterRpc<int32_t>(rpc::RpcEmoticon, [&](int32_t id, const RpcInfo& info) {
        got.emplace_back(id, info.sender);
    });
    PlainPeer& peer = PeerInGameRoom();
    testsupport::LogCapture log;
    int32_t v = view->GetViewID();
    relay::RpcTarget all = relay::RpcTarget::All();
    // Four calls that must be ignored go out ahead of the one that fits. When the last is heard
    // the earlier ones have been dealt with, so a single entry in got shows that none of them
    // reached the handler.
    peer->Rpc(v, rpc::RpcEmoticon, all, {relay::Value(3.0f)});          // wrong type
    peer->Rpc(v, rpc::RpcEmoticon, all, {});                            // missing argument
    peer->Rpc(v, "RpcNobodyHas", all, {});                              // unknown
    peer->Rpc(999, rpc::RpcEmoticon, all, {relay::Value(int32_t{1})});  // no such view
    peer->Rpc(v, rpc::RpcEmoticon, all, {relay::Value(int32_t{5})});
    ASSERT_TRUE(Until([&] { return !got.empty(); }));
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{5, peer->LocalActor()}}));
    // The wrong type and the missing argument make up the two; the unknown method is logged with a
    // different text.
    EXPECT_EQ(log.Count("do not fit; dropped"), 2u);
    EXPECT_TRUE(log.Contains("RpcNobodyHas on view"));

    // Sending checks the protocol's argument types too.
    EXPECT_FALSE(view->RPC(rpc::RpcRoomTime, all, 1.0));  // a double, not a float
    EXPECT_TRUE(log.Contains("RpcRoomTime not sent"));
    // A call to all runs here at once.
    NetworkManager::SendEmoticon(7);
    EXPECT_EQ(got.back(), std::make_pair(int32_t{7}, NetworkManager::GetLocalActor()));
    ASSERT_TRUE(Until([&] {
        std::vector<relay::RpcCall> calls = peer.Calls(rpc::RpcEmoticon);
        // The sender is checked so that a call made by the peer itself cannot end the wait.
        return !calls.empty() && calls.back().sender == NetworkManager::GetLocalActor();
    }));
}

// A hit is sent to one client only: the owner of a player's character, or the master for a bot.
// The shooter peer is a bystander whose empty call lists show that hits are not broadcast.
TEST_F(RelayLink, HitsGoToWhoAppliesTheVictimsDamage) {
    GameInRoom();
    PlainPeer& shooter = PeerInGameRoom("shooter");
    PlainPeer& victim = PeerInGameRoom("victim");
    FakeCharacter* me = SpawnGamePlayer();
    const relay::NetworkObject* victimObject = victim.SpawnPlayer();
    CreateBotOverTheRelay();
    ASSERT_TRUE(Until([&] {
        return NetworkManager::FindView(victimObject->viewId) && roster.GetAICount() == 1;
    }));
    // The game's own copy of the victim's character. The send helpers are given this copy and must
    // find the owning client from it.
    FakeCharacter* remote =
        NetworkManager::FindView(victimObject->viewId)->GetComponent<FakeCharacter>();
    FakeCharacter* bot = roster.Live(roster.bots)[0];
    int damage = 0;
    // Counts damage calls on the two characters this client is responsible for. Of the sends below
    // only the hit on the bot should land here, giving 1; a hit on the remote player handled
    // locally would make it more.
    for (MatchCharacter* c : std::vector<MatchCharacter*>{bot, me})
        c->GetView()->RegisterRpc<float, bool, int32_t, int32_t>(
            rpc::RpcDamage, [&](float, bool, int32_t, int32_t, const RpcInfo&) { ++damage; });

    NetworkManager::SendHit(remote, 12.0f, true, me->GetID(), 2104);
    NetworkManager::SendHit(bot, 5.0f, false, me->GetID(), 2104);  // the game is master: here
    NetworkManager::SendBombHit(remote, 30.0f, 4.0f, {1, 0, 2}, me->GetID(), 2106);
    NetworkManager::SendHit(nullptr, 1.0f, false, 0, 0);
    // The bomb hit was sent after the plain one, so its arrival is used as the sign that both are
    // through. The extra frames let misdirected calls arrive before the lists are checked.
    ASSERT_TRUE(Until([&] { return victim.Calls(rpc::RpcBombDamage).size() == 1; }));
    Settle(5);
    EXPECT_EQ(damage, 1);
    std::vector<relay::RpcCall> hits = victim.Calls(rpc::RpcDamage);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].args,
              (relay::ValueArray{relay::Value(12.0f), relay::Value(true), relay::Value(me->GetID()),
                                 relay::Value(int32_t{2104})}));
    EXPECT_TRUE(shooter.Calls(rpc::RpcDamage).empty());
    EXPECT_TRUE(shooter.Calls(rpc::RpcBombDamage).empty());

    // Shots go to all, with the owner of the local view as the shooter.
    NetworkManager::SendShot({0, 1, 0}, {0, 0, 1}, 15.0f);
    ASSERT_TRUE(Until([&] { return shooter.Calls(rpc::RpcShot).size() == 1; }));
    EXPECT_EQ(shooter.Calls(rpc::RpcShot)[0].args[3],
              relay::Value(NetworkManager::GetLocalActor()));
    NetworkManager::SendShot(nullptr, 1, {0, 0, 0}, {0, 0, 1}, 0.0f);  // nothing, no crash
}

TEST_F(RelayLink, HandOverRecordsFollowTheUserNotTheNickname) {
    GameInRoom();
    PlainPeer& alice = PeerInGameRoom("alice", "user-alice");
    int32_t aliceActor = alice->LocalActor();
    WeaponData ar;
    // Saved while she is still in the room under this actor number. The lookups below use other
    // actor numbers, so the record has to be tied to her user id to be found again.
    TeamManager::SavePlayer(aliceActor, "alice", 4, 3, 12, 1, 2, 2, WeaponInventory{&ar, 20, 0});
    alice->Disconnect();
    ASSERT_TRUE(Until([] { return NetworkManager::GetPlayerCount() == 1; }));
    ASSERT_NE(TeamManager::HasPlayerData(aliceActor), nullptr);  // the stand-in bot carries her id

    PlainPeer& impostor = PeerInGameRoom("alice", "user-mallory");
    // Same nickname but another user id, so no record is offered and alice's stays in place for
    // her return.
    EXPECT_EQ(TeamManager::HasPlayerData(impostor->LocalActor()), nullptr);

    PlainPeer& back = PeerInGameRoom("alice", "user-alice");
    ASSERT_NE(back->LocalActor(), aliceActor);
    ASSERT_NE(TeamManager::HasPlayerData(back->LocalActor()), nullptr);
    // Taking the data removes the record, which is why it is copied into a local before the
    // checks. HasPlayerData only looks and can be asked repeatedly.
    TeamData data = TeamManager::GetPlayerData(back->LocalActor());
    EXPECT_EQ(data._player_kill, 3);
    EXPECT_EQ(data._zombie_kill, 12);
    EXPECT_EQ(data._teamNumber, 2);
    ASSERT_TRUE(data._mainWeapon);
    EXPECT_EQ(data._mainWeapon->_ammo, 20);
    EXPECT_EQ(TeamManager::HasPlayerData(back->LocalActor()), nullptr);  // handed over once
    EXPECT_EQ(TeamManager::HasPlayerData(aliceActor), nullptr);

    // Bots by their id; a later save replaces an earlier one.
    TeamManager::SavePlayer(-3, "Bot_3", 0, 1, 0, 0, 0, 1, std::nullopt);
    TeamManager::SavePlayer(-3, "Bot_3", 0, 5, 0, 0, 0, 1, std::nullopt);
    ASSERT_NE(TeamManager::HasPlayerData(-3), nullptr);
    // The saves carried 1 and then 5 kills; reading 5, not 6, shows that the second replaced the
    // first and was not added to it.
    EXPECT_EQ(TeamManager::HasPlayerData(-3)->_player_kill, 5);
    TeamManager::ResetInfo();
    EXPECT_EQ(TeamManager::HasPlayerData(-3), nullptr);
}

// Every slot appends to one list, so the final comparison checks the order of the events as well
// as their presence. The host, already in the room when the game joins, is not reported as having
// entered.
TEST_F(RelayLink, TheSlotsHearTheRelaysEvents) {
    std::vector<std::string> heard;
    NetworkManager::SetConnectedMasterCallback([&] { heard.push_back("master server"); });
    NetworkManager::SetJoinLobbyCallback([&] { heard.push_back("lobby"); });
    NetworkManager::SetPlayerConnectedCallback(
        [&](const relay::Player& p) { heard.push_back("entered " + p.nickname); });
    NetworkManager::SetPlayerDisconnectedCallback(
        [&](const relay::Player& p) { heard.push_back("left " + p.nickname); });
    NetworkManager::SetMasterClientSwitchedCallback(
        [&](const relay::Player& p) { heard.push_back("master " + std::to_string(p.actor)); });
    NetworkManager::SetRelayDisconnectCallback([&] { heard.push_back("disconnected"); });
    PlainPeer& host = NewPeer("host");
    ASSERT_TRUE(host.CreateMatchRoom(PLAY_MODE::DEFAULT, PLAY_TYPE::HUMAN, 2));
    ASSERT_TRUE(Until([&] { return host.joined; }));
    PlayManager::SetMode(PLAY_MODE::DEFAULT);
    // The grade must match the host's room for the random join to find it. Grade 2 also keeps this
    // DEFAULT room within the fixture's cap, which the grade 0 room of 7 exceeds.
    GameJoin(2, 0);
    ASSERT_TRUE(Until([&] { return !results.empty(); }));
    PeerInGameRoom("late");
    host->Disconnect();
    // With the host gone the role passes to the game, which entered before "late". The list must
    // show the host leaving before the new master is named.
    ASSERT_TRUE(Until([] { return NetworkManager::IsMasterClient(); }));
    // From here an arrival must leave no trace, so "unheard" is missing from the expected list
    // although that peer does join.
    NetworkManager::ClearPlayerConnectedCallback();
    PeerInGameRoom("unheard");
    NetworkManager::Disconnect();
    ASSERT_TRUE(Until([&] { return heard.back() == "disconnected"; }));
    // The expected text asks for the local actor number after the disconnect, so it relies on that
    // number still being readable once the session has ended.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"master server", "lobby", "entered late", "left host",
                                        "master " + std::to_string(NetworkManager::GetLocalActor()),
                                        "disconnected"}));
}

}  // namespace
