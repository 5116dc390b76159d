/*
 * Adapts one ENet host with a single peer to the client's transport interface. Connect only starts
 * an attempt; sending works once Poll has seen the connect event, and Poll turns each ENet event
 * into the transport's own. The connected and closing flags gate sends and also decide which cause
 * a disconnect without a code reports. The host is kept across reconnects and freed in the
 * destructor.
 */
#include "platform/relay/enet_client_transport.h"

#include "platform/core/log.h"
#include "platform/relay/enet_support.h"

#include <algorithm>

namespace relay {
namespace {

class EnetClientTransport : public ClientTransport {
public:
    // The clamp keeps the shift in Connect between 2 and 1048576; a limit of 10 gives 1024.
    EnetClientTransport(uint32_t resendLimit, uint32_t timeoutMs)
        : resendLimit_(std::clamp<uint32_t>(resendLimit, 1, 20)), timeoutMs_(timeoutMs) {}
    ~EnetClientTransport() override {
        // The peer lives in the host's memory, so it is let go before the host is destroyed.
        Reset();
        if (host_) enet_host_destroy(host_);
    }

    bool Connect(const std::string& hostName, uint16_t port) override {
        if (!enet::EnsureInitialized()) return false;
        // Frees the slot of an earlier peer, as the host has room for only one.
        Reset();
        if (!host_) host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        if (!host_) return false;
        ENetAddress address{};
        if (enet_address_set_host(&address, hostName.c_str()) != 0) return false;
        address.port = port;
        peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
        if (!peer_) return false;
        // ENet gives up once a reliable message has been resent resendLimit
        // times (2^(attempts-1) >= limit) or the timeout passed.
        enet_peer_timeout(peer_, 1u << resendLimit_, std::max<uint32_t>(timeoutMs_ / 2, 1),
                          timeoutMs_);
        connected_ = closing_ = false;
        return true;
    }

    bool Send(Channel channel, std::span<const uint8_t> bytes) override {
        if (!peer_ || !connected_ || closing_) return false;
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), enet::PacketFlags(channel));
        if (!packet) return false;
        // Once queued, the packet belongs to ENet; after a failed send it is still ours to
        // destroy.
        if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) < 0) {
            enet_packet_destroy(packet);
            return false;
        }
        return true;
    }

    void Disconnect() override {
        if (!peer_) return;
        // From here on Send refuses, and Poll can tell a requested close from a timeout.
        closing_ = true;
        // After what is queued, so a last message still leaves.
        enet_peer_disconnect_later(peer_, 0);
        enet_host_flush(host_);
    }

    void Reset() override {
        if (peer_) {
            enet_peer_reset(peer_);
            peer_ = nullptr;
        }
        connected_ = closing_ = false;
    }

    void Poll(std::vector<Event>& out) override {
        if (!host_) return;
        ENetEvent ev;
        // One pass of I/O, then whatever it received without further I/O.
        int r = enet_host_service(host_, &ev, 0);
        // The disconnect case clears peer_, which ends the loop even if more events wait.
        for (; peer_ && r > 0; r = enet_host_check_events(host_, &ev)) {
            switch (ev.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    connected_ = true;
                    out.push_back(
                        {EventKind::Connected, Channel::Reliable, {}, DisconnectCause::None});
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    out.push_back({EventKind::Received, enet::ChannelOf(ev.channelID),
                                   Bytes(ev.packet->data, ev.packet->data + ev.packet->dataLength),
                                   DisconnectCause::None});
                    // The bytes were copied above, and a received packet is the caller's to free.
                    enet_packet_destroy(ev.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT: {
                    // A nonzero code is the reason given by the server: up to PropertyLimit it is
                    // used as the cause, anything larger becomes TransportError. With zero the
                    // flags decide: not yet connected means ServerUnreachable, connected and not
                    // closing means Timeout, and a close requested on a live link stays None.
                    DisconnectCause cause = DisconnectCause::None;
                    if (ev.data != 0 &&
                        ev.data <= static_cast<enet_uint32>(DisconnectCause::PropertyLimit))
                        cause = static_cast<DisconnectCause>(ev.data);
                    else if (ev.data != 0)
                        cause = DisconnectCause::TransportError;
                    else if (!connected_)
                        cause = DisconnectCause::ServerUnreachable;
                    else if (!closing_)
                        cause = DisconnectCause::Timeout;
                    out.push_back({EventKind::Disconnected, Channel::Reliable, {}, cause});
                    peer_ = nullptr;  // ENet has reset it already
                    connected_ = closing_ = false;
                    break;
                }
                case ENET_EVENT_TYPE_NONE:
                    break;
            }
        }
    }

    void Flush() override {
        if (host_) enet_host_flush(host_);
    }

private:
    uint32_t resendLimit_;
    uint32_t timeoutMs_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool closing_ = false;
};

}  // namespace

std::unique_ptr<ClientTransport> MakeEnetTransport(const ClientSettings& settings) {
    // With the default peerTimeoutMs of 10000, ENet gets a minimum timeout of 5000 and a maximum
    // of 10000.
    return std::make_unique<EnetClientTransport>(settings.resendLimit, settings.peerTimeoutMs);
}

std::unique_ptr<Client> MakeEnetClient(const ClientSettings& settings) {
    return std::make_unique<Client>(settings, MakeEnetTransport(settings));
}

}  // namespace relay
