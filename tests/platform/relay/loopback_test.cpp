// Several clients and an embedded server over real loopback sockets.

#include "platform/relay/client.h"
#include "platform/relay/embedded_server.h"
#include "platform/relay/enet_client_transport.h"
#include "platform/relay/enet_server.h"

#include "platform/core/log.h"
#include "tests/platform/relay/event_log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <deque>
#include <thread>

namespace {

using namespace relay;
using relaytest::EventLog;
using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

// Start puts this key in the server's options and TicketFor signs with it, so tickets issued here
// match the fixture's server. The two must stay the same key, or named users would be refused.
const ticket::Key kKey = *ticket::ParseKey(std::string(64, 'c'));

// The lifetime is in seconds from now. A negative one gives a ticket that has already run out, as
// TicketFor("carol", -1) does in TicketsAreChecked.
std::string TicketFor(const std::string& user, int64_t lifetime = 3600) {
    return ticket::Issue(kKey, user, static_cast<int64_t>(std::time(nullptr)) + lifetime);
}

// Value types matter as well as numbers: "zombie" is an int 0 here, and the random join test
// checks that a bool false does not match it.
const Properties kModeGrade{
    {"mode", Value(1)}, {"grade", Value(2)}, {"zombie", Value(0)}, {"open", Value(true)}};
const std::vector<std::string> kLobbyKeys{"zombie", "grade", "mode", "start", "open"};

// The tests run on one thread and drive the clients through WaitFor. Nothing here services the
// server, so it has to make progress by itself while WaitFor polls. Expected results are compared
// as lines of text that each peer's EventLog records in the order the client reported them.
class RelayLoopback : public ::testing::Test {
protected:
    // Gives each test a server with default options. A test that needs others calls Start again,
    // which replaces this one.
    void SetUp() override {
        engine::Log::SetDebugEnabled(false);
        Start({});
    }
    void TearDown() override {
        // The clients go while their server still exists, and logging is reset last, after both
        // are gone.
        peers.clear();
        server.reset();
        engine::Log::Reset();
    }

    // Takes the options by value and overwrites the key and two limits. Whatever else the caller
    // set, such as serverTimeStartMs, reaches the server unchanged.
    void Start(EmbeddedOptions o) {
        peers.clear();
        server.reset();
        o.key = kKey;
        o.limits.lobbyUpdateIntervalMs = 0;
        // Matches the clients' own time-out in NewPeer and is far below WaitFor's 15 s, so a
        // dropped connection shows up within one wait. It also limits how long a test may leave a
        // peer unserviced before the server drops it.
        o.limits.peerTimeoutMs = 3000;
        std::string error;
        server = EmbeddedServer::Start(o, &error);
        ASSERT_TRUE(server) << error;
    }

    struct Peer {
        std::unique_ptr<Client> client;
        EventLog log;
        bool serviced = true;  // false: left alone, like a frozen or vanished client
        // With a Peer p, p->X() reaches the client while p.log and p.serviced reach the test's own
        // record. Through a Peer* the client needs (*p)->X().
        Client* operator->() { return client.get(); }
    };

    // A client that is connected (or has failed to be) when this returns.
    Peer& NewPeer(const std::string& user = "", const std::string& version = "20",
                  std::string ticketText = "") {
        ClientSettings s;
        s.gameVersion = version;
        s.peerTimeoutMs = 3000;
        // A deque keeps references to its elements valid when more are added at the end. That
        // matters twice: callers hold on to the returned Peer&, and the client holds the address
        // of p.log as its listener.
        peers.emplace_back();
        Peer& p = peers.back();
        p.client = MakeEnetClient(s);
        p.client->AddListener(&p.log);
        // A ticket passed in wins over the one made here, which is how a test can present one
        // user's ticket under another name. Without a user the ticket stays empty and the client
        // connects as a guest.
        if (!user.empty() && ticketText.empty()) ticketText = TicketFor(user);
        EXPECT_TRUE(p->Connect(server->host(), server->port(), user, ticketText));
        // Waits for the attempt to end, not to succeed, so refused clients come back from here
        // too. The result is not checked; callers look at State().
        WaitFor([&] { return p->State() != ClientState::Connecting; });
        return p;
    }

    // Services every client until pred holds; false on timeout. The limit is
    // only reached when something is wrong, so it is generous enough for a
    // loaded machine.
    bool WaitFor(const std::function<bool()>& pred, int timeoutMs = 15000) {
        auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < until) {
            // Servicing comes before the check, so pred sees what has just arrived. pred runs once
            // per pass, and some tests rely on that to send again from inside it.
            for (auto& p : peers)
                if (p.serviced) p->Service();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        // Decides the result when the deadline passes during the sleep, or when the time-out is 0
        // and the loop never runs.
        return pred();
    }
    // The condition never holds, so this lasts the full time while clients stay serviced. It
    // serves to let time pass or to give unwanted messages a chance to arrive.
    void Settle(int ms) {
        WaitFor([] { return false; }, ms);
    }

    Peer& Create(Peer& p, RoomOptions o) {
        EXPECT_TRUE(p->CreateRoom(o));
        EXPECT_TRUE(WaitFor([&] { return p->State() == ClientState::InRoom; }));
        return p;
    }
    // For joins that must succeed. Tests that expect a refusal call JoinRoom themselves, since
    // this would wait out the whole time-out and fail.
    Peer& Join(Peer& p, const std::string& name) {
        EXPECT_TRUE(p->JoinRoom(name));
        EXPECT_TRUE(WaitFor([&] { return p->State() == ClientState::InRoom; }))
            << p.log.lines.back();
        return p;
    }
    // A room of n clients; every client has seen everyone enter.
    std::vector<Peer*> Room(int n, const std::string& name = "room") {
        // Clients enter one after another, so the actor numbers follow the vector: r[0] is actor 1
        // and master, r[1] is actor 2, and so on. Tests write these numbers into their expected
        // lines. The room is created for 7 players, so n must not exceed that.
        std::vector<Peer*> r;
        r.push_back(&Create(NewPeer(), {name, 7, true, true, {}, {}, 0}));
        for (int i = 1; i < n; ++i) r.push_back(&Join(NewPeer(), name));
        EXPECT_TRUE(WaitFor([&] {
            for (Peer* p : r)
                if ((*p)->Players().size() != static_cast<size_t>(n)) return false;
            return true;
        }));
        // Drops the connect and enter lines so that a test can compare its log from an empty
        // start.
        for (Peer* p : r) p->log.Take();
        return r;
    }
    static size_t Count(const Peer& p, const std::string& prefix) {
        size_t n = 0;
        // rfind with position 0 matches only at the start of the line. Callers end a method name
        // with a space, as in "rpc ToAll ", so that a longer name with the same beginning is not
        // counted.
        for (const auto& l : p.log.lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }

    // Declared before peers, so the clients are destroyed first even without TearDown.
    std::unique_ptr<EmbeddedServer> server;
    std::deque<Peer> peers;
};

TEST_F(RelayLoopback, TicketsAreChecked) {
    Peer& good = NewPeer("alice");
    EXPECT_EQ(good->State(), ClientState::Connected);
    EXPECT_EQ(good->UserId(), "alice");
    // The ticket is issued with the server's own key, but for alice. What must fail is the
    // mismatch with the user name bob.
    Peer& forged = NewPeer("bob", "20", TicketFor("alice"));
    Peer& expired = NewPeer("carol", "20", TicketFor("carol", -1));
    Peer& guest = NewPeer();
    ASSERT_TRUE(WaitFor([&] {
        return forged->State() == ClientState::Disconnected &&
               expired->State() == ClientState::Disconnected;
    }));
    EXPECT_EQ(forged.log.lines, (Lines{"connect failed: invalid ticket", "disconnected"}));
    EXPECT_EQ(expired.log.lines, (Lines{"connect failed: expired ticket", "disconnected"}));
    EXPECT_EQ(guest->State(), ClientState::Connected);
    EXPECT_EQ(guest->UserId().rfind("guest-", 0), 0u);
}

TEST_F(RelayLoopback, EmbeddedServerWithoutAKeyMakesOneForTheRun) {
    auto one = EmbeddedServer::Start();
    auto two = EmbeddedServer::Start();
    ASSERT_TRUE(one && two);
    EXPECT_NE(one->key(), two->key());
    EXPECT_NE(one->port(), two->port());
    std::string t =
        ticket::Issue(one->key(), "host", static_cast<int64_t>(std::time(nullptr)) + 60);
    ClientSettings s;
    auto onOne = MakeEnetClient(s), onTwo = MakeEnetClient(s);
    ASSERT_TRUE(onOne->Connect(one->host(), one->port(), "host", t));
    // The ticket comes from the first server's key, so the second has to refuse it although user
    // and lifetime are fine.
    ASSERT_TRUE(onTwo->Connect(two->host(), two->port(), "host", t));
    // These clients are not in peers, so WaitFor would not service them. If the time runs out, the
    // state checks below report it.
    auto until = Clock::now() + std::chrono::seconds(3);
    while (Clock::now() < until && (onOne->State() == ClientState::Connecting ||
                                    onTwo->State() == ClientState::Connecting)) {
        onOne->Service();
        onTwo->Service();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    EXPECT_EQ(onOne->State(), ClientState::Connected);
    EXPECT_EQ(onTwo->State(), ClientState::Disconnected);  // the other run's key

    // A server is never started with an unset (all-zero) key.
    std::string error;
    EXPECT_FALSE(EnetServer::Bind({"127.0.0.1", 0}, ServerConfig{}, &error));
    EXPECT_NE(error.find("ticket key"), std::string::npos);
}

TEST_F(RelayLoopback, RandomJoinMeetsOnlyTheSameModeGradeVersionAndSize) {
    Peer& host = Create(NewPeer(), {"", 4, true, true, kModeGrade, kLobbyKeys, 0});
    struct Case {
        const char* what;
        std::string version;
        Properties expected;
        // 0 accepts a room of any size; another number must equal the room's own maximum. The
        // host's room has 4, so 4 and 0 can match and 7 cannot.
        uint8_t expectedMax;
        bool meets;
    };
    std::vector<Case> cases = {
        {"other grade",
         "20",
         {{"mode", Value(1)}, {"open", Value(true)}, {"grade", Value(1)}},
         4,
         false},
        {"other version", "19", {{"mode", Value(1)}, {"grade", Value(2)}}, 4, false},
        {"size mismatch", "20", {{"mode", Value(1)}, {"grade", Value(2)}}, 7, false},
        {"bool false is not int 0", "20", {{"mode", Value(1)}, {"zombie", Value(false)}}, 0, false},
        {"same mode and grade",
         "20",
         {{"mode", Value(1)}, {"open", Value(true)}, {"grade", Value(2)}},
         4,
         true},
        {"zombie 0, any size", "20", {{"mode", Value(1)}, {"zombie", Value(0)}}, 0, true},
    };
    for (const Case& c : cases) {
        Peer& p = NewPeer("", c.version);
        ASSERT_TRUE(p->JoinRandomRoom(c.expected, c.expectedMax)) << c.what;
        // An attempt ends either in InRoom or, when refused, back in Connected, so leaving Joining
        // covers both outcomes.
        ASSERT_TRUE(WaitFor([&] { return p->State() != ClientState::Joining; })) << c.what;
        if (c.meets) {
            EXPECT_EQ(p->State(), ClientState::InRoom) << c.what;
            EXPECT_EQ(p->CurrentRoom()->name, host->CurrentRoom()->name) << c.what;
        } else {
            EXPECT_EQ(p.log.lines.back(), "random failed 32760") << c.what;
            EXPECT_EQ(p->State(), ClientState::Connected) << c.what;
        }
    }
    // The host plus the two cases that meet it. Peers stay connected until TearDown, so both are
    // still in the room.
    EXPECT_TRUE(WaitFor([&] { return host->Players().size() == 3; }));
}

TEST_F(RelayLoopback, NamedJoinCodesAndTimeToLive) {
    Create(NewPeer(), {"pair", 2, true, true, {}, {}, 0});
    Join(NewPeer(), "pair");
    Peer& third = NewPeer();
    third->JoinRoom("pair");
    ASSERT_TRUE(WaitFor([&] { return third->State() == ClientState::Connected; }));
    third->JoinRoom("no-such-room");
    ASSERT_TRUE(WaitFor([&] { return third.log.Has("join failed 32758"); }));
    // Both seats of "pair" are taken, which gives 32765, while a name that no room has gives
    // 32758. A refusal leaves the connection up, so one client can collect both codes.
    EXPECT_EQ(third.log.lines, (Lines{"connected", "join failed 32765", "join failed 32758"}));

    // A room that outlives its players for a second keeps its room objects.
    // The later joiners connect first so only the join itself races the clock.
    Peer& b = NewPeer();
    Peer& c = NewPeer();
    Peer& a = Create(NewPeer(), {"ttl", 4, true, true, {}, {}, 1000});
    // As actor 1's first object this gets view id 1001, while the room object below gets id 1. The
    // checks further down use these numbers.
    a->Instantiate("Prefab/Player", {}, {1, 0, 0, 0}, 0, {});
    a->InstantiateRoomObject("Prefab/Zombie", {1, 0, 2}, {1, 0, 0, 0}, 0, {Value(3)});
    a->Disconnect();
    ASSERT_TRUE(WaitFor([&] { return a->State() == ClientState::Disconnected; }));
    Join(b, "ttl");
    EXPECT_TRUE(b->IsMaster());
    // Being in the room does not mean its objects have arrived, so the object is waited for
    // separately.
    ASSERT_TRUE(WaitFor([&] { return b->FindObject(1) != nullptr; }));
    EXPECT_EQ(b->FindObject(1)->owner, 0);
    EXPECT_EQ(b->FindObject(1)->data, ValueArray{Value(3)});
    // The player's object went with its owner; only the room object, with owner 0, outlived the
    // empty room.
    EXPECT_EQ(b->FindObject(1001), nullptr);
    b->Disconnect();
    ASSERT_TRUE(WaitFor([&] { return b->State() == ClientState::Disconnected; }));
    // Longer than the 1000 ms the room outlives its last player, so it must be gone when c asks
    // for it.
    Settle(1300);
    c->JoinRoom("ttl");
    ASSERT_TRUE(WaitFor([&] { return c->State() == ClientState::Connected; }));
    EXPECT_EQ(c.log.lines.back(), "join failed 32758");
}

TEST_F(RelayLoopback, MasterLeavingIsHandledInOrderEverywhere) {
    auto room = Room(3);
    Peer& a = *room[0];
    a->Instantiate("Prefab/Player", {}, {1, 0, 0, 0}, 0, {});
    a->InstantiateRoomObject("Prefab/Zombie", {}, {1, 0, 0, 0}, 0, {});
    // Moves the room object from owner 0 to actor 1. Without this the master's departure would
    // have no ownership to hand back to the room.
    a->RequestOwnership(1);
    ASSERT_TRUE(WaitFor([&] {
        return (*room[1])->FindObject(1) && (*room[1])->FindObject(1)->owner == 1 &&
               (*room[2])->FindObject(1) && (*room[2])->FindObject(1)->owner == 1;
    }));
    for (Peer* p : {room[1], room[2]}) {
        Client* c = p->client.get();
        p->log.Take();
        // Checks the client's state at the moment the departure is reported: the master has
        // already changed, but the leaver's objects and ownership are still in place. The client
        // pointer is captured by value because the loop's p is gone when this runs.
        p->log.onPlayerLeft = [c](const Player& leaver) {
            EXPECT_EQ(leaver.actor, 1);
            EXPECT_EQ(c->MasterActor(), 2);  // the new master is known
            EXPECT_NE(c->FindObject(1001), nullptr);
            ASSERT_NE(c->FindObject(1), nullptr);
            EXPECT_EQ(c->FindObject(1)->owner, 1);
        };
    }
    a->Disconnect();
    // The ownership change is the last of the four expected lines, so the whole sequence is in the
    // log once it appears.
    ASSERT_TRUE(WaitFor(
        [&] { return room[1]->log.Has("owner 1 1->0") && room[2]->log.Has("owner 1 1->0"); }));
    for (Peer* p : {room[1], room[2]}) {
        EXPECT_EQ(p->log.lines, (Lines{"player- 1", "master 2", "destroyed 1001", "owner 1 1->0"}));
        EXPECT_EQ((*p)->FindObject(1001), nullptr);
        EXPECT_EQ((*p)->FindObject(1)->owner, 0);
    }
    // An object with owner 0 is controlled by the master, which is now actor 2, the client at
    // room[1].
    EXPECT_TRUE((*room[1])->IsControlledHere(1));
    EXPECT_FALSE((*room[2])->IsControlledHere(1));
}

TEST_F(RelayLoopback, LateJoinerGetsEveryLiveObjectBeforeAnyLiveCall) {
    auto room = Room(2);
    Peer& a = *room[0];
    Peer& b = *room[1];
    int32_t player =
        a->Instantiate("Prefab/Player", {1, 0, 1}, {1, 0, 0, 0}, 0, {Value(2101), Value(0)})
            ->viewId;
    int32_t zombie =
        a->InstantiateRoomObject("Prefab/Zombie", {}, {1, 0, 0, 0}, 0, {Value(1)})->viewId;
    // Created and destroyed before the newcomer joins, so it must be absent from the objects
    // listed at the end.
    int32_t gone = a->Instantiate("Prefab/Mine", {}, {1, 0, 0, 0}, 0, {})->viewId;
    a->Destroy(gone);
    ASSERT_TRUE(WaitFor([&] { return b->FindObject(zombie); }));
    // Gives the room object an owner other than its first, so the newcomer's copy shows whether it
    // received the current owner or the original one.
    b->RequestOwnership(zombie);
    ASSERT_TRUE(
        WaitFor([&] { return b->IsControlledHere(zombie) && a->FindObject(zombie)->owner == 2; }));
    // Streams are unreliable: resend until the other side has seen the latest.
    ASSERT_TRUE(WaitFor([&] {
        b->SendStream(zombie, {Value(glm::vec3(5, 0, 5)), Value(7)});
        a->SendStream(player, {Value(glm::vec3(1, 0, 1))});
        return a.log.Has("stream 1 from 2 [vec3 (5, 0, 5), int 7]") &&
               b.log.Has("stream 1001 from 1 [vec3 (1, 0, 1)]");
    }));

    Peer& c = NewPeer();
    c->JoinRoom("room");
    // Live calls keep flowing while the newcomer joins.
    int sent = 0;
    ASSERT_TRUE(WaitFor([&] {
        a->Rpc(player, "RpcIdle", RpcTarget::All(), {});
        ++sent;
        return Count(c, "rpc ") >= 3;
    }));
    std::vector<std::string> objects;
    // The log's size stands for "no call seen yet". With lines connected, object, object, rpc, rpc
    // it starts at 5, the objects at 1 and 2 pass, and it becomes 3 at the first call. An object
    // at 4 would then fail.
    size_t firstCall = c.log.lines.size();
    for (size_t i = 0; i < c.log.lines.size(); ++i) {
        const std::string& l = c.log.lines[i];
        if (l.rfind("rpc ", 0) == 0 && firstCall == c.log.lines.size()) firstCall = i;
        if (l.rfind("object ", 0) == 0) {
            EXPECT_LT(i, firstCall) << "object after a live call: " << l;
            objects.push_back(l);
        }
    }
    // The objects come in order of creation, not of view id, so 1001 stands before 1. Each carries
    // its current owner and the last stream values sent for it.
    EXPECT_EQ(objects, (Lines{"object 1001 Prefab/Player owner 1 stream [vec3 (1, 0, 1)]",
                              "object 1 Prefab/Zombie owner 2 stream [vec3 (5, 0, 5), int 7]"}));
    EXPECT_EQ(c->FindObject(player)->data, (ValueArray{Value(2101), Value(0)}));
}

TEST_F(RelayLoopback, SimultaneousOwnershipRequestsEndInAgreement) {
    auto room = Room(3);
    int32_t z = (*room[0])->InstantiateRoomObject("Prefab/Zombie", {}, {1, 0, 0, 0}, 0, {})->viewId;
    ASSERT_TRUE(WaitFor([&] { return (*room[1])->FindObject(z) && (*room[2])->FindObject(z); }));
    // Both ask before either hears anything back.
    (*room[1])->RequestOwnership(z);
    (*room[2])->RequestOwnership(z);
    // Both requests take effect in turn, so each client sees two changes, for instance 0->2 and
    // then 2->3. Waiting for both keeps the comparison from catching a client halfway.
    ASSERT_TRUE(WaitFor([&] {
        for (Peer* p : room)
            if (Count(*p, "owner ") < 2) return false;
        return true;
    }));
    int32_t owner = (*room[0])->FindObject(z)->owner;
    // The requests travel over separate connections, so either may reach the server last. The test
    // requires agreement, not a particular winner.
    EXPECT_TRUE(owner == 2 || owner == 3);
    for (Peer* p : room) EXPECT_EQ((*p)->FindObject(z)->owner, owner);
    int controllers = 0;
    for (Peer* p : room) controllers += (*p)->IsControlledHere(z);
    EXPECT_EQ(controllers, 1);
}

TEST_F(RelayLoopback, CallTargetsAndTheSendersOwnCopy) {
    auto room = Room(3);
    Peer& a = *room[0];  // actor 1, master
    Peer& b = *room[1];
    Peer& c = *room[2];
    int32_t v = a->Instantiate("Prefab/Player", {}, {1, 0, 0, 0}, 0, {})->viewId;
    ASSERT_TRUE(WaitFor([&] { return b->FindObject(v) && c->FindObject(v); }));
    for (Peer* p : room) p->log.Take();

    struct Case {
        Peer* sender;
        RpcTarget target;
        std::string method;
        // Whether actors 1, 2 and 3, in that order, are expected to run the call.
        bool a, b, c;
    };
    std::vector<Case> cases = {
        {&b, RpcTarget::All(), "ToAll", true, true, true},
        {&b, RpcTarget::Others(), "ToOthers", true, false, true},
        {&b, RpcTarget::Master(), "ToMaster", true, false, false},
        {&a, RpcTarget::Master(), "MasterToMaster", true, false, false},
        {&b, RpcTarget::Player(3), "ToThree", false, false, true},
        {&b, RpcTarget::Player(2), "ToSelf", false, true, false},
    };
    for (const Case& k : cases) {
        // Tells whether the sender is among its own targets. For example, b calling Player(2)
        // reaches itself and must log one line at once, while b calling Others() must log none.
        bool selfIncluded = (k.sender == &a && k.a) || (k.sender == &b && k.b);
        size_t before = k.sender->log.lines.size();
        ASSERT_TRUE((*k.sender)->Rpc(v, k.method, k.target, {Value(k.method)})) << k.method;
        // The sender's own copy has run before Rpc() returned.
        EXPECT_EQ(k.sender->log.lines.size(), before + (selfIncluded ? 1 : 0)) << k.method;
    }
    // Paused: the sender's own copy still runs inside the send.
    b->SetDispatchPaused(true);
    b->Rpc(v, "WhilePaused", RpcTarget::All(), {Value("WhilePaused")});
    EXPECT_EQ(b.log.lines.back(), "rpc WhilePaused via 1001 from 2");
    b->SetDispatchPaused(false);

    // This call was sent last, so its arrival means c has had b's earlier ones. The pause after it
    // covers the other two clients and lets copies that should not exist turn up before they are
    // counted.
    ASSERT_TRUE(WaitFor([&] { return c.log.Has("rpc WhilePaused via 1001 from 2"); }));
    Settle(100);
    for (const Case& k : cases) {
        EXPECT_EQ(
            a.log.Has("rpc " + k.method + " via 1001 from " +
                      std::to_string(k.sender == &a ? 1 : 2) + (k.sender == &a ? " (master)" : "")),
            k.a)
            << k.method << " at 1";
        // Counting, rather than looking for one line, also catches a sender whose immediate copy
        // is followed by a second one from the server.
        EXPECT_EQ(Count(b, "rpc " + k.method + " "), k.b ? 1u : 0u) << k.method << " at 2";
        EXPECT_EQ(Count(c, "rpc " + k.method + " "), k.c ? 1u : 0u) << k.method << " at 3";
    }
    // All calls that reach c come from b, since a's single call targets the master, which is a
    // itself. Each call carries its method name as its argument, so a mix-up between calls would
    // show.
    for (const RpcCall& call : c.log.calls) {
        EXPECT_EQ(call.sender, 2);
        EXPECT_FALSE(call.senderWasMaster);
        EXPECT_EQ(call.args, ValueArray{Value(call.method)}) << call.method;
    }
}

TEST_F(RelayLoopback, PauseBuffersAndResumeDeliversInOrder) {
    auto room = Room(2);
    Peer& a = *room[0];
    Peer& b = *room[1];
    int32_t v = a->Instantiate("Prefab/Player", {}, {1, 0, 0, 0}, 0, {})->viewId;
    ASSERT_TRUE(WaitFor([&] { return b->FindObject(v); }));
    b.log.Take();
    b->SetDispatchPaused(true);
    Lines expected;
    for (int i = 0; i < 20; ++i) {
        a->Rpc(v, "Rpc" + std::to_string(i), RpcTarget::Others(), {});
        expected.push_back("rpc Rpc" + std::to_string(i) + " via 1001 from 1 (master)");
        if (i == 9) {
            // Placed after the tenth call to show that the order holds between different kinds of
            // events, not just among calls. It brings the expected total to 21.
            a->SetRoomProperties({{"start", Value(true)}});
            expected.push_back("room props {start: bool true}");
        }
    }
    // Resuming waits until the whole backlog is held, so all of the lines compared below went
    // through the buffer.
    ASSERT_TRUE(WaitFor([&] { return b->PendingEvents() == expected.size(); }));
    EXPECT_TRUE(b.log.lines.empty());
    b->SetDispatchPaused(false);
    ASSERT_TRUE(WaitFor([&] { return b.log.lines.size() == expected.size(); }));
    EXPECT_EQ(b.log.lines, expected);
}

TEST_F(RelayLoopback, ServerTimeCrossesTheWrap) {
    EmbeddedOptions o;
    // Five seconds before the 32-bit wrap: room for a slow connect on a
    // loaded machine, yet the wrap comes soon.
    o.serverTimeStartMs = 0xFFFFFFFFu - 5000;
    // Taken before the server starts its clock, so elapsed never falls short.
    auto started = Clock::now();
    Start(o);
    Peer& p = NewPeer();
    ASSERT_EQ(p->State(), ClientState::Connected);
    double before = p->ServerTime();
    EXPECT_GT(before, 4294960.0);
    // Before the wrap the time is above 4294960 s, so a value under 100 can only be read after it.
    ASSERT_TRUE(WaitFor([&] { return p->ServerTime() < 100.0; }));
    double after = p->ServerTime();
    double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    // Continuous across the wrap: the counter's start plus the real time passed.
    const double wrap = 4294967.296;
    // With 5.2 s elapsed the sum is 4294967.495, which fmod brings to 0.199, just past the wrap.
    double expected = std::fmod(4294967.295 - 5.0 + elapsed, wrap);
    // The signed distance the short way round the wrap. With after = 0.1 and expected = 4294967.2
    // the plain difference is about -4294967, but this gives 0.196. Adding one and a half wraps
    // keeps fmod's argument positive, and taking half a wrap off again centres the result on zero.
    double apart = std::fmod(after - expected + 1.5 * wrap, wrap) - 0.5 * wrap;
    // A wrong wrap is off by days; the slack only absorbs a loaded machine
    // (the estimate is off by up to half a round trip, the reading late by
    // one poll).
    EXPECT_NEAR(apart, 0.0, 1.0) << after << " vs " << expected;
    EXPECT_LT(after, 2.0);
}

TEST_F(RelayLoopback, StaleConnectionIsReplacedWhenTheSameUserJoinsAgain) {
    Peer& old = Create(NewPeer("u1"), {"r", 4, true, true, {}, {}, 0});
    Peer& b = Join(NewPeer("u2"), "r");
    ASSERT_TRUE(WaitFor([&] { return old->Players().size() == 2; }));
    // The rejoin below has to come within the 3 s peer time-out; otherwise the old connection
    // would leave by timing out instead of being replaced.
    old.serviced = false;  // the old connection freezes but has not timed out
    b.log.Take();
    Peer& again = Join(NewPeer("u1"), "r");
    // The returning user gets a new number; actor 1 is not handed out again.
    EXPECT_EQ(again->LocalActor(), 3);
    ASSERT_TRUE(WaitFor([&] { return b.log.lines.size() >= 2; }));
    // The old connection leaves before the new one enters, so b never sees u1 twice. The master
    // role passes to actor 2 and does not return with the user.
    EXPECT_EQ(b.log.lines, (Lines{"player- 1", "master 2", "player+ 3"}));
    EXPECT_EQ(again->Players().size(), 2u);
    // The old client has to be serviced again to read why it was closed.
    old.serviced = true;
    ASSERT_TRUE(WaitFor([&] { return old->State() == ClientState::Disconnected; }));
    EXPECT_TRUE(old.log.Has("lost: replaced by a newer connection"));
    EXPECT_EQ(old.log.lines.back(), "disconnected");
}

}  // namespace
