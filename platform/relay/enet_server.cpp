#include "platform/relay/enet_server.h"

#include "platform/core/log.h"
#include "platform/relay/enet_support.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace relay {

class EnetServer::Output : public ServerOutput {
public:
    std::unordered_map<ConnId, ENetPeer*> peers;

    void Send(std::span<const ConnId> to, Channel channel,
              std::span<const uint8_t> bytes) override {
        // One packet shared by every receiver; ENet counts the references.
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), enet::PacketFlags(channel));
        if (!packet) return;
        for (ConnId id : to) {
            auto it = peers.find(id);
            if (it != peers.end())
                enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet);
        }
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void Close(ConnId conn, DisconnectCause cause) override {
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
    size_t peers = std::clamp<size_t>(config.limits.maxClients, 1, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    ENetHost* host = enet_host_create(&address, peers, kChannelCount, 0, 0);
    if (!host) return fail("cannot bind " + at.ToString());
    // ENet would otherwise reassemble packets of up to 32 MB. Twice the limit
    // still lets the core see, log and punish a message just over it.
    host->maximumPacketSize = std::max<size_t>(config.limits.maxMessageBytes * 2u, 4096);

    std::unique_ptr<EnetServer> s(new EnetServer());
    s->host_ = host;
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    char ip[64] = {};
    enet_address_get_host_ip(&bound, ip, sizeof ip);
    s->bound_ = {ip, bound.port};
    s->peerTimeoutMs_ = config.limits.peerTimeoutMs;
    s->output_ = std::make_unique<Output>();
    s->core_ = std::make_unique<ServerCore>(std::move(config), *s->output_, std::move(clock));
    return s;
}

EnetServer::~EnetServer() {
    if (host_) enet_host_destroy(host_);
}

void EnetServer::Service(uint32_t waitMs) {
    ENetEvent ev;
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
    }
    core_->Tick();
    enet_host_flush(host_);
}

void EnetServer::Handle(ENetEvent& ev) {
    switch (ev.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            ConnId id = nextConn_++;
            if (nextConn_ == 0) nextConn_ = 1;
            ev.peer->data = enet::ToPeerData(id);
            enet_peer_timeout(ev.peer, 0, peerTimeoutMs_, peerTimeoutMs_);
            output_->peers[id] = ev.peer;
            core_->OnConnect(id);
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
