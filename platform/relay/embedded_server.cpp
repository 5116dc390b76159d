/*
 * Runs a relay server on a background thread, on a loopback port the system picks, until the
 * owning object is destroyed.
 */
#include "platform/relay/embedded_server.h"

#include "platform/relay/enet_server.h"

namespace relay {

std::unique_ptr<EmbeddedServer> EmbeddedServer::Start(EmbeddedOptions options, std::string* error) {
    ServerConfig config;
    config.ticketKey = options.key ? *options.key : ticket::RandomKey();
    config.limits = options.limits;
    config.allowGuests = options.allowGuests;
    config.serverTimeStartMs = options.serverTimeStartMs;
    // Copied now, because config is moved into Bind below.
    ticket::Key key = config.ticketKey;
    auto server = EnetServer::Bind({"127.0.0.1", 0}, std::move(config), error);
    if (!server) return nullptr;
    std::unique_ptr<EmbeddedServer> e(new EmbeddedServer());
    e->endpoint_ = server->endpoint();
    e->key_ = key;
    e->server_ = std::move(server);
    EnetServer* s = e->server_.get();
    // The thread keeps pointers into the heap object, which stays put when e is returned.
    std::atomic<bool>* stop = &e->stop_;
    e->thread_ = std::thread([s, stop] { s->Run(*stop, 2); });
    return e;
}

EmbeddedServer::~EmbeddedServer() {
    // The thread uses server_ and stop_, so it must end before the members are destroyed.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

}  // namespace relay
