#include "app/game/embedded_services.h"

#include <exception>

#include "online/leaderboard_names.h"
#include "platform/backend/embedded_server.h"
#include "platform/relay/embedded_server.h"
#include "platform/ticket/relay_ticket.h"

namespace app {

EmbeddedServices::EmbeddedServices() = default;
EmbeddedServices::~EmbeddedServices() = default;

std::unique_ptr<EmbeddedServices> EmbeddedServices::Start(
    const std::optional<relay::Endpoint>& relayFlag, const std::optional<std::string>& backendFlag,
    const std::filesystem::path& dataFolder, bool fastFrames, std::string* error) {
    std::unique_ptr<EmbeddedServices> s(new EmbeddedServices());
    // One key for the run: the backend signs relay tickets, the relay checks them.
    ticket::Key key = ticket::RandomKey();
    if (relayFlag) {
        s->endpoints_.relay = *relayFlag;
    } else {
        relay::EmbeddedOptions options;
        options.key = key;
        // The game always meets the relay with its backend ticket; a
        // connection without one is nobody the game knows.
        options.allowGuests = false;
        // A minute of play may pass in a second of real time.
        if (fastFrames) options.limits.maxMessagesPerSecond = 1000000;
        std::string why;
        s->relay_ = relay::EmbeddedServer::Start(options, &why);
        if (!s->relay_) {
            if (error) *error = "the embedded relay did not start: " + why;
            return nullptr;
        }
        s->endpoints_.relay = relay::Endpoint{s->relay_->host(), s->relay_->port()};
        s->endpoints_.relayEmbedded = true;
    }
    if (backendFlag) {
        s->endpoints_.backendUrl = *backendFlag;
    } else {
        try {
            std::filesystem::path folder = dataFolder / "backend";
            std::filesystem::create_directories(folder);
            backend::ServerSettings settings;
            settings.relay_ticket_key = key;
            settings.worker_threads = 4;  // one player on loopback
            settings.leaderboards = GameLeaderboards();
            s->backend_ =
                std::make_unique<backend::EmbeddedServer>(folder / "backend.sqlite", settings);
        } catch (const std::exception& e) {
            if (error) *error = std::string("the embedded backend did not start: ") + e.what();
            return nullptr;
        }
        s->endpoints_.backendUrl = s->backend_->url();
        s->endpoints_.backendEmbedded = true;
    }
    return s;
}

}  // namespace app
