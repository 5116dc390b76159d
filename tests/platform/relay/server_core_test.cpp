/*
 * Drives the relay's server core directly through a harness, with no network and with a clock that
 * moves only when a test moves it. Tests open or connect clients, send messages as them and read
 * what the core put in each inbox or why it closed a connection. Limits, timeouts and room
 * lifetimes are checked right at their boundaries by advancing the clock and, where work is due on
 * time, calling Tick. One test calls the random-join rule on its own, without a server.
 */
#include "platform/relay/server_core.h"
#include "platform/relay/matchmaking.h"

#include "platform/core/log.h"
#include "tests/platform/relay/core_harness.h"

#include <gtest/gtest.h>

namespace {

using namespace relay;
using relaytest::CoreHarness;

// Switches debug logging off for each test and resets the log afterwards. TearDown runs even when
// a test stops at a failed ASSERT, so the setting does not leak into the next test.
class ServerCoreTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetDebugEnabled(false); }
    void TearDown() override { engine::Log::Reset(); }
};

// Leaves the protocol version at its default, which the server accepts. Empty user and ticket
// texts make the sender a guest.
HelloMsg HelloFor(const std::string& user, const std::string& ticketText) {
    HelloMsg h;
    h.appId = "app";
    h.gameVersion = "20";
    h.userId = user;
    h.ticket = ticketText;
    return h;
}

TEST_F(ServerCoreTest, TicketsDecideWhoGetsIn) {
    CoreHarness h;
    struct Case {
        const char* what;
        HelloMsg hello;
        std::optional<DisconnectCause> refused;
    };
    const int64_t now = relaytest::kUnixNow;
    // Each refused case spoils one thing about the valid one. The expired ticket ends exactly at
    // now, so a ticket is already dead in the second it names.
    std::vector<Case> cases = {
        {"valid", HelloFor("u1", ticket::Issue(relaytest::kTestKey, "u1", now + 60)), std::nullopt},
        {"other user's ticket", HelloFor("u2", ticket::Issue(relaytest::kTestKey, "u1", now + 60)),
         DisconnectCause::TicketInvalid},
        {"other key", HelloFor("u1", ticket::Issue(ticket::RandomKey(), "u1", now + 60)),
         DisconnectCause::TicketInvalid},
        {"expired", HelloFor("u1", ticket::Issue(relaytest::kTestKey, "u1", now)),
         DisconnectCause::TicketExpired},
        {"garbage", HelloFor("u1", "nope"), DisconnectCause::TicketInvalid},
    };
    // A guest hello with this server's settings would be let in, so the wrong version is the one
    // reason left to refuse it.
    HelloMsg oldProtocol = HelloFor("", "");
    oldProtocol.protocol = kProtocolVersion + 1;
    cases.push_back({"protocol", oldProtocol, DisconnectCause::ProtocolMismatch});
    // All cases share one server, so a refused connection must not disturb those that follow.
    for (const Case& c : cases) {
        ConnId id = h.Open();
        h.Send(id, c.hello);
        if (c.refused) {
            ASSERT_TRUE(h.Closed(id)) << c.what;
            EXPECT_EQ(h.CauseOf(id), *c.refused) << c.what;
            // A refused client must not see a welcome first, or it would briefly believe it had
            // joined.
            EXPECT_TRUE(h.TakeOf<WelcomeMsg>(id).empty()) << c.what;
        } else {
            EXPECT_FALSE(h.Closed(id)) << c.what;
            auto w = h.TakeOf<WelcomeMsg>(id);
            ASSERT_EQ(w.size(), 1u) << c.what;
            EXPECT_EQ(w[0].userId, c.hello.userId);
        }
    }
}

TEST_F(ServerCoreTest, GuestsGetDistinctIdsUnlessRefused) {
    CoreHarness h;
    ConnId a = h.Open(), b = h.Open();
    h.Send(a, HelloFor("", ""));
    h.Send(b, HelloFor("", ""));
    auto wa = h.TakeOf<WelcomeMsg>(a), wb = h.TakeOf<WelcomeMsg>(b);
    ASSERT_EQ(wa.size(), 1u);
    ASSERT_EQ(wb.size(), 1u);
    EXPECT_FALSE(wa[0].userId.empty());
    // Guests send no name, so the server makes one up for each and must not hand out the same id
    // twice.
    EXPECT_NE(wa[0].userId, wb[0].userId);

    ServerConfig strict = relaytest::TestConfig();
    strict.allowGuests = false;
    CoreHarness h2(strict);
    ConnId g = h2.Open();
    h2.Send(g, HelloFor("", ""));
    EXPECT_EQ(h2.CauseOf(g), DisconnectCause::GuestsNotAllowed);
}

// A room matches if it is open, visible, neither empty nor full, and each expected property is
// lobby-listed and equal in both type and value.
TEST(RandomJoinRule, MatchesOnlyTypedEqualListedValues) {
    Properties props{{"mode", Value(1)},
                     {"grade", Value(2)},
                     {"zombie", Value(0)},
                     {"open", Value(true)},
                     {"secret", Value(5)}};
    // The two lists differ on purpose: "start" is listed but has no value, and "secret" has a
    // value but is not listed. Neither may match.
    std::vector<std::string> listed{"zombie", "grade", "mode", "start", "open"};
    // The facts point to props and listed instead of owning them. The copies made below share the
    // same two objects, which must outlive them all.
    RoomFacts room{true, true, 2, 4, &props, &listed};
    struct Case {
        const char* what;
        RoomFacts room;
        Properties expected;
        uint8_t expectedMax;
        bool match;
    };
    // Each copy changes a single field. Their cases expect no properties and any size, so that
    // field alone decides the result.
    RoomFacts closed = room, hidden = room, full = room, empty = room;
    closed.open = false;
    hidden.visible = false;
    full.playerCount = 4;
    empty.playerCount = 0;
    // An expected size of 0 accepts any room. Otherwise it must equal the room's maximum of 4, so
    // 4 matches and 7 does not.
    std::vector<Case> cases = {
        {"same mode and grade", room, {{"mode", Value(1)}, {"grade", Value(2)}}, 4, true},
        {"any size", room, {{"mode", Value(1)}}, 0, true},
        {"other grade", room, {{"mode", Value(1)}, {"grade", Value(1)}}, 4, false},
        {"size mismatch", room, {{"mode", Value(1)}}, 7, false},
        {"int 0 is not bool false", room, {{"zombie", Value(false)}}, 0, false},
        {"int 1 is not float 1", room, {{"mode", Value(1.0f)}}, 0, false},
        {"bool true", room, {{"open", Value(true)}}, 0, true},
        {"key not lobby-listed", room, {{"secret", Value(5)}}, 0, false},
        {"key missing", room, {{"start", Value(false)}}, 0, false},
        {"closed", closed, {}, 0, false},
        {"invisible", hidden, {}, 0, false},
        {"full", full, {}, 0, false},
        {"empty, alive by time-to-live", empty, {}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesRandomJoin(c.room, c.expected, c.expectedMax), c.match) << c.what;
}

TEST_F(ServerCoreTest, RandomJoinTakesTheOldestMatchInTheSameWorld) {
    CoreHarness h;
    RoomSetup setup{"", 4, true, true, {{"mode", Value(1)}}, {"mode"}, 0};
    // This room is the oldest of all, so a search that ignored the game version would pick it and
    // fail the test.
    ConnId old1 = h.Connect("", "app", "19");
    h.CreateRoom(old1, setup);  // another game version: never offered
    ConnId a = h.Connect(), b = h.Connect();
    std::string first = h.CreateRoom(a, setup);
    h.CreateRoom(b, setup);
    ConnId joiner = h.Connect();
    h.Send(joiner, JoinRandomMsg{{{"mode", Value(1)}}, 4, {"j", {}}});
    auto joined = h.TakeOf<RoomJoinedMsg>(joiner);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].room.name, first);
    // The creator is actor 1 and still master, so the joiner becomes actor 2.
    EXPECT_EQ(joined[0].localActor, 2);
    EXPECT_EQ(joined[0].masterActor, 1);

    // Version 21 has no rooms at all. Matching properties and any size do not help, and the client
    // gets a failure instead of a room from another version.
    ConnId miss = h.Connect("", "app", "21");
    h.Send(miss, JoinRandomMsg{{{"mode", Value(1)}}, 0, {"j", {}}});
    auto failed = h.TakeOf<JoinFailedMsg>(miss);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].code, code::kRandomJoinFailed);
}

TEST_F(ServerCoreTest, EmptyRoomLivesForItsTimeToLiveWithItsRoomObjects) {
    CoreHarness h;
    ConnId a = h.Connect();
    std::string name = h.CreateRoom(a, {"ttl-room", 4, true, true, {}, {}, 2000});
    h.Send(a, InstantiateMsg{{1, "Prefab/Zombie", {}, {1, 0, 0, 0}, 0, {}, true}});
    h.Send(a, InstantiateMsg{{1001, "Prefab/Player", {}, {1, 0, 0, 0}, 0, {}, false}});
    // Gives the room object an owner, so that the later check for owner 0 proves the owner was
    // cleared when the client left.
    h.Send(a, RequestOwnershipMsg{1});
    h.core.OnDisconnect(a);

    // One millisecond short of the 2000 ms lifetime, so the Tick must keep the empty room.
    h.clock.ms += 1999;
    h.core.Tick();
    ConnId b = h.Connect();
    RoomJoinedMsg joined = h.JoinByName(b, name);
    // Actor numbers are not reused: the newcomer is 2 although actor 1 has gone, and being alone
    // it is also the master.
    EXPECT_EQ(joined.localActor, 2);
    EXPECT_EQ(joined.masterActor, 2);
    auto replay = h.TakeOf<ObjectCreatedMsg>(b);
    ASSERT_EQ(replay.size(), 1u);  // the player object left with its creator
    EXPECT_EQ(replay[0].spawn.viewId, 1);
    EXPECT_EQ(replay[0].owner, 0);  // its owner left

    h.core.OnDisconnect(b);
    // The lifetime is counted again from this second departure. At exactly 2000 ms the room is
    // due, and the Tick removes it.
    h.clock.ms += 2000;
    h.core.Tick();
    ConnId c = h.Connect();
    h.Send(c, JoinRoomMsg{name, {"late", {}}});
    auto failed = h.TakeOf<JoinFailedMsg>(c);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].code, code::kRoomMissing);
    EXPECT_EQ(h.core.Stats().rooms, 0u);
}

TEST_F(ServerCoreTest, LimitsCloseTheConnectionWithTheirCause) {
    ServerConfig config = relaytest::TestConfig();
    // Small limits let each one be passed with a handful of messages. Each client below breaks a
    // single limit, and all of them share one server.
    config.limits.maxMessageBytes = 256;
    config.limits.maxMessagesPerSecond = 50;
    config.limits.maxBadMessages = 3;
    config.limits.maxObjectsPerClient = 2;
    config.limits.maxProperties = 4;
    CoreHarness h(config);

    ConnId big = h.Connect();
    // One byte over the limit of 256. The cause must be the size, not the contents.
    h.SendRaw(big, std::vector<uint8_t>(257, 0x0D));
    EXPECT_EQ(h.CauseOf(big), DisconnectCause::MessageTooLarge);

    ConnId chatty = h.Connect();
    // The clock stands still here, so all messages fall in the same instant and the limit of 50 is
    // passed before the loop reaches 60.
    for (int i = 0; i < 60 && !h.Closed(chatty); ++i) h.Send(chatty, PingMsg{});
    EXPECT_EQ(h.CauseOf(chatty), DisconnectCause::RateLimit);

    ConnId calm = h.Connect();  // the same number spread over two seconds is fine
    for (int i = 0; i < 60; ++i) {
        h.Send(calm, PingMsg{});
        // One message every 40 ms is 25 a second, half the allowed rate.
        h.clock.ms += 40;
    }
    EXPECT_FALSE(h.Closed(calm));

    ConnId garbled = h.Connect();
    for (int i = 0; i < 3; ++i) h.SendRaw(garbled, {0x7F, 1, 2});
    EXPECT_FALSE(h.Closed(garbled));  // dropped and counted
    // Three bad messages are tolerated and the fourth closes the connection. This one has a known
    // type but ends straight after it.
    h.SendRaw(garbled, {0x0B});
    EXPECT_EQ(h.CauseOf(garbled), DisconnectCause::BadMessages);

    ConnId hoarder = h.Connect();
    h.CreateRoom(hoarder, {"", 4, true, true, {}, {}, 0});
    // Ids 1001 to 1003 lie in the creator's own range, so the third object fails on the limit of 2
    // and not on its id.
    for (int32_t k = 1; k <= 3; ++k)
        h.Send(hoarder, InstantiateMsg{{1000 + k, "P", {}, {1, 0, 0, 0}, 0, {}, false}});
    EXPECT_EQ(h.CauseOf(hoarder), DisconnectCause::ObjectLimit);

    ConnId writer = h.Connect();
    h.CreateRoom(writer, {"", 4, true, true, {{"a", Value(1)}}, {}, 0});
    // "a" is overwritten and not counted again, so three new keys bring the room to exactly four.
    // The "e" sent below would be a fifth.
    h.Send(writer,
           UpdateRoomMsg{{{"a", Value(2)}, {"b", Value(1)}, {"c", Value(1)}, {"d", Value(1)}}});
    EXPECT_FALSE(h.Closed(writer));  // four keys exactly
    h.Send(writer, UpdateRoomMsg{{{"e", Value(1)}}});
    EXPECT_EQ(h.CauseOf(writer), DisconnectCause::PropertyLimit);
}

TEST_F(ServerCoreTest, SilentPeersAreDroppedAsIfTheyLeft) {
    CoreHarness h;  // timeout 1000 ms
    ConnId a = h.Connect(), b = h.Connect();
    std::string name = h.CreateRoom(a, {"", 4, true, true, {}, {}, 0});
    h.JoinByName(b, name);
    h.Take(a);
    // Six steps of 300 ms make 1800 ms. Client b speaks in each step and never nears the 1000 ms
    // timeout, while a stays silent and has passed it by the fourth step, at 1200 ms.
    for (int i = 0; i < 6; ++i) {
        h.clock.ms += 300;
        h.Send(b, PingMsg{});
        h.core.Tick();
    }
    EXPECT_EQ(h.CauseOf(a), DisconnectCause::Timeout);
    EXPECT_FALSE(h.Closed(b));
    auto left = h.TakeOf<PlayerLeftMsg>(b);
    ASSERT_EQ(left.size(), 1u);
    // Actor 1 left and actor 2 is the new master, just as after an ordinary departure.
    EXPECT_EQ(left[0], (PlayerLeftMsg{1, 2}));
}

TEST_F(ServerCoreTest, ObjectRulesRejectAndResync) {
    CoreHarness h;
    ConnId m = h.Connect(), p = h.Connect();
    std::string name = h.CreateRoom(m, {"", 4, true, true, {}, {}, 0});
    h.JoinByName(p, name);
    h.Take(m);
    // Builds a minimal spawn; the flag chooses between a room object and one that belongs to its
    // creator.
    auto spawn = [](int32_t id, bool room) {
        return InstantiateMsg{{id, "T", {}, {1, 0, 0, 0}, 0, {}, room}};
    };

    h.Send(m, spawn(5, true));
    EXPECT_EQ(h.TakeOf<ObjectCreatedMsg>(p).size(), 1u);
    h.Send(m, spawn(5, true));  // id taken
    EXPECT_EQ(h.TakeOf<ObjectRejectedMsg>(m), std::vector<ObjectRejectedMsg>{{5}});
    h.Send(p, spawn(6, true));      // not the master
    h.Send(p, spawn(1001, false));  // actor 1's id range
    // Rejections arrive in the order of the requests, and each names the refused id so that the
    // client can tell which object to drop.
    EXPECT_EQ(h.TakeOf<ObjectRejectedMsg>(p), (std::vector<ObjectRejectedMsg>{{6}, {1001}}));
    EXPECT_TRUE(h.TakeOf<ObjectCreatedMsg>(m).empty());

    // A destroy the sender may not do gives the sender its copy back.
    h.Send(m, spawn(1001, false));
    h.Take(p);
    // Object 1001 belongs to the other client. The server sends its creation again to p alone, and
    // m must not hear of any destroy.
    h.Send(p, DestroyMsg{1001});
    auto back = h.TakeOf<ObjectCreatedMsg>(p);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].spawn.viewId, 1001);
    EXPECT_TRUE(h.TakeOf<ObjectDestroyedMsg>(m).empty());

    // Only the controller's stream is forwarded and kept.
    h.Send(p, StreamMsg{5, {Value(1)}}, Channel::Unreliable);
    EXPECT_TRUE(h.Take(m).empty());
    h.Send(m, StreamMsg{5, {Value(2)}}, Channel::Unreliable);
    // Copied straight from the inbox because the channel is checked too: a stream sent unreliably
    // must be forwarded unreliably.
    auto streamed = h.out.inbox[p];
    ASSERT_EQ(streamed.size(), 1u);
    EXPECT_EQ(streamed[0].channel, Channel::Unreliable);
    h.Take(p);
    // Ownership moves before the next two streams, so 3 is accepted from p and the later 4 from m
    // is dropped. The order matters, because a late joiner must be given 3, neither the old 2 nor
    // the newer 4.
    h.Send(p, RequestOwnershipMsg{5});
    h.Send(p, StreamMsg{5, {Value(3)}}, Channel::Unreliable);
    h.Send(m, StreamMsg{5, {Value(4)}}, Channel::Unreliable);  // former controller: dropped
    ConnId late = h.Connect();
    h.JoinByName(late, name);
    auto replay = h.TakeOf<ObjectCreatedMsg>(late);
    ASSERT_EQ(replay.size(), 2u);
    EXPECT_EQ(replay[0].spawn.viewId, 5);
    // Client p was second to join, so it is actor 2 and now owns object 5.
    EXPECT_EQ(replay[0].owner, 2);
    EXPECT_TRUE(replay[0].hasStream);
    EXPECT_EQ(replay[0].lastStream, ValueArray{Value(3)});
    EXPECT_EQ(replay[1].spawn.viewId, 1001);
    EXPECT_FALSE(replay[1].hasStream);
}

TEST_F(ServerCoreTest, CallsAreRoutedAndStampedBySender) {
    CoreHarness h;
    ConnId a = h.Connect(), b = h.Connect(), c = h.Connect();
    std::string name = h.CreateRoom(a, {"", 4, true, true, {}, {}, 0});
    h.JoinByName(b, name);
    h.JoinByName(c, name);
    h.Send(a, InstantiateMsg{{1001, "P", {}, {1, 0, 0, 0}, 0, {}, false}});
    // Clears joins and spawns out of the inboxes, so that the checks below start from empty ones.
    for (ConnId x : {a, b, c}) h.Take(x);

    // Counting also takes the deliveries out of the inbox, so each check sees just the calls made
    // since the previous one.
    auto count = [&](ConnId x) { return h.TakeOf<RpcDeliveryMsg>(x).size(); };
    h.Send(b, RpcMsg{1001, "M", TargetKind::All, 0, {}});
    EXPECT_EQ(count(a), 1u);
    EXPECT_EQ(count(b), 0u);  // ran on the sender already
    EXPECT_EQ(count(c), 1u);
    h.Send(b, RpcMsg{1001, "M", TargetKind::Master, 0, {Value(1)}});
    auto toMaster = h.TakeOf<RpcDeliveryMsg>(a);
    ASSERT_EQ(toMaster.size(), 1u);
    // The server adds the sender's actor number, 2, and whether that sender was master at the
    // time, here false.
    EXPECT_EQ(toMaster[0], (RpcDeliveryMsg{1001, "M", 2, false, {Value(1)}}));
    // Actor 3 is c, the third to join. The sender is the master this time, so the flag on the
    // delivery must be true.
    h.Send(a, RpcMsg{1001, "M", TargetKind::Player, 3, {}});
    auto toC = h.TakeOf<RpcDeliveryMsg>(c);
    ASSERT_EQ(toC.size(), 1u);
    EXPECT_TRUE(toC[0].senderWasMaster);
    EXPECT_EQ(count(b), 0u);
    // Unknown view or absent actor: dropped, not counted against the sender.
    h.Send(a, RpcMsg{4242, "M", TargetKind::Others, 0, {}});
    h.Send(a, RpcMsg{1001, "M", TargetKind::Player, 9, {}});
    EXPECT_EQ(count(b) + count(c), 0u);
    // An object or player may vanish while a call is on its way, so such calls must not bring a
    // client closer to the bad-message limit.
    EXPECT_EQ(h.core.Stats().badMessages, 0u);
}

TEST_F(ServerCoreTest, LobbyListsVisibleRoomsWithListedKeysOnly) {
    ServerConfig config = relaytest::TestConfig();
    config.limits.lobbyUpdateIntervalMs = 100;
    CoreHarness h(config);
    ConnId watcher = h.Connect();
    h.Send(watcher, JoinLobbyMsg{});
    auto first = h.TakeOf<RoomListMsg>(watcher);
    // Entering the lobby brings a list at once, even an empty one, without waiting for a Tick.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].rooms.empty());

    ConnId a = h.Connect(), b = h.Connect();
    // Only "mode" is in the listed keys, so "friend_sort" must stay out of what the lobby sees.
    h.CreateRoom(
        a,
        {"shown", 7, true, true, {{"mode", Value(1)}, {"friend_sort", Value(true)}}, {"mode"}, 0});
    h.CreateRoom(b, {"hidden", 7, false, true, {}, {}, 0});
    // The clock has not moved since the watcher entered, yet this first change goes out on the
    // next Tick. The interval holds back only what follows a push.
    h.core.Tick();
    auto pushed = h.TakeOf<RoomListMsg>(watcher);
    ASSERT_EQ(pushed.size(), 1u);
    ASSERT_EQ(pushed[0].rooms.size(), 1u);
    EXPECT_EQ(pushed[0].rooms[0], (RoomInfo{"shown", 1, 7, true, {{"mode", Value(1)}}}));

    // Changes within the interval wait for it.
    h.Send(a, UpdateRoomMsg{{{"mode", Value(2)}}, kRoomFlagOpen, false, false});
    h.core.Tick();
    EXPECT_TRUE(h.TakeOf<RoomListMsg>(watcher).empty());
    // Exactly 100 ms after the last push the list is due again. A single message then carries both
    // the new mode and the closed state.
    h.clock.ms += 100;
    h.core.Tick();
    pushed = h.TakeOf<RoomListMsg>(watcher);
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].rooms[0], (RoomInfo{"shown", 1, 7, false, {{"mode", Value(2)}}}));
}

TEST_F(ServerCoreTest, FriendLookupAnswersInRequestOrder) {
    CoreHarness h;
    ConnId a = h.Connect("alice"), b = h.Connect("bob");
    std::string room = h.CreateRoom(b, {"", 4, true, true, {}, {}, 0});
    ConnId asker = h.Connect("carol");
    // The names are neither sorted nor in connection order, so the answer must follow the request.
    // An unknown user still gets an entry, marked offline, which keeps the positions aligned.
    h.Send(asker, FindFriendsMsg{{"bob", "nobody", "alice"}});
    auto list = h.TakeOf<FriendListMsg>(asker);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].friends, (std::vector<FriendInfo>{{"bob", true, true, room},
                                                        {"nobody", false, false, ""},
                                                        {"alice", true, false, ""}}));
    (void)a;
}

TEST_F(ServerCoreTest, ServerClockStartsWhereToldAndWraps) {
    ServerConfig config = relaytest::TestConfig();
    // Starts 100 ms before the 32-bit clock wraps to 0, so 150 ms later it must read 50.
    config.serverTimeStartMs = 0xFFFFFFFFu - 99;
    CoreHarness h(config);
    EXPECT_EQ(h.core.ServerTimeMs(), 0xFFFFFFFFu - 99);
    h.clock.ms += 150;
    EXPECT_EQ(h.core.ServerTimeMs(), 50u);
}

}  // namespace
