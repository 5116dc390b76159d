// The client core against the server core, in one process without sockets:
// event order, pause, local delivery and clock sync, with a fake clock.

#include "platform/relay/client.h"
#include "platform/relay/in_process_network.h"

#include "platform/core/log.h"
#include "tests/platform/relay/core_harness.h"
#include "tests/platform/relay/event_log.h"

#include <gtest/gtest.h>

namespace {

using namespace relay;
using relaytest::EventLog;
using Lines = std::vector<std::string>;

// Runs several clients against one in-process server on a shared fake clock. Time moves when a
// test changes clock.ms, and messages move when clients are serviced, so each test decides exactly
// what has arrived at each check.
class ClientCoreTest : public ::testing::Test {
protected:
    ClientCoreTest() : net(relaytest::TestConfig(), clock.Get()) {
        engine::Log::SetDebugEnabled(false);
    }
    ~ClientCoreTest() override { engine::Log::Reset(); }

    // The arrow reaches the client and the dot reaches the log: a->JoinLobby() is a client call,
    // a.log->Take() reads what that client reported. The log is declared after the client it
    // points to, so it is destroyed first.
    struct Peer {
        std::unique_ptr<Client> client;
        std::unique_ptr<EventLog> log;
        Client* operator->() { return client.get(); }
    };

    // Returns a peer whose handshake is done, so its log already holds "connected". An empty user
    // connects without a ticket; otherwise the ticket expires 60 seconds after the fake clock's
    // present time.
    Peer& NewPeer(const std::string& user = "") {
        ClientSettings s;
        s.gameVersion = "20";
        s.peerTimeoutMs = 1000;
        Peer p{std::make_unique<Client>(s, net.NewTransport(), [this] { return clock.ms; }),
               nullptr};
        p.log = std::make_unique<EventLog>(p.client.get());
        p.client->AddListener(p.log.get());
        peers.push_back(std::move(p));
        Peer& added = peers.back();
        std::string t =
            user.empty() ? "" : ticket::Issue(relaytest::kTestKey, user, clock.unix + 60);
        EXPECT_TRUE(added->Connect("in-process", 0, user, t));
        Pump();
        return added;
    }
    void Pump(int rounds = 3) {
        // One round services each peer once, in the order they were added. A message and its
        // answer can need several turns, as a peer serviced early in a round may see what a later
        // one caused only in the next round.
        for (int i = 0; i < rounds; ++i)
            for (auto& p : peers) p->Service();
    }
    // An empty name creates room "r"; any other name joins that room. The creator therefore has to
    // come first, and it becomes player 1 and master, which the ids expected in the tests rely on.
    Peer& InRoom(Peer& p, const std::string& room) {
        if (room.empty())
            EXPECT_TRUE(p->CreateRoom(RoomOptions{"r", 7, true, true, {}, {}, 0}));
        else
            EXPECT_TRUE(p->JoinRoom(room));
        Pump();
        EXPECT_EQ(p->State(), ClientState::InRoom);
        return p;
    }

    // Order matters here: the network is built from the clock, and members are destroyed in
    // reverse, so the peers go before the network and clock they use.
    relaytest::FakeClock clock;
    InProcessNetwork net;
    // A deque keeps references to its elements valid when push_back adds more. Tests hold the
    // Peer& from NewPeer() while adding further peers, which a vector could break by reallocating.
    std::deque<Peer> peers;
};

TEST_F(ClientCoreTest, SessionEventsComeInOrderAndDisconnectIsLast) {
    Peer& a = NewPeer("alice");
    EXPECT_EQ(a.log->Take(), (Lines{"connected"}));
    EXPECT_EQ(a->UserId(), "alice");
    EXPECT_FALSE(a->Rpc(1, "M", RpcTarget::All(), {}));  // no room yet
    ASSERT_TRUE(a->JoinLobby());
    Pump();
    // Take() also empties the log, so each check sees just the events since the one before.
    EXPECT_EQ(a.log->Take(), (Lines{"lobby", "rooms 0"}));
    ASSERT_TRUE(a->CreateRoom({"r", 4, true, true, {}, {}, 0}));
    // CreateRoom() only starts the request; the client is not in the room until the answer has
    // been serviced.
    EXPECT_EQ(a->State(), ClientState::Joining);
    Pump();
    EXPECT_EQ(a.log->Take(), (Lines{"created", "joined"}));
    EXPECT_TRUE(a->IsMaster());
    a->Disconnect();
    Pump();
    EXPECT_EQ(a.log->Take(), (Lines{"left room", "disconnected"}));
    EXPECT_EQ(a->State(), ClientState::Disconnected);

    // Refused at the door: connect failed, then disconnected.
    ClientSettings s;
    Client bad(s, net.NewTransport(), [this] { return clock.ms; });
    EventLog badLog;
    bad.AddListener(&badLog);
    // Connect() returns true even for this ticket, because the refusal comes later as events. This
    // client is not in peers, so Pump() would not service it and the loop below does.
    ASSERT_TRUE(bad.Connect("in-process", 0, "mallory", "1:" + std::string(64, '0')));
    for (int i = 0; i < 3; ++i) bad.Service();
    EXPECT_EQ(badLog.Take(), (Lines{"connect failed: invalid ticket", "disconnected"}));
}

TEST_F(ClientCoreTest, LeaveIsHandledInTheAgreedOrder) {
    Peer& master = InRoom(NewPeer(), "");
    Peer& other = InRoom(NewPeer(), "r");
    master->Instantiate("Prefab/Player", {}, {1, 0, 0, 0}, 0, {});
    master->InstantiateRoomObject("Prefab/Zombie", {}, {1, 0, 0, 0}, 0, {Value(2)});
    // Room object 1 starts with owner 0. Taking ownership gives it owner 1, so the master's
    // departure has something to hand back: the "owner 1 1->0" line below.
    master->RequestOwnership(1);
    Pump();
    other.log->Take();
    // Runs while "player- 1" is being delivered, before the three events that follow it.
    // IsMaster() is thus already true although "master 2" has not been reported yet.
    other.log->onPlayerLeft = [&](const Player& p) {
        // The leaver is readable and its objects still exist; the master has moved on.
        EXPECT_EQ(p.nickname, master->Nickname());
        EXPECT_NE(other->FindObject(1001), nullptr);
        EXPECT_EQ(other->FindObject(1)->owner, 1);
        EXPECT_TRUE(other->IsMaster());
        EXPECT_TRUE(other->IsControlledHere(1));  // its owner is gone
    };
    master->Disconnect();
    Pump();
    EXPECT_EQ(other.log->Take(),
              (Lines{"player- 1", "master 2", "destroyed 1001", "owner 1 1->0"}));
    EXPECT_EQ(other->FindObject(1001), nullptr);
    ASSERT_NE(other->FindObject(1), nullptr);
    EXPECT_EQ(other->FindObject(1)->owner, 0);
}

TEST_F(ClientCoreTest, PauseHoldsEventsInOrderButNotLocalCalls) {
    Peer& a = InRoom(NewPeer(), "");
    const NetworkObject* view = a->Instantiate("Prefab/Player", {}, {1, 0, 0, 0}, 0, {});
    ASSERT_NE(view, nullptr);
    int32_t viewId = view->viewId;
    Peer& b = NewPeer();
    b.log->Take();
    // Paused from inside the join callback: the object replay that follows waits.
    b.log->onRoomJoined = [&] { b->SetDispatchPaused(true); };
    b->JoinRoom("r");
    Pump();
    EXPECT_EQ(b.log->Take(), (Lines{"joined"}));
    // The pause holds back state as well as callbacks: the object is not in the client's table
    // until its event is delivered.
    EXPECT_EQ(b->FindObject(viewId), nullptr);
    b.log->onRoomJoined = nullptr;

    a->Rpc(viewId, "First", RpcTarget::Others(), {});
    // A property change between two RPCs shows that order is kept across different kinds of event,
    // not just within one kind.
    a->SetRoomProperties({{"k", Value(1)}});
    a->Rpc(viewId, "Second", RpcTarget::Others(), {});
    Pump();
    EXPECT_TRUE(b.log->Take().empty());
    // Proves that the events have arrived and are being held, rather than still being on their
    // way.
    EXPECT_GT(b->PendingEvents(), 0u);

    // A local call ignores the pause.
    const NetworkObject* mine = b->Instantiate("Prefab/Player", {}, {1, 0, 0, 0}, 0, {});
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(b->Rpc(mine->viewId, "Self", RpcTarget::All(), {}));
    EXPECT_EQ(b.log->Take(),
              (Lines{"object 2001 Prefab/Player owner 2", "rpc Self via 2001 from 2"}));

    // The heartbeat goes on while paused: no timeout.
    for (int i = 0; i < 5; ++i) {
        // Five steps of 400 ms make 2000 ms, twice the 1000 ms peer timeout, while each single
        // step stays below it.
        clock.ms += 400;
        Pump(1);
    }
    EXPECT_EQ(b->State(), ClientState::InRoom);

    b->SetDispatchPaused(false);
    EXPECT_TRUE(b.log->lines.empty());  // resuming delivers on the next Service()
    Pump(1);
    // The object held since the join comes first, so both RPCs find their target when they are
    // delivered.
    EXPECT_EQ(b.log->Take(),
              (Lines{"object 1001 Prefab/Player owner 1", "rpc First via 1001 from 1 (master)",
                     "room props {k: int 1}", "rpc Second via 1001 from 1 (master)"}));
}

TEST_F(ClientCoreTest, PropertiesChangeOnTheEchoInServerOrder) {
    Peer& a = InRoom(NewPeer(), "");
    Peer& b = InRoom(NewPeer(), "r");
    a.log->Take();
    b.log->Take();
    a->SetRoomProperties({{"zombie", Value(1)}});
    // Both peers write the same key. The server takes a's write first, so both see 1 and then 0
    // and end with the same value, the writers included.
    b->SetRoomProperties({{"zombie", Value(0)}});
    EXPECT_EQ(a->CurrentRoom()->properties.count("zombie"), 0u);  // not before the echo
    a->SetLocalPlayerProperties({{"z", Value(1)}});
    EXPECT_EQ(a->LocalPlayer()->properties.count("z"), 0u);
    Pump();
    for (Peer* p : {&a, &b}) {
        EXPECT_EQ(p->log->Take(), (Lines{"room props {zombie: int 1}", "room props {zombie: int 0}",
                                         "player props 1 {z: int 1}"}));
        EXPECT_EQ((*p)->CurrentRoom()->properties.at("zombie"), Value(0));
        EXPECT_EQ((*p)->FindPlayer(1)->properties.at("z"), Value(1));
    }
    a->SetRoomOpen(false);
    Pump();
    EXPECT_FALSE(b->CurrentRoom()->open);
}

TEST_F(ClientCoreTest, ServerTimeFollowsTheServerAcrossTheWrap) {
    relay::ServerConfig config = relaytest::TestConfig();
    // The counter starts at 4294965795 ms, which ServerTime() gives in seconds as 4294965.795.
    config.serverTimeStartMs = 0xFFFFFFFFu - 1500;  // 1.5 s before the wrap
    clock.ms += 123456;  // the client's clock reads something unrelated to the server's counter
    InProcessNetwork wrapNet(config, clock.Get());
    Client c(ClientSettings{}, wrapNet.NewTransport(), [this] { return clock.ms; });
    ASSERT_TRUE(c.Connect("in-process", 0));
    c.Service();
    c.Service();
    ASSERT_EQ(c.State(), ClientState::Connected);
    EXPECT_EQ(c.ServerTimestampMs(), wrapNet.core().ServerTimeMs());
    EXPECT_NEAR(c.ServerTime(), 4294967.295 - 1.5, 0.01);
    // The 2000 ms pass for client and server alike: 1500 reach the highest 32-bit value, 1 wraps
    // to 0, and 499 remain.
    clock.ms += 2000;
    c.Service();
    EXPECT_EQ(c.ServerTimestampMs(), 499u);  // wrapped with the server
    EXPECT_EQ(c.ServerTimestampMs(), wrapNet.core().ServerTimeMs());
    EXPECT_NEAR(c.ServerTime(), 0.499, 1e-9);
}

TEST_F(ClientCoreTest, ObjectsAreBuiltLocallyAtOnceAndRefusedOnesGoAway) {
    Peer& m = InRoom(NewPeer(), "");
    Peer& p = InRoom(NewPeer(), "r");
    m.log->Take();
    // Room objects: master only; the lowest free id, reused after a destroy.
    EXPECT_EQ(p->InstantiateRoomObject("Z", {}, {1, 0, 0, 0}, 0, {}), nullptr);
    const NetworkObject* z1 = m->InstantiateRoomObject("Z", {1, 2, 3}, {1, 0, 0, 0}, 0, {Value(4)});
    ASSERT_NE(z1, nullptr);
    EXPECT_EQ(z1->viewId, 1);
    EXPECT_EQ(m.log->Take(), (Lines{"object 1 Z owner 0"}));  // inside the call
    EXPECT_EQ(m->InstantiateRoomObject("Z", {}, {1, 0, 0, 0}, 0, {})->viewId, 2);
    EXPECT_TRUE(m->Destroy(1));
    EXPECT_EQ(m->InstantiateRoomObject("Z", {}, {1, 0, 0, 0}, 0, {})->viewId, 1);
    // Ids of player objects depend on their creator: the first is 1001 for player 1 and 2001 for
    // player 2, so clients can number objects at once without clashing.
    EXPECT_EQ(p->Instantiate("P", {}, {1, 0, 0, 0}, 0, {})->viewId, 2001);
    Pump();
    const NetworkObject* copy = p->FindObject(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->roomObject);
    EXPECT_EQ(copy->creator, 1);
    // Empty data shows that this is the second object with id 1. The destroyed one carried
    // Value(4), so a stale copy would fail here.
    EXPECT_EQ(p->FindObject(1)->data, ValueArray{});
    // Destroy rights: not another player's object, not a room object unless master or owner.
    EXPECT_FALSE(m->Destroy(2001));
    EXPECT_FALSE(p->Destroy(2));
    // Ownership is granted by the server, so the same Destroy(2) that was just refused succeeds
    // only after the round trip.
    p->RequestOwnership(2);
    Pump();
    EXPECT_TRUE(p->Destroy(2));
    Pump();
    EXPECT_EQ(m->FindObject(2), nullptr);
}

// A server that welcomes and then answers nothing, unless the test says so.
class SilentServer : public ClientTransport {
public:
    bool Connect(const std::string&, uint16_t) override {
        events.push_back({EventKind::Connected, Channel::Reliable, {}, DisconnectCause::None});
        return true;
    }
    // Answers just the hello. Any other message is dropped but still reported as sent, so the
    // client goes on waiting for a reply.
    bool Send(Channel, std::span<const uint8_t> bytes) override {
        auto m = DecodeClientMessage(bytes);
        if (m && std::holds_alternative<HelloMsg>(*m)) Deliver(WelcomeMsg{1, "u", 0, 0, {}});
        return true;
    }
    void Disconnect() override {
        events.push_back({EventKind::Disconnected, Channel::Reliable, {}, DisconnectCause::None});
    }
    void Reset() override { events.clear(); }
    // Hands over the queued events once: they are moved out, then the queue is cleared so that the
    // next poll does not repeat them.
    void Poll(std::vector<Event>& out) override {
        for (auto& e : events) out.push_back(std::move(e));
        events.clear();
    }
    void Flush() override {}
    // Lets a test play the server: the encoded message waits in the queue until the client next
    // polls.
    void Deliver(const ServerMessage& m) {
        events.push_back(
            {EventKind::Received, Channel::Reliable, Encode(m), DisconnectCause::None});
    }
    std::vector<Event> events;
};

TEST_F(ClientCoreTest, AJoinWithoutAnAnswerFailsAtItsTimeoutAndDisconnects) {
    ClientSettings s;
    s.joinTimeoutMs = 500;
    struct Case {
        const char* what;
        std::function<bool(Client&)> start;
        std::string failure;
    };
    std::vector<Case> cases = {
        {"create", [](Client& c) { return c.CreateRoom({}); }, "create failed 32757"},
        {"join", [](Client& c) { return c.JoinRoom("r"); }, "join failed 32757"},
        {"random", [](Client& c) { return c.JoinRandomRoom({}, 0); }, "random failed 32757"},
    };
    for (const Case& k : cases) {
        auto owned = std::make_unique<SilentServer>();
        // Each case needs a fresh client, since the one before it ended disconnected.
        Client c(s, std::move(owned), [this] { return clock.ms; });
        EventLog log(&c);
        c.AddListener(&log);
        ASSERT_TRUE(c.Connect("silent", 0));
        c.Service();  // connected: hello
        c.Service();  // welcome
        ASSERT_EQ(c.State(), ClientState::Connected) << k.what;
        ASSERT_TRUE(k.start(c)) << k.what;
        // The limit itself is still in time: at 500 ms the client keeps waiting, and at 501 ms the
        // join fails.
        clock.ms += 500;
        c.Service();
        EXPECT_EQ(c.State(), ClientState::Joining) << k.what;
        clock.ms += 1;
        c.Service();
        // A handler that tries again is refused at once: the client is leaving.
        EXPECT_EQ(c.State(), ClientState::Disconnecting) << k.what;
        EXPECT_FALSE(k.start(c)) << k.what;
        c.Service();
        EXPECT_EQ(log.Take(), (Lines{"connected", k.failure, "disconnected"})) << k.what;
    }
}

TEST_F(ClientCoreTest, AnAnswerHeldByThePauseIsNotATimeout) {
    ClientSettings s;
    s.joinTimeoutMs = 500;
    auto owned = std::make_unique<SilentServer>();
    // Taken before the move below. The client then owns the server, so this reference is good for
    // as long as the client lives.
    SilentServer& server = *owned;
    Client c(s, std::move(owned), [this] { return clock.ms; });
    EventLog log(&c);
    c.AddListener(&log);
    ASSERT_TRUE(c.Connect("silent", 0));
    c.Service();
    c.Service();
    ASSERT_TRUE(c.JoinRoom("r"));
    // The pause has to come before the answer is serviced, or "joined" would be delivered at once
    // and nothing would be held.
    c.SetDispatchPaused(true);
    clock.ms += 400;
    server.Deliver(RoomJoinedMsg{false, {"r", 4, true, true, {}, {}, 0}, 2, 1, {{2, "", "u", {}}}});
    c.Service();
    // The answer came in at 400 ms, within the 500 ms limit. By now 1400 ms have passed, so a
    // timeout measured at delivery would wrongly fail the join.
    clock.ms += 1000;
    c.Service();
    c.SetDispatchPaused(false);
    c.Service();
    EXPECT_EQ(log.Take(), (Lines{"connected", "joined"}));
    EXPECT_EQ(c.State(), ClientState::InRoom);
}

}  // namespace
