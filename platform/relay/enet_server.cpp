#include "platform/relay/enet_server.h"

#include "platform/core/log.h"
#include "platform/relay/enet_oversize.h"
#include "platform/relay/enet_support.h"
#include "platform/relay/message_bounds.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace relay {
namespace {

// Peer slots beyond max_clients, so that a client over the limit is told
// "server full" instead of being ignored by ENet; and how many of them one
// address may hold.
constexpr size_t kSpareSlots = 64;
constexpr size_t kSpareSlotsPerAddress = 4;
// ENet buffers a peer's incomplete and undelivered messages up to this many
// maximum messages (32 MB by default).
constexpr size_t kWaitingMessages = 4;
constexpr size_t kMinWaitingBytes = 64 * 1024;

// Oversized messages found while the host reads datagrams. ENet's intercept
// hook is a plain function called inside enet_host_service on this thread,
// so the server servicing now is found through this pointer.
struct OversizeWatch {
    size_t limit = 0;
    std::vector<std::pair<ConnId, size_t>> found;
};
thread_local OversizeWatch* g_watch = nullptr;

int ENET_CALLBACK InspectDatagram(ENetHost* host, ENetEvent*) {
    if (!g_watch) return 0;
    if (auto big = enet::FindOversizedMessage(*host, g_watch->limit)) {
        ConnId id = enet::FromPeerData(big->peer->data);
        if (id != 0) g_watch->found.emplace_back(id, big->bytes);
    }
    return 0;  // ENet goes on with the datagram as usual
}

size_t QueuedOn(const ENetList& list) {
    size_t n = 0;
    auto* end = const_cast<ENetListNode*>(&list.sentinel);
    for (ENetListIterator it = list.sentinel.next; it != end; it = it->next) {
        const auto* command = reinterpret_cast<const ENetOutgoingCommand*>(it);
        if (command->packet) n += command->fragmentLength;
    }
    return n;
}

}  // namespace

class EnetServer::Output : public ServerOutput {
public:
    std::unordered_map<ConnId, ENetPeer*> peers;
    // Peers a message could not be queued for: nothing more goes to them, so
    // they never see a stream with a gap, and they are closed after the call.
    std::vector<std::pair<ConnId, size_t>> failed;
    std::set<ConnId> broken;
    OversizeWatch watch;

    void Send(std::span<const ConnId> to, Channel channel,
              std::span<const uint8_t> bytes) override {
        // One packet shared by every receiver; ENet counts the references.
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), enet::PacketFlags(channel));
        for (ConnId id : to) {
            auto it = peers.find(id);
            if (it == peers.end() || broken.count(id)) continue;
            if (!packet ||
                enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet) < 0) {
                broken.insert(id);
                failed.emplace_back(id, bytes.size());
            }
        }
        if (packet && packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void Close(ConnId conn, DisconnectCause cause) override {
        broken.erase(conn);
        auto it = peers.find(conn);
        if (it == peers.end()) return;
        ENetPeer* peer = it->second;
        peers.erase(it);
        // Whatever arrives from it from now on belongs to no connection.
        peer->data = nullptr;
        enet_peer_disconnect_later(peer, static_cast<enet_uint32>(cause));
    }
};

std::unique_ptr<EnetServer> EnetServer::Bind(const Endpoint& at, ServerConfig config,
                                             std::string* error, ServerClock clock) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // An all-zero key is what an unset one looks like; serving with it would
    // make it a built-in key anyone can sign tickets with.
    if (std::all_of(config.ticketKey.begin(), config.ticketKey.end(),
                    [](unsigned char b) { return b == 0; }))
        return fail("no ticket key configured");
    if (!enet::EnsureInitialized()) return fail("ENet failed to initialize");
    ENetAddress address{};
    if (enet_address_set_host(&address, at.host.c_str()) != 0)
        return fail("cannot resolve " + at.host);
    address.port = at.port;
    const ServerLimits& lim = config.limits;
    size_t peers =
        std::clamp<size_t>(size_t{lim.maxClients} + kSpareSlots, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    ENetHost* host = enet_host_create(&address, peers, kChannelCount, 0, 0);
    if (!host) return fail("cannot bind " + at.ToString());
    // The cap applies to what the host sends as well as to what it
    // reassembles: it must hold the largest message the core can build. A
    // client's message over max_message_bytes is caught at its first fragment
    // (InspectDatagram), long before the cap matters.
    host->maximumPacketSize = BoundsFor(lim).Largest();
    host->maximumWaitingData =
        std::max(kWaitingMessages * size_t{lim.maxMessageBytes}, kMinWaitingBytes);
    host->duplicatePeers = std::min<size_t>(
        size_t{lim.maxClientsPerAddress} + kSpareSlotsPerAddress, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    host->intercept = InspectDatagram;

    std::unique_ptr<EnetServer> s(new EnetServer());
    s->host_ = host;
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    char ip[64] = {};
    enet_address_get_host_ip(&bound, ip, sizeof ip);
    s->bound_ = {ip, bound.port};
    s->peerTimeoutMs_ = lim.peerTimeoutMs;
    s->maxMessageBytes_ = lim.maxMessageBytes;
    s->output_ = std::make_unique<Output>();
    s->output_->watch.limit = lim.maxMessageBytes;
    s->core_ = std::make_unique<ServerCore>(std::move(config), *s->output_, std::move(clock));
    return s;
}

EnetServer::~EnetServer() {
    if (host_) enet_host_destroy(host_);
}

size_t EnetServer::maxPacketBytes() const {
    return host_->maximumPacketSize;
}

size_t EnetServer::peerSlots() const {
    return host_->peerCount;
}

size_t EnetServer::QueuedBytes() const {
    size_t n = 0;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        const ENetPeer& p = host_->peers[i];
        n += QueuedOn(p.outgoingCommands) + QueuedOn(p.sentReliableCommands) +
             QueuedOn(p.sentUnreliableCommands);
    }
    return n;
}

void EnetServer::Service(uint32_t waitMs) {
    ENetEvent ev;
    g_watch = &output_->watch;
    // enet_host_service walks every peer slot and touches the socket, so it
    // runs once per pass; the events a pass received are drained with
    // enet_host_check_events, which does no I/O. Bounded so a flood cannot
    // starve the timers and the flush.
    for (int pass = 0; pass < 16; ++pass) {
        int r = enet_host_service(host_, &ev, pass == 0 ? waitMs : 0);
        if (r < 0) {
            engine::Log::Error("relay: socket error while servicing");
            break;
        }
        if (r == 0) break;
        do {
            Handle(ev);
        } while (enet_host_check_events(host_, &ev) > 0);
        CloseFaulted();
    }
    g_watch = nullptr;
    CloseFaulted();
    core_->Tick();
    CloseFaulted();
    enet_host_flush(host_);
}

void EnetServer::CloseFaulted() {
    Output& out = *output_;
    for (auto [id, bytes] : std::exchange(out.watch.found, {}))
        core_->OnTransportClose(
            id, DisconnectCause::MessageTooLarge,
            fmt::format("message of {} bytes, limit {}", bytes, maxMessageBytes_));
    // Closing one peer can make the core send to others, and fail again.
    while (!out.failed.empty()) {
        for (auto [id, bytes] : std::exchange(out.failed, {})) {
            core_->OnTransportClose(
                id, DisconnectCause::TransportError,
                fmt::format("a message of {} bytes could not be queued for it", bytes));
            // A connection the core no longer knew is still ended here.
            out.Close(id, DisconnectCause::TransportError);
        }
    }
}

void EnetServer::Handle(ENetEvent& ev) {
    switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            ConnId id = nextConn_++;
            if (nextConn_ == 0) nextConn_ = 1;
            ev.peer->data = enet::ToPeerData(id);
            enet_peer_timeout(ev.peer, 0, peerTimeoutMs_, peerTimeoutMs_);
            output_->peers[id] = ev.peer;
            char ip[64] = {};
            enet_address_get_host_ip(&ev.peer->address, ip, sizeof ip);
            core_->OnConnect(id, ip);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            ConnId id = enet::FromPeerData(ev.peer->data);
            if (id != 0)
                core_->OnReceive(id, enet::ChannelOf(ev.channelID),
                                 std::span<const uint8_t>(ev.packet->data, ev.packet->dataLength));
            enet_packet_destroy(ev.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            ConnId id = enet::FromPeerData(ev.peer->data);
            ev.peer->data = nullptr;
            if (id != 0) {
                output_->peers.erase(id);
                output_->broken.erase(id);
                core_->OnDisconnect(id);
            }
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
}

void EnetServer::Run(const std::atomic<bool>& stop, uint32_t waitMs) {
    while (!stop.load(std::memory_order_relaxed)) Service(waitMs);
    Shutdown();
}

void EnetServer::Shutdown() {
    core_->Shutdown();
    enet_host_flush(host_);
    // Give the goodbyes up to 200 ms to be acknowledged.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    ENetEvent ev;
    while (std::chrono::steady_clock::now() < until) {
        bool anyone = false;
        for (size_t i = 0; i < host_->peerCount; ++i)
            if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) anyone = true;
        if (!anyone) break;
        if (enet_host_service(host_, &ev, 10) > 0 && ev.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(ev.packet);
    }
}

}  // namespace relay
