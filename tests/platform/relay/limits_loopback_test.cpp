// The relay's limits over real loopback sockets: what the ENet adapter sends
// and accepts, and what it holds for clients that hoard rooms or never
// acknowledge. The server runs on the test thread so its own counters can be
// read between passes.

#include "platform/relay/client.h"
#include "platform/relay/enet_client_transport.h"
#include "platform/relay/enet_server.h"
#include "platform/relay/message_bounds.h"

#include "platform/core/log.h"
#include "tests/platform/relay/event_log.h"
#include "tests/platform/relay/sized_values.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <thread>

namespace {

using namespace relay;
using namespace relaytest;
using Clock = std::chrono::steady_clock;

const ticket::Key kKey = *ticket::ParseKey(std::string(64, 'a'));

class RelayLimitsLoopback : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetDebugEnabled(false); }
    void TearDown() override {
        peers.clear();
        server.reset();
        engine::Log::Reset();
    }

    void Start(ServerLimits limits) {
        peers.clear();
        ServerConfig config;
        config.ticketKey = kKey;
        config.limits = limits;
        config.limits.lobbyUpdateIntervalMs = 0;
        std::string error;
        server = EnetServer::Bind({"127.0.0.1", 0}, config, &error);
        ASSERT_TRUE(server) << error;
    }

    struct Peer {
        std::unique_ptr<Client> client;
        EventLog log;
        bool serviced = true;  // false: never read again, so nothing it is sent is acknowledged
        Client* operator->() { return client.get(); }
    };

    // Starts connecting; an empty user connects as a guest.
    Peer& NewPeer(const std::string& user = "") {
        ClientSettings s;
        s.gameVersion = "20";
        s.peerTimeoutMs = 5000;
        s.joinTimeoutMs = 5000;
        peers.emplace_back();
        Peer& p = peers.back();
        p.client = MakeEnetClient(s);
        p.client->AddListener(&p.log);
        std::string t =
            user.empty()
                ? ""
                : ticket::Issue(kKey, user, static_cast<int64_t>(std::time(nullptr)) + 600);
        EXPECT_TRUE(p->Connect(server->endpoint().host, server->port(), user, t));
        return p;
    }
    Peer& Connected(const std::string& user = "") {
        Peer& p = NewPeer(user);
        EXPECT_TRUE(PumpUntil([&] { return p->State() == ClientState::Connected; }))
            << (p.log.lines.empty() ? "" : p.log.lines.back());
        return p;
    }

    // Services the server and every serviced client until pred holds. The
    // limit is only reached when something is wrong, so it is generous
    // enough for a loaded machine.
    bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 20000) {
        auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < until) {
            server->Service(0);
            for (auto& p : peers)
                if (p.serviced) p->Service();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return pred();
    }
    void Pump(int ms) {
        PumpUntil([] { return false; }, ms);
    }
    Peer& InRoom(Peer& p, const RoomOptions& o) {
        EXPECT_TRUE(p->CreateRoom(o));
        EXPECT_TRUE(PumpUntil([&] { return p->State() != ClientState::Joining; }));
        EXPECT_EQ(p->State(), ClientState::InRoom);
        return p;
    }

    std::unique_ptr<EnetServer> server;
    std::deque<Peer> peers;
};

TEST_F(RelayLimitsLoopback, PacketCapHoldsTheLargestMessageTheServerBuilds) {
    ServerLimits big;
    big.maxMessageBytes = 1 << 20;
    big.maxPlayersPerRoom = 255;
    big.maxRoomPropertiesBytes = 1 << 20;
    for (const ServerLimits& l : {ServerLimits{}, big}) {
        Start(l);
        EXPECT_EQ(server->maxPacketBytes(), BoundsFor(l).Largest());
        // It used to be twice the incoming limit, below what the server sends.
        EXPECT_GT(server->maxPacketBytes(), 2u * l.maxMessageBytes);
    }
}

TEST_F(RelayLimitsLoopback, AFiveHundredRoomLobbyReachesALobbyClient) {
    ServerLimits l;
    l.maxClients = 600;
    l.maxClientsPerAddress = 600;
    Start(l);
    // Names and three listed keys take the list over the old 32 KB cap.
    const std::vector<std::string> keys{"mode", "grade", "zombie"};
    for (int i = 0; i < 500; ++i) NewPeer("host-" + std::to_string(i));
    ASSERT_TRUE(PumpUntil([&] {
        for (auto& p : peers)
            if (p->State() != ClientState::Connected) return false;
        return true;
    }));
    for (size_t i = 0; i < peers.size(); ++i)
        peers[i]->CreateRoom({Padded("room-", i, 32),
                              8,
                              true,
                              true,
                              {{"mode", Value(1)}, {"grade", Value(2)}, {"zombie", Value(0)}},
                              keys,
                              0});
    ASSERT_TRUE(PumpUntil([&] {
        for (auto& p : peers)
            if (p->State() != ClientState::InRoom) return false;
        return true;
    }));
    Peer& watcher = Connected("watcher");
    ASSERT_TRUE(watcher->JoinLobby());
    ASSERT_TRUE(PumpUntil([&] { return watcher->RoomList().size() == 500; }))
        << watcher->RoomList().size();
    EXPECT_EQ(watcher->RoomList().front().name, Padded("room-", 0, 32));
    EXPECT_EQ(watcher->RoomList().back().lobbyProperties.size(), 3u);
    EXPECT_GT(EncodedSize(ServerMessage(RoomListMsg{watcher->RoomList()})), 32768u);
}

TEST_F(RelayLimitsLoopback, AJoinerOfARoomAtItsLimitsJoins) {
    ServerLimits l;  // 16 players, room and player tables at their defaults
    Start(l);
    Peer& host = InRoom(Connected("host"), {"full", l.maxPlayersPerRoom, true, true, {}, {}, 0});
    for (const auto& d : FillTo(l.maxRoomPropertiesBytes, l.maxProperties, l.maxMessageBytes - 4))
        host->SetRoomProperties(d);
    std::vector<Peer*> members{&host};
    for (int i = 1; i + 1 < l.maxPlayersPerRoom; ++i) {
        Peer& p = Connected("member-" + std::to_string(i));
        ASSERT_TRUE(p->JoinRoom("full"));
        ASSERT_TRUE(PumpUntil([&] { return p->State() == ClientState::InRoom; }));
        members.push_back(&p);
    }
    for (Peer* p : members)
        for (const auto& d :
             FillTo(l.maxPlayerPropertiesBytes, l.maxProperties, l.maxMessageBytes - 1))
            (*p)->SetLocalPlayerProperties(d);
    ASSERT_TRUE(PumpUntil([&] {
        return EncodedSize(host->CurrentRoom()->properties) == l.maxRoomPropertiesBytes &&
               EncodedSize(host->Players().back()->properties) == l.maxPlayerPropertiesBytes;
    }));

    // The join reply is far over the old 32 KB cap.
    Peer& last = Connected("last");
    auto asked = Clock::now();
    ASSERT_TRUE(last->JoinRoom("full"));
    ASSERT_TRUE(PumpUntil([&] { return last->State() != ClientState::Joining; }));
    // Well inside the 5 s join time-out, with room for a loaded machine.
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(4));
    ASSERT_EQ(last->State(), ClientState::InRoom) << last.log.lines.back();
    EXPECT_EQ(last->Players().size(), l.maxPlayersPerRoom);
    EXPECT_EQ(EncodedSize(last->CurrentRoom()->properties), l.maxRoomPropertiesBytes);
    EXPECT_EQ(EncodedSize(last->FindPlayer(2)->properties), l.maxPlayerPropertiesBytes);
}

TEST_F(RelayLimitsLoopback, AMessageOverTheLimitClosesItsSenderAtOnce) {
    ServerLimits l;
    l.maxMessageBytes = 4096;
    l.peerTimeoutMs = 8000;
    Start(l);
    struct Case {
        size_t bytes;
        bool closed;
    };
    for (Case c : {Case{4096, false}, Case{4097, true}, Case{10240, true}, Case{1 << 20, true}}) {
        ClientSettings s;
        auto link = MakeEnetTransport(s);
        ASSERT_TRUE(link->Connect(server->endpoint().host, server->port()));
        std::vector<ClientTransport::Event> events;
        auto await = [&](ClientTransport::EventKind kind) {
            auto until = Clock::now() + std::chrono::seconds(6);
            while (Clock::now() < until) {
                server->Service(0);
                link->Poll(events);
                link->Flush();
                for (const auto& e : events)
                    if (e.kind == kind) return true;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            return false;
        };
        ASSERT_TRUE(await(ClientTransport::EventKind::Connected));
        ASSERT_TRUE(link->Send(Channel::Reliable, Encode(ClientMessage(HelloMsg{}))));
        ASSERT_TRUE(await(ClientTransport::EventKind::Received));  // welcome
        events.clear();
        auto sent = Clock::now();
        // Undecodable at any size: within the limit it is only counted as bad.
        ASSERT_TRUE(link->Send(Channel::Reliable, Bytes(c.bytes, 0x7F)));
        ASSERT_TRUE(link->Send(Channel::Reliable, Encode(ClientMessage(PingMsg{7}))));
        if (c.closed) {
            ASSERT_TRUE(await(ClientTransport::EventKind::Disconnected)) << c.bytes;
            EXPECT_EQ(events.back().cause, DisconnectCause::MessageTooLarge) << c.bytes;
            // At once, not by the 8 s peer time-out; the bound leaves room
            // for a loaded machine.
            EXPECT_LT(Clock::now() - sent, std::chrono::seconds(5)) << c.bytes;
        } else {
            ASSERT_TRUE(await(ClientTransport::EventKind::Received)) << c.bytes;
            auto pong = DecodeServerMessage(events.back().bytes);
            EXPECT_TRUE(pong && std::holds_alternative<PongMsg>(*pong)) << c.bytes;
        }
    }
}

TEST_F(RelayLimitsLoopback, AFullServerSaysSoAndNoAddressTakesEverySlot) {
    struct Case {
        const char* what;
        uint32_t clients, perAddress;
    };
    for (Case c : {Case{"every slot taken", 2, 10}, Case{"this address's share taken", 10, 2}}) {
        ServerLimits l;
        l.maxClients = c.clients;
        l.maxClientsPerAddress = c.perAddress;
        Start(l);
        Connected();
        Connected();
        Peer& third = NewPeer();
        ASSERT_TRUE(PumpUntil([&] { return third->State() == ClientState::Disconnected; }))
            << c.what;
        EXPECT_EQ(third.log.lines,
                  (std::vector<std::string>{"connect failed: server full", "disconnected"}))
            << c.what;
    }
}

// One client abandons room after room, each filled to its budgets. The rooms
// outlive it by their time-to-live, but only its quota of them.
TEST_F(RelayLimitsLoopback, HoardingRoomsKeepsTheServerBounded) {
    ServerLimits l;
    l.maxRoomPropertiesBytes = 16384;
    l.maxRoomObjectBytes = 65536;
    Start(l);
    const size_t perRoom = l.maxRoomPropertiesBytes + l.maxRoomObjectBytes;
    for (std::string user : {"hoarder", ""}) {  // a user, then guests from one address
        int created = 0;
        for (int round = 0; round < 30; ++round) {
            Peer& p = Connected(user);
            p->CreateRoom({"", 4, true, true, {}, {}, 300000});
            ASSERT_TRUE(PumpUntil([&] { return p->State() != ClientState::Joining; }));
            if (p->State() == ClientState::InRoom) {
                ++created;
                for (const auto& d : FillTo(l.maxRoomPropertiesBytes, 64, l.maxMessageBytes - 4))
                    p->SetRoomProperties(d);
                for (int32_t id = 1; id <= 4; ++id)
                    p->InstantiateRoomObject("P", {}, {1, 0, 0, 0}, 0,
                                             SpawnOf(id, l.maxRoomObjectBytes / 4 - 2).data);
            }
            p->Disconnect();
            ASSERT_TRUE(PumpUntil([&] { return p->State() == ClientState::Disconnected; }));
        }
        EXPECT_EQ(created, l.maxRoomsPerUser) << user;
    }
    ServerStats st = server->core().Stats();
    EXPECT_EQ(st.rooms, 2u * l.maxRoomsPerUser);
    EXPECT_LE(st.retainedBytes, 2 * l.maxRoomsPerUser * perRoom);
    EXPECT_GT(st.retainedBytes, l.maxRoomsPerUser * perRoom);  // they were filled
    EXPECT_LT(server->QueuedBytes(), 4096u);
}

// Joiners that never acknowledge anything pin what they were sent until they
// time out: the join reply and the replay of the room's objects, which the
// room's budgets bound.
TEST_F(RelayLimitsLoopback, JoinersThatNeverAcknowledgeLeaveTheServerBounded) {
    ServerLimits l;
    // Long enough that on a loaded machine none of them times out before
    // all are in and their queues are measured.
    l.peerTimeoutMs = 5000;
    l.maxRoomObjectBytes = 262144;
    Start(l);
    Peer& keeper = Connected("keeper");
    Peer& filler = Connected("filler");
    InRoom(filler, {"kept", 16, true, true, {}, {}, 0});
    ASSERT_TRUE(keeper->JoinRoom("kept"));
    ASSERT_TRUE(PumpUntil([&] { return keeper->State() == ClientState::InRoom; }));
    for (const auto& d : FillTo(l.maxRoomPropertiesBytes, 64, l.maxMessageBytes - 4))
        filler->SetRoomProperties(d);
    // The master fills the room with 8 KB objects until the server stops it.
    // Each batch reaches the room before the next is sent: a filler far ahead
    // of the server piles megabytes into its link, which a loaded machine may
    // not drain before the link times out.
    for (int32_t id = 1; id <= 999 && filler->State() == ClientState::InRoom; ++id) {
        const NetworkObject* o =
            filler->InstantiateRoomObject("P", {}, {1, 0, 0, 0}, 0, SpawnOf(id, 8192).data);
        if (o && id % 8 == 0) {
            const int32_t view = o->viewId;
            PumpUntil(
                [&] { return keeper->FindObject(view) || filler->State() != ClientState::InRoom; });
        }
    }
    ASSERT_TRUE(PumpUntil([&] { return filler->State() == ClientState::Disconnected; }));
    EXPECT_TRUE(filler.log.Has("lost: object limit")) << filler.log.lines.back();
    ASSERT_TRUE(PumpUntil([&] { return keeper->IsMaster(); }));
    EXPECT_LE(server->core().Stats().retainedBytes,
              l.maxRoomPropertiesBytes + l.maxRoomObjectBytes + 16 * l.maxPlayerPropertiesBytes);

    std::vector<Peer*> silent;
    for (int i = 0; i < 14; ++i) silent.push_back(&Connected("silent-" + std::to_string(i)));
    for (Peer* p : silent) {
        ASSERT_TRUE((*p)->JoinRoom("kept"));
        (*p)->Service();  // the request leaves; nothing is read from here on
        p->serviced = false;
    }
    ASSERT_TRUE(PumpUntil([&] { return keeper->Players().size() == 15; }));
    Pump(300);
    size_t queued = server->QueuedBytes();
    EXPECT_LE(queued, 14 * (MaxJoinBurstBytes(l) + 1024));
    EXPECT_GT(queued, 14 * l.maxRoomObjectBytes * 3 / 4);  // the replays are what is queued
    // They time out and take what they pinned with them.
    ASSERT_TRUE(PumpUntil([&] { return keeper->Players().size() == 1; }, 30000));
    EXPECT_TRUE(PumpUntil([&] { return server->QueuedBytes() < 4096; })) << server->QueuedBytes();
    std::printf("[ figures  ] 14 silent joiners pinned %zu bytes (bound %zu)\n", queued,
                14 * MaxJoinBurstBytes(l));
}

}  // namespace
