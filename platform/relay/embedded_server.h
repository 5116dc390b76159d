#pragma once
// The relay server inside another program (the game with no --relay): the
// same core and ENet adapter on a background thread, on a free loopback port.
// Stops, telling its clients, when destroyed.

#include "platform/relay/endpoint.h"
#include "platform/relay/server_config.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace relay {

class EnetServer;

struct EmbeddedOptions {
    std::optional<ticket::Key> key;  // none: a random key for this run
    ServerLimits limits;
    bool allowGuests = true;
    uint32_t serverTimeStartMs = 0;
};

class EmbeddedServer {
public:
    // Null (and a reason in *error) when no loopback port could be bound.
    static std::unique_ptr<EmbeddedServer> Start(EmbeddedOptions options = {},
                                                 std::string* error = nullptr);
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    const Endpoint& endpoint() const { return endpoint_; }
    const std::string& host() const { return endpoint_.host; }
    uint16_t port() const { return endpoint_.port; }
    // The ticket key; the game signs its own players' tickets with it.
    const ticket::Key& key() const { return key_; }

private:
    EmbeddedServer() = default;

    std::unique_ptr<EnetServer> server_;
    Endpoint endpoint_;
    ticket::Key key_{};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace relay
