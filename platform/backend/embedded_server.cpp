/*
 * Runs a Server on loopback for as long as the object lives. Both constructors end in the same
 * path: start the server, keep the port it reports and build the URL from it.
 */
#include "platform/backend/embedded_server.h"

namespace backend {
namespace {

ServerSettings WithKey(ticket::Key key, std::string titleId) {
    ServerSettings s;
    s.relay_ticket_key = key;
    s.title_id = std::move(titleId);
    // One player on loopback: a handful of threads is plenty.
    s.worker_threads = 4;
    return s;
}

}  // namespace

EmbeddedServer::EmbeddedServer(std::filesystem::path dbPath, ticket::Key relayTicketKey,
                               std::string titleId)
    : EmbeddedServer(std::move(dbPath), WithKey(relayTicketKey, std::move(titleId))) {}

EmbeddedServer::EmbeddedServer(std::filesystem::path dbPath, ServerSettings settings) {
    server_ =
        std::make_unique<Server>(ServerOptions{std::move(dbPath), std::move(settings), {}, {}});
    // Port 0 lets the system pick a free port, so the URL can be built only after Start() returns.
    port_ = server_->Start("127.0.0.1", 0);
    url_ = "http://127.0.0.1:" + std::to_string(port_);
}

EmbeddedServer::~EmbeddedServer() {
    server_->Stop();
}

}  // namespace backend
