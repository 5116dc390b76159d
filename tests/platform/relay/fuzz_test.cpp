// Random, mutated, truncated and oversized input into the server core and the
// client, with well-behaved clients that must keep working throughout.
// Deterministic (fixed seeds). RELAY_FUZZ_SCALE divides the input counts for
// slow builds (the sanitizer preset).

#include "platform/relay/client.h"
#include "platform/relay/in_process_network.h"

#include "platform/core/log.h"
#include "tests/platform/relay/core_harness.h"
#include "tests/platform/relay/sample_messages.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

#ifndef RELAY_FUZZ_SCALE
// Divides the input counts by whole numbers: a scale of 10 leaves 30000 server and 24000 client
// inputs. The minimum counts expected at the end of the tests do not shrink with it.
#define RELAY_FUZZ_SCALE 1
#endif

namespace {

using namespace relay;
using Rng = std::mt19937;

constexpr int kServerInputs = 300000 / RELAY_FUZZ_SCALE;
constexpr int kClientInputs = 240000 / RELAY_FUZZ_SCALE;

// Both ends are included, and lo must not exceed hi. The standard fixes the output of mt19937 but
// not how the distribution maps it, so the same seed can give other inputs with another standard
// library.
int Pick(Rng& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}
bool Chance(Rng& rng, int percent) {
    // Pick yields 0 to 99, so 1 percent means exactly the value 0, while 0 never hits and 100
    // always does.
    return Pick(rng, 0, 99) < percent;
}

std::string RandomText(Rng& rng, int maxLen) {
    static const char kChars[] = "abcmodegrdzpnt01_-/";
    std::string s(static_cast<size_t>(Pick(rng, 0, maxLen)), 'a');
    // sizeof counts the terminating NUL, so the last usable index is two less: 20 - 2 = 18, the
    // slash.
    for (char& c : s) c = kChars[Pick(rng, 0, sizeof kChars - 2)];
    return s;
}

Value RandomValue(Rng& rng, bool allowArray = true) {
    // Without arrays the range stops at 6 and the default case cannot be reached. The recursive
    // call passes false, so an array made here holds no further arrays and the recursion ends
    // after one level.
    switch (Pick(rng, 0, allowArray ? 7 : 6)) {
        case 0:
            return Value(Pick(rng, -3, 3));
        case 1:
            // Quarters between -25 and 25 are exact in a float, so encoding brings in no rounding.
            return Value(static_cast<float>(Pick(rng, -100, 100)) / 4);
        case 2:
            return Value(static_cast<double>(Pick(rng, -100, 100)));
        case 3:
            return Value(Chance(rng, 50));
        case 4:
            return Value(RandomText(rng, 6));
        case 5:
            return Value(glm::vec3(Pick(rng, -9, 9), 0, Pick(rng, -9, 9)));
        case 6:
            return Value(glm::quat(1, 0, 0, 0));
        default: {
            ValueArray a;
            for (int i = Pick(rng, 0, 4); i > 0; --i) a.push_back(RandomValue(rng, false));
            return Value(std::move(a));
        }
    }
}

ValueArray RandomValues(Rng& rng) {
    ValueArray a;
    for (int i = Pick(rng, 0, 5); i > 0; --i) a.push_back(RandomValue(rng));
    return a;
}

Properties RandomProps(Rng& rng) {
    static const char* kKeys[] = {"mode", "open", "grade", "zombie", "start", "s", "a", "z"};
    Properties p;
    // A key drawn twice overwrites its earlier value, so the result may hold fewer entries than
    // the loop count.
    for (int i = Pick(rng, 0, 4); i > 0; --i) p[kKeys[Pick(rng, 0, 7)]] = RandomValue(rng);
    return p;
}

// Three of the four ranges are narrow (1 to 6, 1001 to 6004 in small clusters, -5 to 5) so that
// separate messages often name the same object. The last covers the whole non-negative range,
// where a hit is unlikely.
int32_t RandomViewId(Rng& rng) {
    switch (Pick(rng, 0, 3)) {
        case 0:
            return Pick(rng, 1, 6);
        case 1:
            return Pick(rng, 1, 6) * 1000 + Pick(rng, 1, 4);
        case 2:
            return Pick(rng, -5, 5);
        default:
            return Pick(rng, 0, 0x7fffffff);
    }
}

// Well-formed messages with arbitrary contents: reach the handlers, not just the decoder.
ClientMessage RandomClientMessage(Rng& rng) {
    // A small pool makes messages collide on the same rooms. "good" is the room the honest clients
    // use, so hostile connections can try to enter it, and the empty name is tried as well.
    static const char* kRooms[] = {"fuzz", "good", "other", ""};
    JoinAs as{RandomText(rng, 8), RandomProps(rng)};
    // The upper bound must match the last case, which is the default. A new message kind needs
    // both its case and a wider range here, or it is never drawn.
    switch (Pick(rng, 0, 13)) {
        case 0:
            return HelloMsg{kProtocolVersion, "app", "20", "", "", 0};
        case 1:
            return JoinLobbyMsg{};
        case 2:
            return CreateRoomMsg{{kRooms[Pick(rng, 0, 3)],
                                  static_cast<uint8_t>(Pick(rng, 0, 20)),
                                  Chance(rng, 80),
                                  Chance(rng, 80),
                                  RandomProps(rng),
                                  {"mode", "grade", "open"},
                                  static_cast<uint32_t>(Pick(rng, 0, 3000))},
                                 as};
        case 3:
            return JoinRoomMsg{kRooms[Pick(rng, 0, 3)], as};
        case 4:
            return JoinRandomMsg{RandomProps(rng), static_cast<uint8_t>(Pick(rng, 0, 8)), as};
        case 5:
            return UpdateRoomMsg{RandomProps(rng), static_cast<uint8_t>(Pick(rng, 0, 255)),
                                 Chance(rng, 50), Chance(rng, 50)};
        case 6:
            return SetPlayerPropsMsg{RandomProps(rng)};
        case 7:
            return InstantiateMsg{{RandomViewId(rng), RandomText(rng, 12), glm::vec3(1),
                                   glm::quat(1, 0, 0, 0), static_cast<uint8_t>(Pick(rng, 0, 3)),
                                   RandomValues(rng), Chance(rng, 50)}};
        case 8:
            return DestroyMsg{RandomViewId(rng)};
        case 9:
            return RequestOwnershipMsg{RandomViewId(rng)};
        case 10:
            return RpcMsg{RandomViewId(rng), RandomText(rng, 10),
                          static_cast<TargetKind>(Pick(rng, 0, 3)), Pick(rng, -1, 8),
                          RandomValues(rng)};
        case 11:
            return StreamMsg{RandomViewId(rng), RandomValues(rng)};
        case 12:
            return PingMsg{static_cast<uint32_t>(rng())};
        default:
            return FindFriendsMsg{{RandomText(rng, 5), "guest-0", ""}};
    }
}

// Actor numbers run from -1 to 7, around the 1 and 2 that the client test joins with, so a message
// may repeat a known player or name one that was never there.
PlayerInfo RandomPlayer(Rng& rng) {
    return {Pick(rng, -1, 7), RandomText(rng, 6), RandomText(rng, 6), RandomProps(rng)};
}

ServerMessage RandomServerMessage(Rng& rng) {
    // Built before the switch whatever kind is drawn, so it uses up random numbers every time.
    // Brace initialisation evaluates its elements left to right, which keeps the order of these
    // draws fixed; moving one changes all the inputs that follow for a seed.
    ObjectSpawn spawn{RandomViewId(rng), RandomText(rng, 8), glm::vec3(0), glm::quat(1, 0, 0, 0), 0,
                      RandomValues(rng), Chance(rng, 50)};
    switch (Pick(rng, 0, 16)) {
        case 0:
            return WelcomeMsg{kProtocolVersion,
                              RandomText(rng, 5),
                              static_cast<uint32_t>(rng()),
                              static_cast<uint32_t>(rng()),
                              {static_cast<uint32_t>(Pick(rng, 0, 20000)), 100, 3, 5}};
        case 1:
            return LobbyJoinedMsg{};
        case 2:
            return RoomListMsg{{{RandomText(rng, 5), 1, 4, true, RandomProps(rng)}}};
        case 3: {
            // The two numbers after the room info and the player list are drawn independently, so
            // the reply may refer to actors that are not listed, list one twice or list nobody.
            RoomJoinedMsg j{Chance(rng, 50),
                            {"r", 4, true, true, RandomProps(rng), {}, 0},
                            Pick(rng, 0, 3),
                            Pick(rng, 0, 4),
                            {}};
            for (int i = Pick(rng, 0, 4); i > 0; --i) j.players.push_back(RandomPlayer(rng));
            return j;
        }
        case 4:
            return JoinFailedMsg{static_cast<JoinOp>(Pick(rng, 1, 3)), Pick(rng, 32758, 32766)};
        case 5:
            return PlayerEnteredMsg{RandomPlayer(rng)};
        case 6:
            return PlayerLeftMsg{Pick(rng, -1, 7), Pick(rng, -1, 7)};
        case 7:
            return RoomUpdatedMsg{Pick(rng, 0, 5), RandomProps(rng),
                                  static_cast<uint8_t>(Pick(rng, 0, 3)), Chance(rng, 50),
                                  Chance(rng, 50)};
        case 8:
            return PlayerPropsChangedMsg{Pick(rng, -1, 7), RandomProps(rng)};
        case 9:
            return ObjectCreatedMsg{spawn, Pick(rng, 0, 5), Pick(rng, 0, 5), Chance(rng, 50),
                                    RandomValues(rng)};
        case 10:
            return ObjectRejectedMsg{RandomViewId(rng)};
        case 11:
            return ObjectDestroyedMsg{RandomViewId(rng)};
        case 12:
            return OwnerChangedMsg{RandomViewId(rng), Pick(rng, -1, 6)};
        case 13:
            return RpcDeliveryMsg{RandomViewId(rng), RandomText(rng, 6), Pick(rng, -1, 6),
                                  Chance(rng, 50), RandomValues(rng)};
        case 14:
            return StreamDeliveryMsg{RandomViewId(rng), Pick(rng, -1, 6), RandomValues(rng)};
        case 15:
            return PongMsg{static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng())};
        default:
            return FriendListMsg{{{RandomText(rng, 4), Chance(rng, 50), Chance(rng, 50), "r"}}};
    }
}

// Byte-level damage: flips, overwrites, cuts, insertions, duplicated runs.
Bytes Mutate(Rng& rng, Bytes b) {
    // One to four rounds of damage build on each other, so a later round may hit bytes that an
    // earlier one inserted or moved.
    for (int n = Pick(rng, 1, 4); n > 0; --n) {
        // A cut at position 0 empties the buffer. Without this refill the next Pick would get the
        // range 0 to -1, which the distribution does not allow.
        if (b.empty()) b.push_back(static_cast<uint8_t>(rng()));
        size_t at = static_cast<size_t>(Pick(rng, 0, static_cast<int>(b.size()) - 1));
        switch (Pick(rng, 0, 5)) {
            case 0:
                b[at] ^= static_cast<uint8_t>(1u << Pick(rng, 0, 7));
                break;
            case 1:
                b[at] = static_cast<uint8_t>(rng());
                break;
            case 2:
                // Keeps the first at bytes. When this is the last round and at is 0, the result is
                // an empty message, which is a valid input for the tests.
                b.resize(at);
                break;
            case 3:
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng()));
                break;
            case 4:
                b[at] = Chance(rng, 50) ? 0xFF : 0x00;
                break;
            default: {
                // Clamped so that the run ends inside the buffer: with 10 bytes, at = 7 and a draw
                // of 8, just 3 bytes are repeated and the result has 13.
                size_t len = std::min<size_t>(b.size() - at, static_cast<size_t>(Pick(rng, 1, 8)));
                // Copied out first, because a vector must not be given a range of its own elements
                // to insert.
                Bytes run(b.begin() + static_cast<std::ptrdiff_t>(at),
                          b.begin() + static_cast<std::ptrdiff_t>(at + len));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
            }
        }
    }
    return b;
}

Bytes RandomBytes(Rng& rng, int maxLen) {
    Bytes b(static_cast<size_t>(Pick(rng, 0, maxLen)));
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

// One input of the mix: mostly well-formed with odd contents or damaged
// copies of real messages, some noise, now and then something oversized.
template <typename Message>
Bytes NextInput(Rng& rng, const std::vector<Message>& samples, Message (*random)(Rng&),
                size_t oversize) {
    // Out of 100 draws, about 40 are well-formed, 35 are damaged samples, 15 are cut short, 9 are
    // noise of up to 64 bytes and 1 is oversized. samples must not be empty, as the index range
    // would then be invalid.
    int kind = Pick(rng, 0, 99);
    if (kind < 40) return Encode(random(rng));
    if (kind < 75)
        return Mutate(
            rng,
            Encode(
                samples[static_cast<size_t>(Pick(rng, 0, static_cast<int>(samples.size()) - 1))]));
    if (kind < 90) {
        Bytes b = Encode(random(rng));
        // Both ends are possible, so the cut may leave nothing or the complete message.
        b.resize(static_cast<size_t>(Pick(rng, 0, static_cast<int>(b.size()))));
        return b;
    }
    if (kind < 99) return RandomBytes(rng, 64);
    Bytes big = RandomBytes(rng, 0);
    // At least one byte over the given size: an oversize of 4096 gives 4097 to 8192 bytes. The
    // buffer starts empty, so the fill byte covers all of it.
    big.resize(oversize + static_cast<size_t>(Pick(rng, 1, 4096)), 0x0B);
    return big;
}

// Swaps in a log sink that drops everything and restores logging afterwards. TearDown also runs
// when an ASSERT ends the test early, so later tests in the same process keep their output.
class RelayFuzz : public ::testing::Test {
protected:
    // Hostile input makes the client log on every other message; keep the output readable.
    void SetUp() override {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    }
    void TearDown() override { engine::Log::Reset(); }
};

// Two honest clients that check each other through the server.
class Witnesses : public ClientListener {
public:
    // The steps depend on each other: the room must exist before b joins, and a must be in it
    // before it can create the object. Service runs between them to carry each request and its
    // answer. b alone gets the listener because it is the receiving end of RoundTrip.
    Witnesses(InProcessNetwork& net, relaytest::FakeClock& clock) {
        ClientSettings s;
        s.appId = "app";
        s.gameVersion = "20";
        for (auto* c : {&a, &b}) {
            *c = std::make_unique<Client>(s, net.NewTransport(), [&clock] { return clock.ms; });
            (*c)->Connect("in-process", 0);
        }
        b->AddListener(this);
        Service();
        a->CreateRoom({"good", 16, true, true, {}, {}, 0});
        Service();
        b->JoinRoom("good");
        Service();
        view = a->Instantiate("Prefab/Player", {}, {1, 0, 0, 0}, 0, {})->viewId;
        Service();
    }
    void Service() {
        // The comma puts both calls inside the loop, so the clients take turns for three rounds
        // and an answer to something sent in one round can be picked up in the next.
        for (int i = 0; i < 3; ++i) a->Service(), b->Service();
    }
    // A call from one to the other arrives with its argument intact.
    bool RoundTrip(int32_t n) {
        // n must differ from the previous call, or the value left in last would pass without
        // anything arriving. The test counts upwards from 0, and last starts at -1, so even the
        // first call proves a delivery.
        if (!a->Rpc(view, "Check", RpcTarget::Player(b->LocalActor()), {Value(n)})) return false;
        Service();
        return last == n;
    }
    void OnRpc(const RpcCall& c) override {
        // Filtering on method and sender keeps calls from others in the room out of the result.
        // The argument is read after both conditions hold, so unrelated calls with no arguments do
        // not throw.
        if (c.method == "Check" && c.sender == a->LocalActor()) last = c.args.at(0).AsInt();
    }

    std::unique_ptr<Client> a, b;
    int32_t view = 0;
    int32_t last = -1;
};

// Hostile connections feed the core directly while the two honest clients share it through the
// network. After every 1000 inputs the honest pair must still reach each other, and at the end the
// core must have released all it kept.
TEST_F(RelayFuzz, ServerCoreSurvivesHostileInputAndKeepsServing) {
    relaytest::FakeClock clock;
    ServerConfig config = relaytest::TestConfig();
    // The clock moves 1 ms per input and the honest clients are serviced once per 1000 inputs. The
    // 1000 ms from TestConfig would equal that gap, so the longer timeout keeps them from being
    // dropped for silence.
    config.limits.peerTimeoutMs = 10000;
    config.limits.maxMessageBytes = 4096;
    // Let attackers live long enough to reach deep states; some get the strict default.
    config.limits.maxBadMessages = 200;
    config.limits.maxMessagesPerSecond = 5000;
    InProcessNetwork net(config, clock.Get());
    ServerCore& core = net.core();
    Witnesses good(net, clock);
    // Proves the pair works before any hostile input, so a later failure can be put down to the
    // loop.
    ASSERT_TRUE(good.RoundTrip(0));

    Rng rng(20240611);
    auto samples = relaytest::SampleClientMessages();
    std::deque<ConnId> attackers;
    // These connections bypass the network and bring their own ids. Starting at a million leaves
    // the low numbers to connections the network opens itself.
    ConnId nextAttacker = 1000000;
    int checks = 0;
    for (int i = 0; i < kServerInputs; ++i) {
        // Refills to eight connections, one per pass, and after that adds a newcomer in about 1
        // pass of 100, so fresh connections keep mixing with long-lived ones.
        if (attackers.size() < 8 || Chance(rng, 1)) {
            ConnId id = nextAttacker++;
            core.OnConnect(id);
            // Most say a proper hello first so the later input reaches rooms and objects.
            if (Chance(rng, 85))
                core.OnReceive(id, Channel::Reliable,
                               Encode(HelloMsg{kProtocolVersion, "app", "20", "", "", 0}));
            // Drawn independently of the hello, so about 9 percent of newcomers (60 percent of the
            // 15 without one) open with a random message instead.
            if (Chance(rng, 60))
                core.OnReceive(id, Channel::Reliable, Encode(RandomClientMessage(rng)));
            attackers.push_back(id);
        }
        ConnId who =
            attackers[static_cast<size_t>(Pick(rng, 0, static_cast<int>(attackers.size()) - 1))];
        Bytes input = NextInput<ClientMessage>(rng, samples, RandomClientMessage,
                                               config.limits.maxMessageBytes);
        // The loop does not notice when the server closes a connection, so input may go on
        // arriving for an id the core has already dropped.
        core.OnReceive(who, Chance(rng, 90) ? Channel::Reliable : Channel::Unreliable, input);
        // The comma keeps both calls under the condition. This can empty the deque early on, but
        // the next pass adds a connection before it picks one.
        if (Chance(rng, 1)) core.OnDisconnect(attackers.front()), attackers.pop_front();
        if (attackers.size() > 64) attackers.pop_front();  // forgotten ones are closed or time out
        clock.ms += 1;
        // Fires at i = 999, 1999 and so on, which makes 300 checks at scale 1. Tick comes first so
        // that the round trip also covers the state after timeouts have been handled.
        if (i % 1000 == 999) {
            core.Tick();
            ASSERT_TRUE(good.RoundTrip(++checks))
                << "the honest clients stopped hearing each other at input " << i;
        }
    }
    EXPECT_EQ(good.a->State(), ClientState::InRoom);
    EXPECT_EQ(good.b->State(), ClientState::InRoom);
    ServerStats st = core.Stats();
    // Lower bounds show that the input really was rejected and connections really were closed; a
    // loop that failed to reach the core would otherwise pass.
    EXPECT_GT(st.badMessages, 1000u);
    EXPECT_GT(st.closedByServer, 10u);
    // Gives the zero below its meaning: something was being held before the shutdown.
    EXPECT_GT(st.retainedBytes, 0u);
    // Once everyone is gone and every room has run out its time-to-live, the
    // byte accounts that every path kept are back at zero.
    core.Shutdown();
    // The fake clock jumps 1 ms past the longest time an empty room may be kept, and the Tick
    // after it does the expiry.
    clock.ms += config.limits.maxEmptyRoomTtlMs + 1;
    core.Tick();
    EXPECT_EQ(core.Stats().rooms, 0u);
    EXPECT_EQ(core.Stats().retainedBytes, 0u);
}

// Delivers whatever the test queues, as if from a server.
class ScriptedTransport : public ClientTransport {
public:
    // Succeeds at once but reports the connection as an event, so the client learns of it at its
    // next Poll.
    bool Connect(const std::string&, uint16_t) override {
        events.push_back({EventKind::Connected, Channel::Reliable, {}, DisconnectCause::None});
        return true;
    }
    bool Send(Channel, std::span<const uint8_t>) override { return true; }
    void Disconnect() override {
        events.push_back({EventKind::Disconnected, Channel::Reliable, {}, DisconnectCause::None});
    }
    // Drops whatever was queued and not yet polled, so input meant for one connection does not
    // leak into the next.
    void Reset() override { events.clear(); }
    void Poll(std::vector<Event>& out) override {
        // Appends to out rather than replacing it. The events are moved from, so the queue has to
        // be cleared before it is used again.
        for (auto& e : events) out.push_back(std::move(e));
        events.clear();
    }
    void Flush() override {}
    void Queue(Bytes b, Channel ch = Channel::Reliable) {
        events.push_back({EventKind::Received, ch, std::move(b), DisconnectCause::None});
    }
    std::vector<Event> events;
};

// Calls back into the client from inside its callbacks, as game code does.
class Meddler : public ClientListener {
public:
    // Shares the generator with the test, so draws made in callbacks shift the inputs that follow.
    // A change in which callbacks fire therefore changes the rest of the run.
    Meddler(Client& c, Rng& rng) : c_(c), rng_(rng) {}
    void OnPlayerLeft(const Player& p) override {
        // Destroys objects while walking what Objects() returned, so it relies on that result
        // staying valid as objects go away.
        for (const NetworkObject* o : c_.Objects())
            if (o->creator == p.actor) c_.Destroy(o->viewId);
    }
    void OnObjectCreated(const NetworkObject& o) override {
        if (Chance(rng_, 30)) c_.Rpc(o.viewId, "RpcInit", RpcTarget::All(), {Value(1)});
    }
    void OnObjectDestroyed(const NetworkObject&) override {
        // Destroying can create, creating can call and a call can destroy again. The low chances
        // make such a ring die out: one full lap has odds of 10% x 30% x 5%, or 0.15%.
        if (Chance(rng_, 10)) c_.Instantiate("Prefab/Player", {}, {1, 0, 0, 0}, 0, {});
    }
    void OnRpc(const RpcCall& call) override {
        if (Chance(rng_, 5)) c_.Destroy(call.viewId);
    }
    void OnMasterSwitched(const Player&) override {
        // The event also names other players, so the room object is tried just when this client is
        // the master.
        if (c_.IsMaster()) c_.InstantiateRoomObject("Prefab/Zombie", {}, {1, 0, 0, 0}, 0, {});
    }
    void OnOwnershipChanged(const NetworkObject& o, int32_t) override {
        // Sent whoever the new owner is, so the client is also asked to stream objects it does not
        // own.
        c_.SendStream(o.viewId, {Value(1)});
    }

private:
    Client& c_;
    Rng& rng_;
};

// The client gets queued server messages while the test and the Meddler call into it. Whenever it
// ends up disconnected it is brought back into a room, so that later input meets deep state and
// not just the handshake.
TEST_F(RelayFuzz, ClientSurvivesAHostileServer) {
    uint64_t now = 1000;
    auto owned = std::make_unique<ScriptedTransport>();
    // Taken before ownership moves into the client, and usable for as long as the client lives.
    ScriptedTransport& wire = *owned;
    Client client(ClientSettings{}, std::move(owned), [&now] { return now; });
    Rng rng(7);
    Meddler meddler(client, rng);
    client.AddListener(&meddler);
    auto samples = relaytest::SampleServerMessages();
    PlayerInfo me{1, "me", "u", {}}, other{2, "other", "v", {}};

    int reconnects = 0;
    for (int i = 0; i < kClientInputs; ++i) {
        // Also true on the first pass, which makes the initial connection. The order matters: the
        // welcome is queued after the connected event was serviced, and the room reply after
        // JoinRoom was called.
        if (client.State() == ClientState::Disconnected) {
            ++reconnects;
            client.Connect("scripted", 1);
            client.Service();  // the transport says connected; the client says hello
            wire.Queue(Encode(WelcomeMsg{kProtocolVersion, "u", 0, 0, {}}));
            client.Service();
            client.JoinRoom("r");
            wire.Queue(
                Encode(RoomJoinedMsg{false, {"r", 4, true, true, {}, {}, 0}, 1, 1, {me, other}}));
            client.Service();
        }
        // Input is queued here and normally serviced at every 40th pass, so the client takes it in
        // batches with its own calls made in between.
        wire.Queue(NextInput<ServerMessage>(rng, samples, RandomServerMessage, 20000),
                   Chance(rng, 80) ? Channel::Reliable : Channel::Unreliable);
        // Toggles the pause, which is lifted again before each batch is serviced, so queued events
        // cannot be held back for good.
        if (Chance(rng, 2)) client.SetDispatchPaused(!client.IsDispatchPaused());
        if (Chance(rng, 3))
            client.Instantiate("Prefab/Player", {}, {1, 0, 0, 0}, 0, {RandomValue(rng)});
        if (Chance(rng, 3))
            client.Rpc(RandomViewId(rng), "RpcShot", RpcTarget::All(), RandomValues(rng));
        if (Chance(rng, 2)) client.RequestOwnership(RandomViewId(rng));
        if (Chance(rng, 1)) client.Destroy(RandomViewId(rng));
        // At scale 1 this runs 6000 times, and a 2 percent chance gives about 120 forced
        // disconnects. The event goes behind the queued messages, so those are polled first.
        if (i % 40 == 0) {
            if (Chance(rng, 2))
                wire.events.push_back({ClientTransport::EventKind::Disconnected,
                                       Channel::Reliable,
                                       {},
                                       static_cast<DisconnectCause>(Pick(rng, 0, 40))});
            client.SetDispatchPaused(false);
            now += 5;
            client.Service();
        }
    }
    // The last batch ran at i = 239960 at scale 1, so up to 39 inputs are still waiting and need
    // this final pass.
    client.SetDispatchPaused(false);
    client.Service();
    // The first connection counts as one, so more than one proves that the client was dropped and
    // came back.
    EXPECT_GT(reconnects, 1);
    // Consistency the game relies on: every object the client lists can be found.
    for (const NetworkObject* o : client.Objects()) EXPECT_EQ(client.FindObject(o->viewId), o);
}

}  // namespace
