#pragma once
// The relay server on ENet: binds a UDP port, turns ENet events into
// ServerCore calls and the core's output into ENet packets. One thread calls
// Service(); the core does the rest.

#include "platform/relay/endpoint.h"
#include "platform/relay/server_core.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace relay {

class EnetServer {
public:
    // Null (and a reason in *error) when the address does not resolve or bind.
    // Port 0 takes a free port; port() tells which.
    static std::unique_ptr<EnetServer> Bind(const Endpoint& at, ServerConfig config,
                                            std::string* error,
                                            ServerClock clock = ServerClock::System());
    ~EnetServer();
    EnetServer(const EnetServer&) = delete;
    EnetServer& operator=(const EnetServer&) = delete;

    // The bound address, e.g. "127.0.0.1:5055".
    const Endpoint& endpoint() const { return bound_; }
    uint16_t port() const { return bound_.port; }

    // Waits up to waitMs for traffic, hands it to the core, ticks it and sends
    // what it produced.
    void Service(uint32_t waitMs);
    // Services until stop is set, then closes every connection.
    void Run(const std::atomic<bool>& stop, uint32_t waitMs = 5);
    // Tells every client the server is going away and gives the goodbyes a
    // moment to leave.
    void Shutdown();

    ServerCore& core() { return *core_; }

    // The largest packet the host sends or reassembles: the largest message
    // the core can build under its limits (message_bounds.h).
    size_t maxPacketBytes() const;
    // ENet peer slots: max_clients, and spare ones that answer "server full".
    size_t peerSlots() const;
    // Bytes of messages ENet holds for its peers (queued, or sent and not yet
    // acknowledged): what slow or silent clients keep the server holding.
    size_t QueuedBytes() const;

private:
    class Output;
    EnetServer() = default;
    void Handle(ENetEvent& ev);
    // Closes what the last ENet pass or core call left to close: senders of
    // messages too large, and peers a message could not be queued for.
    void CloseFaulted();

    ENetHost* host_ = nullptr;
    Endpoint bound_;
    std::unique_ptr<Output> output_;
    std::unique_ptr<ServerCore> core_;
    uint32_t nextConn_ = 1;
    uint32_t peerTimeoutMs_ = 0;
    uint32_t maxMessageBytes_ = 0;
};

}  // namespace relay
