#pragma once
// The client's link to a server, as the client core needs it: connect, send
// on a channel, poll for what happened. ENet implements it for real
// (enet_client_transport.h); InProcessNetwork implements it without sockets.

#include "platform/relay/protocol.h"
#include "platform/relay/wire.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace relay {

class ClientTransport {
public:
    enum class EventKind { Connected, Received, Disconnected };
    struct Event {
        EventKind kind = EventKind::Received;
        Channel channel = Channel::Reliable;
        Bytes bytes;
        DisconnectCause cause = DisconnectCause::None;  // for Disconnected
    };

    virtual ~ClientTransport() = default;
    // Starts connecting; false when that cannot even start (bad address).
    virtual bool Connect(const std::string& host, uint16_t port) = 0;
    // False when the link cannot take the message (not up, or refused): the
    // message is lost and the caller must not act as if it was sent.
    virtual bool Send(Channel channel, std::span<const uint8_t> bytes) = 0;
    // Polite close: a Disconnected event follows once the server acknowledged.
    virtual void Disconnect() = 0;
    // Drops the link at once; no further events.
    virtual void Reset() = 0;
    // Non-blocking: appends what happened since the last poll.
    virtual void Poll(std::vector<Event>& out) = 0;
    // Pushes queued sends onto the wire now.
    virtual void Flush() = 0;
};

}  // namespace relay
