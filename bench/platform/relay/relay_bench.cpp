// What the relay costs. Forwarding: messages through the relay server (one
// client to another) against a bare ENet echo server moving the same bytes,
// both on loopback in the same run; the ratio is the relay's added cost
// (target: at most 2). Scaling: the server core alone, driven in process,
// from 10 to 1000 rooms of 7 clients.

#include "platform/relay/client.h"
#include "platform/relay/enet_client_transport.h"
#include "platform/relay/enet_server.h"
#include "platform/relay/messages.h"
#include "platform/relay/server_core.h"

#include "platform/core/log.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using namespace relay;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kServerWaitMs = 1;  // both servers block this long for traffic
constexpr int kBatch = 500;            // messages in flight per throughput round
// ENet walks every peer slot of a host on each pass, so both servers get the
// same number of slots (the benchmark's argument: a small host, and the
// relay's default max_clients, plus the relay's spare slots that answer
// "server full"); that cost belongs to the transport.
const int kDefaultSlots = static_cast<int>(ServerLimits{}.maxClients);

// The bytes of one typical call (a shot: position, direction, angle, owner).
Bytes TypicalCall(int32_t viewId) {
    return Encode(ClientMessage(
        RpcMsg{viewId,
               "RpcShot",
               TargetKind::Others,
               0,
               {Value(glm::vec3(1, 2, 3)), Value(glm::vec3(0, 0, 1)), Value(0.5f), Value(2)}}));
}

// ---- bare ENet echo ----

class EchoServer {
public:
    explicit EchoServer(size_t peerSlots) {
        ENetAddress a{};
        enet_address_set_host(&a, "127.0.0.1");
        a.port = 0;
        host_ = enet_host_create(&a, peerSlots, kChannelCount, 0, 0);
        if (!host_) throw std::runtime_error("echo: cannot bind");
        ENetAddress bound{};
        enet_socket_get_address(host_->socket, &bound);
        port_ = bound.port;
        thread_ = std::thread([this] {
            ENetEvent ev;
            // The same loop as the relay's adapter: one I/O pass, then drain.
            while (!stop_) {
                for (int pass = 0; pass < 16; ++pass) {
                    int r = enet_host_service(host_, &ev, pass == 0 ? kServerWaitMs : 0);
                    if (r <= 0) break;
                    do {
                        if (ev.type != ENET_EVENT_TYPE_RECEIVE) continue;
                        ENetPacket* back = enet_packet_create(
                            ev.packet->data, ev.packet->dataLength, ENET_PACKET_FLAG_RELIABLE);
                        enet_peer_send(ev.peer, 0, back);
                        enet_packet_destroy(ev.packet);
                    } while (enet_host_check_events(host_, &ev) > 0);
                }
                enet_host_flush(host_);
            }
        });
    }
    ~EchoServer() {
        stop_ = true;
        thread_.join();
        enet_host_destroy(host_);
    }
    uint16_t port() const { return port_; }

private:
    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class EchoClient {
public:
    explicit EchoClient(uint16_t port) {
        host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        ENetAddress a{};
        enet_address_set_host(&a, "127.0.0.1");
        a.port = port;
        peer_ = enet_host_connect(host_, &a, kChannelCount, 0);
        auto until = Clock::now() + std::chrono::seconds(3);
        ENetEvent ev;
        while (Clock::now() < until)
            if (enet_host_service(host_, &ev, 1) > 0 && ev.type == ENET_EVENT_TYPE_CONNECT) return;
        throw std::runtime_error("echo: no connection");
    }
    ~EchoClient() {
        enet_peer_reset(peer_);
        enet_host_destroy(host_);
    }
    void Send(const Bytes& b) {
        enet_peer_send(peer_, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    // Services until n messages came back.
    void Receive(int n) {
        ENetEvent ev;
        enet_host_flush(host_);
        while (n > 0) {
            for (int r = enet_host_service(host_, &ev, 0); r > 0;
                 r = enet_host_check_events(host_, &ev)) {
                if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                    --n;
                    enet_packet_destroy(ev.packet);
                }
            }
        }
    }

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

// ---- the relay: one server, a sender and a receiver in one room ----

class Counter : public ClientListener {
public:
    void OnRpc(const RpcCall&) override { ++received; }
    long received = 0;
};

class RelayPair {
public:
    explicit RelayPair(uint32_t peerSlots) {
        ServerConfig config;
        config.ticketKey = ticket::RandomKey();
        config.limits.maxClients = peerSlots;
        config.limits.maxMessagesPerSecond = 10000000;
        std::string error;
        server_ = EnetServer::Bind({"127.0.0.1", 0}, config, &error);
        if (!server_) throw std::runtime_error(error);
        thread_ = std::thread([this] {
            while (!stop_) server_->Service(kServerWaitMs);
        });
        ClientSettings s;
        s.gameVersion = "bench";
        sender = MakeEnetClient(s);
        receiver = MakeEnetClient(s);
        receiver->AddListener(&counter);
        sender->Connect("127.0.0.1", server_->port());
        receiver->Connect("127.0.0.1", server_->port());
        Until([&] {
            return sender->State() == ClientState::Connected &&
                   receiver->State() == ClientState::Connected;
        });
        sender->CreateRoom({"bench", 2, true, true, {}, {}, 0});
        Until([&] { return sender->State() == ClientState::InRoom; });
        receiver->JoinRoom("bench");
        Until([&] {
            return receiver->State() == ClientState::InRoom && sender->Players().size() == 2;
        });
        view = sender->Instantiate("Prefab/Player", {}, {1, 0, 0, 0}, 0, {})->viewId;
        Until([&] { return receiver->FindObject(view) != nullptr; });
    }
    size_t slots() const { return server_->peerSlots(); }
    ~RelayPair() {
        sender.reset();
        receiver.reset();
        stop_ = true;
        thread_.join();
    }
    void Send() {
        sender->Rpc(view, "RpcShot", RpcTarget::Others(),
                    {Value(glm::vec3(1, 2, 3)), Value(glm::vec3(0, 0, 1)), Value(0.5f), Value(2)});
    }
    // Pushes the sends out, then services the receiving end until it has seen
    // n more calls; the sender reads its acknowledgements once at the end. The
    // echo client likewise polls one host.
    void Receive(int n) {
        long target = counter.received + n;
        sender->Service();
        while (counter.received < target) receiver->Service();
        sender->Service();
    }

    std::unique_ptr<Client> sender, receiver;
    Counter counter;
    int32_t view = 0;

private:
    template <typename F>
    void Until(F done) {
        auto until = Clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (Clock::now() > until) throw std::runtime_error("relay bench: setup timed out");
            sender->Service();
            receiver->Service();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    std::unique_ptr<EnetServer> server_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Rigs {
    explicit Rigs(int peerSlots) {
        engine::Log::SetDebugEnabled(false);
        enet_initialize();
        relay = std::make_unique<RelayPair>(static_cast<uint32_t>(peerSlots));
        echoServer = std::make_unique<EchoServer>(relay->slots());
        echo = std::make_unique<EchoClient>(echoServer->port());
        payload = TypicalCall(relay->view);
    }
    std::unique_ptr<EchoServer> echoServer;
    std::unique_ptr<EchoClient> echo;
    std::unique_ptr<RelayPair> relay;
    Bytes payload;
};

// One set per slot count, kept for the whole run; only one is live at a time.
Rigs& GetRigs(int peerSlots) {
    static std::unique_ptr<Rigs> rigs;
    static int slots = -1;
    if (slots != peerSlots) {
        rigs.reset();
        rigs = std::make_unique<Rigs>(peerSlots);
        slots = peerSlots;
    }
    return *rigs;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Throughput: a batch of kBatch messages in flight, echo and relay in turn in
// every iteration, so both see the same machine load.
void BM_ForwardThroughput(benchmark::State& state) {
    Rigs& r = GetRigs(static_cast<int>(state.range(0)));
    double echoTime = 0, relayTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) r.echo->Send(r.payload);
        r.echo->Receive(kBatch);
        auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) r.relay->Send();
        r.relay->Receive(kBatch);
        auto t2 = Clock::now();
        echoTime += Seconds(t1 - t0);
        relayTime += Seconds(t2 - t1);
    }
    double n = static_cast<double>(state.iterations()) * kBatch;
    state.counters["echo_msgs_per_s"] = n / echoTime;
    state.counters["relay_msgs_per_s"] = n / relayTime;
    state.counters["relay_cost_ratio"] = relayTime / echoTime;
    state.SetItemsProcessed(static_cast<int64_t>(n) * 2);
}
BENCHMARK(BM_ForwardThroughput)
    ->ArgName("peer_slots")
    ->Arg(64)
    ->Arg(kDefaultSlots)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

// Latency: one message in flight; echo round trip against relay sender-to-receiver,
// both a client -> server -> client path.
void BM_ForwardLatency(benchmark::State& state) {
    Rigs& r = GetRigs(static_cast<int>(state.range(0)));
    double echoTime = 0, relayTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        r.echo->Send(r.payload);
        r.echo->Receive(1);
        auto t1 = Clock::now();
        r.relay->Send();
        r.relay->Receive(1);
        auto t2 = Clock::now();
        echoTime += Seconds(t1 - t0);
        relayTime += Seconds(t2 - t1);
    }
    double n = static_cast<double>(state.iterations());
    state.counters["echo_us"] = echoTime / n * 1e6;
    state.counters["relay_us"] = relayTime / n * 1e6;
    state.counters["added_us"] = (relayTime - echoTime) / n * 1e6;
    state.counters["relay_latency_ratio"] = relayTime / echoTime;
}
BENCHMARK(BM_ForwardLatency)
    ->ArgName("peer_slots")
    ->Arg(64)
    ->Arg(kDefaultSlots)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseRealTime();

// ---- scaling of the server core ----

class CountingOutput : public ServerOutput {
public:
    void Send(std::span<const ConnId> to, Channel, std::span<const uint8_t> bytes) override {
        deliveries += to.size();
        bytesOut += bytes.size() * to.size();
    }
    void Close(ConnId, DisconnectCause) override { ++closed; }
    uint64_t deliveries = 0, bytesOut = 0, closed = 0;
};

// Every client of every room sends one state stream and one call per tick, as
// in a match frame. Cost per message should stay flat as rooms are added.
void BM_RoomScaling(benchmark::State& state) {
    engine::Log::SetDebugEnabled(false);
    const int rooms = static_cast<int>(state.range(0));
    constexpr int kPerRoom = 7;
    uint64_t nowMs = 1000;
    ServerConfig config;
    config.ticketKey = ticket::RandomKey();
    config.limits.maxClients = static_cast<uint32_t>(rooms * kPerRoom + 1);
    config.limits.lobbyUpdateIntervalMs = 1000;
    CountingOutput out;
    ServerCore core(config, out, {[&] { return nowMs; }, [] { return int64_t{1700000000}; }});

    Bytes hello = Encode(ClientMessage(HelloMsg{kProtocolVersion, "app", "20", "", "", 0}));
    std::vector<Bytes> streams, calls;
    ConnId next = 1;
    for (int r = 0; r < rooms; ++r) {
        std::string name = "room-" + std::to_string(r);
        for (int k = 0; k < kPerRoom; ++k) {
            ConnId c = next++;
            core.OnConnect(c);
            core.OnReceive(c, Channel::Reliable, hello);
            ClientMessage join =
                k == 0 ? ClientMessage(CreateRoomMsg{
                             {name, kPerRoom, true, true, {{"mode", Value(1)}}, {"mode"}, 0},
                             {"p", {}}})
                       : ClientMessage(JoinRoomMsg{name, {"p", {}}});
            core.OnReceive(c, Channel::Reliable, Encode(join));
            int32_t view = (k + 1) * 1000 + 1;  // actors are 1..7 in every room
            core.OnReceive(c, Channel::Reliable,
                           Encode(ClientMessage(InstantiateMsg{
                               {view, "Prefab/Player", {}, {1, 0, 0, 0}, 0, {}, false}})));
            streams.push_back(Encode(ClientMessage(
                StreamMsg{view, {Value(glm::vec3(1, 0, 1)), Value(glm::quat(1, 0, 0, 0))}})));
            calls.push_back(TypicalCall(view));
        }
    }
    if (out.closed) state.SkipWithError("setup lost connections");
    const ConnId clients = next - 1;
    uint64_t deliveriesBefore = out.deliveries;
    for (auto _ : state) {
        for (ConnId c = 1; c <= clients; ++c) {
            core.OnReceive(c, Channel::Unreliable, streams[c - 1]);
            core.OnReceive(c, Channel::Reliable, calls[c - 1]);
        }
        nowMs += 50;  // a 20 Hz match frame
        core.Tick();
    }
    double messages = static_cast<double>(state.iterations()) * clients * 2;
    state.SetItemsProcessed(static_cast<int64_t>(messages));
    state.counters["clients"] = static_cast<double>(clients);
    state.counters["ns_per_message"] =
        benchmark::Counter(messages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["deliveries_per_message"] =
        static_cast<double>(out.deliveries - deliveriesBefore) / messages;
    if (out.closed) state.SkipWithError("connections were closed during the run");
}
BENCHMARK(BM_RoomScaling)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
