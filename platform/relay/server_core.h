#pragma once
// The relay server as a state machine without sockets: connections come and
// go, their messages come in as bytes, and everything the server says goes to
// a ServerOutput. The ENet adapter (enet_server.h) drives it; tests and the
// benchmark drive it directly. Not thread-safe: one thread calls everything.
//
// Input is never trusted. A message over the size limit or the rate limit,
// or too many malformed or out-of-place messages, closes the connection with
// a logged reason; nothing a client sends can crash the core.

#include "platform/relay/protocol.h"
#include "platform/relay/server_config.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace relay {

using ConnId = uint32_t;

class ServerOutput {
public:
    virtual ~ServerOutput() = default;
    // The same bytes to every listed connection, in order with earlier sends.
    virtual void Send(std::span<const ConnId> to, Channel channel,
                      std::span<const uint8_t> bytes) = 0;
    // The core has forgotten the connection; the transport should end it
    // (after what was already sent to it) and tell the client the cause.
    virtual void Close(ConnId conn, DisconnectCause cause) = 0;
};

struct ServerStats {
    uint64_t messagesIn = 0;
    uint64_t deliveries = 0;  // messages handed to the output, counted per receiver
    uint64_t badMessages = 0;
    uint64_t closedByServer = 0;
    size_t connections = 0;
    size_t rooms = 0;
    // What the rooms hold for later joiners: property tables and live objects
    // with their last streams, as encoded.
    size_t retainedBytes = 0;
};

class ServerCore {
public:
    ServerCore(ServerConfig config, ServerOutput& output,
               ServerClock clock = ServerClock::System());
    ~ServerCore();
    ServerCore(const ServerCore&) = delete;
    ServerCore& operator=(const ServerCore&) = delete;

    // origin: the peer's address, which per-address limits count by; empty
    // when there is none (in-process links), and then nothing is counted.
    void OnConnect(ConnId conn, std::string_view origin = {});
    void OnReceive(ConnId conn, Channel channel, std::span<const uint8_t> bytes);
    // The transport lost the connection (peer left or timed out).
    void OnDisconnect(ConnId conn);
    // The transport must end the connection for a reason of its own (a message
    // it could not queue, one too large to accept): the core forgets it as if
    // it left, logs the reason and asks the output to close it with the cause.
    void OnTransportClose(ConnId conn, DisconnectCause cause, const std::string& reason);
    // Timeouts, room time-to-live, room-list pushes. Call often (every loop).
    void Tick();
    // Closes every connection with ServerShutdown.
    void Shutdown();

    uint32_t ServerTimeMs() const;
    ServerStats Stats() const;
    const ServerConfig& config() const;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace relay
