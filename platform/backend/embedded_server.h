#pragma once
// The backend inside the game's own process: the same server on a free
// loopback port, for a game started without a backend address. It serves from
// construction until destruction.

#include "platform/backend/server.h"
#include "platform/ticket/relay_ticket.h"

#include <filesystem>
#include <memory>
#include <string>

namespace backend {

class EmbeddedServer {
public:
    // Throws when the database cannot be opened or no port can be bound.
    EmbeddedServer(std::filesystem::path dbPath, ticket::Key relayTicketKey,
                   std::string titleId = ServerSettings{}.title_id);
    // For tests and tools that need other limits; `settings` must carry a key.
    EmbeddedServer(std::filesystem::path dbPath, ServerSettings settings);
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    // "http://127.0.0.1:<port>"
    const std::string& url() const { return url_; }
    int port() const { return port_; }

private:
    std::unique_ptr<Server> server_;
    int port_ = 0;
    std::string url_;
};

}  // namespace backend
