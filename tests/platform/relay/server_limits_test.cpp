// The server's budgets: bytes of property tables and room objects, rooms per
// user, connections per address, the trimmed lobby list, and the largest
// message each aggregate reaches with valid input at those limits.

#include "platform/relay/message_bounds.h"
#include "platform/relay/server_core.h"

#include "platform/core/log.h"
#include "tests/platform/relay/core_harness.h"
#include "tests/platform/relay/sized_values.h"

#include <gtest/gtest.h>

namespace {

using namespace relay;
using namespace relaytest;

class ServerLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetDebugEnabled(false); }
    void TearDown() override { engine::Log::Reset(); }
};

TEST_F(ServerLimitsTest, PropertyTablesStayWithinTheirBytes) {
    ServerConfig config = relaytest::TestConfig();
    config.limits.maxRoomPropertiesBytes = 1000;
    config.limits.maxPlayerPropertiesBytes = 500;
    CoreHarness h(config);

    struct Refused {
        const char* what;
        ClientMessage request;
    };
    ConnId host = h.Connect();
    std::string room = h.CreateRoom(host, {"r", 4, true, true, TableOf(1000), {}, 0});
    EXPECT_EQ(h.core.Stats().retainedBytes, 1000u + 2u);  // the room's table and the host's
    std::vector<Refused> refused = {
        {"room table over", CreateRoomMsg{{"", 4, true, true, TableOf(1001), {}, 0}, {"n", {}}}},
        {"creator's table over",
         CreateRoomMsg{{"", 4, true, true, {}, {}, 0}, {"n", TableOf(501)}}},
        {"joiner's table over", JoinRoomMsg{room, {"n", TableOf(501)}}},
    };
    for (const Refused& r : refused) {
        ConnId c = h.Connect();
        h.Send(c, r.request);
        auto failed = h.TakeOf<JoinFailedMsg>(c);
        ASSERT_EQ(failed.size(), 1u) << r.what;
        EXPECT_EQ(failed[0].code, code::kInvalidRequest) << r.what;
        EXPECT_FALSE(h.Closed(c)) << r.what;
    }

    // Writes: replacing a value keeps the size, one byte more closes the writer.
    ConnId player = h.Connect();
    h.JoinByName(player, room);
    h.Send(player, SetPlayerPropsMsg{TableOf(500, "p")});
    h.Send(host, UpdateRoomMsg{TableOf(1000)});
    EXPECT_FALSE(h.Closed(player) || h.Closed(host));
    EXPECT_EQ(h.core.Stats().retainedBytes, 1000u + 2u + 500u);
    h.Send(player, SetPlayerPropsMsg{{{"q", Value(true)}}});
    EXPECT_EQ(h.CauseOf(player), DisconnectCause::PropertyLimit);
    h.Send(host, UpdateRoomMsg{TableOf(1001)});
    EXPECT_EQ(h.CauseOf(host), DisconnectCause::PropertyLimit);
    EXPECT_EQ(h.core.Stats().rooms, 0u);
    EXPECT_EQ(h.core.Stats().retainedBytes, 0u);
}

TEST_F(ServerLimitsTest, RoomObjectsStayWithinTheirBytes) {
    ServerConfig config = relaytest::TestConfig();
    config.limits.maxRoomObjectBytes = 1000;
    CoreHarness h(config);
    ConnId master = h.Connect(), keeper = h.Connect();
    std::string room = h.CreateRoom(master, {"", 4, true, true, {}, {}, 0});
    h.JoinByName(keeper, room);
    // Each object is its spawn plus an empty last stream (2 bytes): 300 in all.
    for (int32_t id = 1; id <= 3; ++id) h.Send(master, InstantiateMsg{SpawnOf(id, 298)});
    h.Send(master, DestroyMsg{3});
    h.Send(master, InstantiateMsg{SpawnOf(4, 298)});
    EXPECT_FALSE(h.Closed(master));
    EXPECT_EQ(h.core.Stats().retainedBytes, 900u + 2u + 2u + 2u);  // and three empty tables
    // A stream that takes the room to exactly its budget is kept.
    h.Send(master, StreamMsg{1, PayloadOf(102)}, Channel::Unreliable);
    EXPECT_FALSE(h.Closed(master));
    h.Send(master, StreamMsg{1, PayloadOf(103)}, Channel::Unreliable);
    EXPECT_EQ(h.CauseOf(master), DisconnectCause::ObjectLimit);

    // The room objects stay with the room, within the budget, for the next joiner.
    ConnId late = h.Connect();
    h.JoinByName(late, room);
    size_t replayed = 0;
    for (const auto& o : h.TakeOf<ObjectCreatedMsg>(late))
        replayed += EncodedSize(ServerMessage(o));
    EXPECT_EQ(replayed, 1000u + 3 * 10u);  // three objects in their frames
    EXPECT_EQ(h.core.Stats().retainedBytes, 1000u + 2u + 2u + 2u);
    h.Send(keeper, InstantiateMsg{SpawnOf(5, 298)});  // the new master, over the budget
    EXPECT_EQ(h.CauseOf(keeper), DisconnectCause::ObjectLimit);
}

TEST_F(ServerLimitsTest, RoomsAreCountedPerUserAndGuestsPerAddress) {
    ServerConfig config = relaytest::TestConfig();
    config.limits.maxRoomsPerUser = 2;
    config.limits.maxRoomPropertiesBytes = 4000;
    config.limits.maxRoomObjectBytes = 20000;
    CoreHarness h(config);
    auto create = [&](ConnId c) {
        h.Send(c, CreateRoomMsg{{"", 4, true, true, TableOf(4000), {}, 60000}, {"n", {}}});
        auto msgs = h.Take(c);
        if (msgs.empty() || !std::holds_alternative<RoomJoinedMsg>(msgs[0])) return false;
        for (int32_t id = 1; id <= 4; ++id) h.Send(c, InstantiateMsg{SpawnOf(id, 4998)});
        return true;
    };

    // One user abandoning room after room keeps at most its quota alive.
    int made = 0;
    for (int round = 0; round < 50; ++round) {
        ConnId c = h.Connect("hoarder");
        made += create(c);
        h.core.OnDisconnect(c);
    }
    EXPECT_EQ(made, 2);
    EXPECT_EQ(h.core.Stats().rooms, 2u);
    EXPECT_EQ(h.core.Stats().retainedBytes, 2u * (4000 + 20000));
    // Once the time-to-live has run out the quota is free again.
    h.clock.ms += 60000;
    h.core.Tick();
    EXPECT_EQ(h.core.Stats().retainedBytes, 0u);
    EXPECT_TRUE(create(h.Connect("hoarder")));

    // A guest gets a new id on every connection, so its address is what counts.
    struct Guest {
        const char* origin;
        bool creates;
    };
    for (Guest g : {Guest{"10.0.0.1", true}, Guest{"10.0.0.1", true}, Guest{"10.0.0.1", false},
                    Guest{"10.0.0.2", true}, Guest{"", true}, Guest{"", true}, Guest{"", true}})
        EXPECT_EQ(create(h.Connect("", "app", "20", g.origin)), g.creates) << g.origin;
}

TEST_F(ServerLimitsTest, OneAddressCannotTakeEverySlot) {
    ServerConfig config = relaytest::TestConfig();
    config.limits.maxClients = 5;
    config.limits.maxClientsPerAddress = 2;
    CoreHarness h(config);
    struct Step {
        const char* origin;
        bool admitted;
    };
    std::vector<ConnId> admitted;
    for (Step s : {Step{"a", true}, Step{"a", true}, Step{"a", false}, Step{"b", true},
                   Step{"b", true}, Step{"", true}, Step{"c", false}}) {
        ConnId c = h.Open(s.origin);
        EXPECT_EQ(!h.Closed(c), s.admitted) << s.origin;
        if (h.Closed(c))
            EXPECT_EQ(h.CauseOf(c), DisconnectCause::ServerFull) << s.origin;
        else
            admitted.push_back(c);
    }
    h.core.OnDisconnect(admitted[0]);  // one of address a leaves
    ConnId again = h.Open("a");
    EXPECT_FALSE(h.Closed(again));
}

TEST_F(ServerLimitsTest, LobbyListKeepsTheOldestRoomsThatFit) {
    ServerConfig config = relaytest::TestConfig();
    config.limits.maxLobbyListBytes = 600;
    CoreHarness h(config);
    auto room = [&](const std::string& name, size_t listedBytes) {
        Properties p = listedBytes ? TableOf(listedBytes, "x") : Properties{};
        h.CreateRoom(h.Connect(), {name, 4, true, true, p, {"x"}, 0});
        return EncodedSize(RoomInfo{name, 1, 4, true, p});
    };
    size_t small = room("small", 0), big = room("big", 400);
    room("too-big", 400);  // would take the list over 600 bytes
    size_t late = room("late", 0);
    ConnId watcher = h.Connect();
    h.Send(watcher, JoinLobbyMsg{});
    auto lists = h.TakeOf<RoomListMsg>(watcher);
    ASSERT_EQ(lists.size(), 1u);
    std::vector<std::string> names;
    for (const auto& r : lists[0].rooms) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"small", "big", "late"}));
    EXPECT_EQ(EncodedSize(ServerMessage(lists[0])), 3 + small + big + late);
    EXPECT_LE(h.out.largest[static_cast<uint8_t>(MessageType::RoomList)], 600u);
}

// For each aggregate the server builds, the largest one valid input can make
// under the limits is within the bound the ENet adapter sizes its cap by.
TEST_F(ServerLimitsTest, AggregatesAtTheirWorstStayWithinTheirBounds) {
    struct Config {
        const char* what;
        ServerLimits limits;
    };
    std::vector<Config> configs(3);
    configs[0].what = "defaults";
    configs[1].what = "crowded rooms, small messages";
    {
        ServerLimits& l = configs[1].limits;
        l.maxMessageBytes = 512;
        l.maxPlayersPerRoom = 255;
        l.maxRoomPropertiesBytes = 2048;
        l.maxPlayerPropertiesBytes = 512;
        l.maxRoomObjectBytes = 8192;
        l.maxLobbyListBytes = 4096;
    }
    configs[2].what = "large tables";
    {
        ServerLimits& l = configs[2].limits;
        l.maxMessageBytes = 65536;
        l.maxPlayersPerRoom = 8;
        l.maxRoomPropertiesBytes = 262144;
        l.maxPlayerPropertiesBytes = 65536;
        l.maxRoomObjectBytes = 1 << 20;
        l.maxLobbyListBytes = 1 << 20;
    }
    for (const Config& cfg : configs) {
        SCOPED_TRACE(cfg.what);
        const ServerLimits& l = cfg.limits;
        ServerConfig config = relaytest::TestConfig();
        config.limits = l;
        config.limits.lobbyUpdateIntervalMs = 0;
        config.limits.peerTimeoutMs = 1000;
        config.limits.maxRoomsPerUser = 65535;
        CoreHarness h(config);
        const ServerMessageBounds bound = BoundsFor(l);
        const size_t m = l.maxMessageBytes;
        auto largest = [&](MessageType t) { return h.out.largest[static_cast<uint8_t>(t)]; };
        auto user = [](size_t i) { return Padded("u", i, wire_limit::kUserId); };
        const std::string nick(wire_limit::kName, 'n');

        // The join reply: a room and every player at their limits.
        // As many lobby keys as one create message carries.
        RoomSetup setup{
            Padded("r", 0, wire_limit::kName), l.maxPlayersPerRoom, true, true, {}, {}, 0};
        while (setup.lobbyKeys.size() < wire_limit::kLobbyKeys &&
               EncodedSize(ClientMessage(CreateRoomMsg{setup, {nick, {}}})) + 66 <= m)
            setup.lobbyKeys.push_back(Key(100 + setup.lobbyKeys.size()));
        std::vector<ConnId> members{h.Connect(user(0))};
        std::string name = h.CreateRoom(members[0], setup, nick);
        for (const auto& d : FillTo(l.maxRoomPropertiesBytes, l.maxProperties, m - 4))
            h.Send(members[0], UpdateRoomMsg{d});
        for (size_t i = 0; i + 1 < l.maxPlayersPerRoom; ++i) {
            if (i > 0) {
                members.push_back(h.Connect(user(i)));
                h.Send(members.back(), JoinRoomMsg{name, {nick, {}}});
            }
            for (const auto& d : FillTo(l.maxPlayerPropertiesBytes, l.maxProperties, m - 1))
                h.Send(members.back(), SetPlayerPropsMsg{d});
        }
        // The last joiner brings the largest table one join message can carry.
        size_t ownTable = std::min<size_t>(l.maxPlayerPropertiesBytes, m - 1 - 2 * (2 + 64));
        members.push_back(h.Connect(user(l.maxPlayersPerRoom - 1)));
        h.Send(members.back(), JoinRoomMsg{name, {nick, Merged(FillTo(ownTable, 64, ownTable))}});
        ASSERT_EQ(h.TakeOf<RoomJoinedMsg>(members.back()).size(), 1u);
        EXPECT_TRUE(h.out.closed.empty());
        EXPECT_LE(largest(MessageType::RoomJoined), bound.roomJoined);
        EXPECT_GE(largest(MessageType::RoomJoined),
                  bound.roomJoined - l.maxPlayerPropertiesBytes -
                      (wire_limit::kLobbyKeys - setup.lobbyKeys.size()) * 66);
        EXPECT_LE(largest(MessageType::PlayerEntered), bound.playerEntered);

        // Objects: the largest spawn with the largest stream, then more until
        // the room's budget is spent; the next joiner is sent all of it.
        ConnId master = h.Connect(user(1000)), joiner = h.Connect(user(1001));
        std::string objects = h.CreateRoom(master, {"objects", 4, true, true, {}, {}, 0});
        size_t left = l.maxRoomObjectBytes;
        for (int32_t id = 1; left > 200; ++id) {
            size_t spawn = std::min(m - 1, left - 2);
            h.Send(master, InstantiateMsg{SpawnOf(id, spawn)});
            left -= spawn + 2;
            size_t stream = std::min(m - 5, left + 2);
            if (stream < 5) continue;
            h.Send(master, StreamMsg{id, PayloadOf(stream)}, Channel::Unreliable);
            left -= stream - 2;
        }
        EXPECT_FALSE(h.Closed(master));
        RoomJoinedMsg joined = h.JoinByName(joiner, objects);
        size_t burst = EncodedSize(ServerMessage(joined));
        for (auto& o : h.TakeOf<ObjectCreatedMsg>(joiner)) burst += EncodedSize(ServerMessage(o));
        EXPECT_EQ(largest(MessageType::ObjectCreated), bound.objectCreated);
        EXPECT_LE(burst, MaxJoinBurstBytes(l));
        EXPECT_GE(burst, l.maxRoomObjectBytes - 200);

        // The lobby: more rooms with large listed tables than one push can hold.
        Properties listed = Merged(FillTo(l.maxRoomPropertiesBytes, l.maxProperties, m - 4));
        std::vector<std::string> listedKeys;
        for (const auto& [k, v] : listed) listedKeys.push_back(k);
        size_t info = EncodedSize(RoomInfo{Padded("L", 0, 64), 1, 4, true, listed});
        size_t rooms = std::min<size_t>(l.maxLobbyRooms + 1, l.maxLobbyListBytes / info + 2);
        for (size_t i = 0; i < rooms; ++i) {
            ConnId c = h.Connect(user(2000 + i));
            h.CreateRoom(c, {Padded("L", i, 64), 4, true, true, {}, listedKeys, 0});
            for (const auto& [k, v] : listed) h.Send(c, UpdateRoomMsg{{{k, v}}});
        }
        ConnId watcher = h.Connect(user(5000));
        h.Send(watcher, JoinLobbyMsg{});
        EXPECT_LE(largest(MessageType::RoomList), bound.roomList);
        EXPECT_GE(largest(MessageType::RoomList), bound.roomList - info);

        // Friends: the longest lookup one message carries, everyone online in a room.
        const size_t asked = std::min<size_t>(wire_limit::kFriends, (m - 3) / 3);
        const size_t idLength = std::min<size_t>(wire_limit::kUserId, (m - 3) / asked - 2);
        static const std::string digits =
            "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        std::vector<std::string> online, friends;
        for (size_t i = 0; i < (idLength == 1 ? digits.size() : 64); ++i) {
            std::string id(1, digits[i % digits.size()]);
            if (idLength > 1) id = Padded(id, i / digits.size(), idLength);
            online.push_back(id);
            h.CreateRoom(h.Connect(id), {Padded("F", i, 64), 4, true, true, {}, {}, 0});
        }
        for (size_t i = 0; i < asked; ++i) friends.push_back(online[i % online.size()]);
        h.Send(watcher, FindFriendsMsg{friends});
        EXPECT_LE(largest(MessageType::FriendList), bound.friendList);
        EXPECT_GE(largest(MessageType::FriendList), bound.friendList * 95 / 100);

        for (auto [c, cause] : h.out.closed)
            ADD_FAILURE() << "closed " << c << ": " << CauseName(cause);
        EXPECT_FALSE(h.out.undecodable);
    }
}

}  // namespace
