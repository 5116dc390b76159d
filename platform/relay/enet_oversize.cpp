#include "platform/relay/enet_oversize.h"

#include <cstring>

namespace relay::enet {
namespace {

uint16_t Net16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
uint32_t Net32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// Where a data-carrying command keeps the length of the data that follows it.
std::optional<size_t> DataLengthOffset(uint8_t command) {
    switch (command) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            return offsetof(ENetProtocolSendReliable, dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            return offsetof(ENetProtocolSendUnreliable, dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            return offsetof(ENetProtocolSendUnsequenced, dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            return offsetof(ENetProtocolSendFragment, dataLength);
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<OversizedMessage> FindOversizedMessage(const ENetHost& host, size_t limit) {
    const uint8_t* data = host.receivedData;
    const size_t length = host.receivedDataLength;
    if (!data || length < 2) return std::nullopt;
    // The header as ENet reads it: peer id with flag and session bits, then
    // the sent time when flagged. Our hosts set no checksum and no compressor
    // (ENet drops compressed datagrams then), so nothing else comes before the
    // commands.
    uint16_t peerField = Net16(data);
    uint16_t flags = peerField & ENET_PROTOCOL_HEADER_FLAG_MASK;
    uint8_t session = static_cast<uint8_t>((peerField & ENET_PROTOCOL_HEADER_SESSION_MASK) >>
                                           ENET_PROTOCOL_HEADER_SESSION_SHIFT);
    size_t peerId =
        peerField & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if ((flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) || host.checksum) return std::nullopt;
    if (peerId >= host.peerCount) return std::nullopt;
    ENetPeer* peer = &host.peers[peerId];
    // The same checks ENet makes before it accepts the datagram as the peer's:
    // otherwise anyone could have a connection closed by naming its slot.
    if (peer->state != ENET_PEER_STATE_CONNECTED ||
        peer->address.host != host.receivedAddress.host ||
        peer->address.port != host.receivedAddress.port ||
        (peer->outgoingPeerID < ENET_PROTOCOL_MAXIMUM_PEER_ID &&
         session != peer->incomingSessionID))
        return std::nullopt;

    size_t pos = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME)
                     ? sizeof(ENetProtocolHeader)
                     : offsetof(ENetProtocolHeader, sentTime);
    while (pos + sizeof(ENetProtocolCommandHeader) <= length) {
        uint8_t command = data[pos] & ENET_PROTOCOL_COMMAND_MASK;
        if (command >= ENET_PROTOCOL_COMMAND_COUNT) break;
        size_t size = enet_protocol_command_size(command);
        if (size == 0 || pos + size > length) break;
        const uint8_t* c = data + pos;
        pos += size;
        if (command == ENET_PROTOCOL_COMMAND_SEND_FRAGMENT ||
            command == ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT) {
            size_t total = Net32(c + offsetof(ENetProtocolSendFragment, totalLength));
            if (total > limit) return OversizedMessage{peer, total};
        }
        if (auto at = DataLengthOffset(command)) pos += Net16(c + *at);
    }
    return std::nullopt;
}

}  // namespace relay::enet
