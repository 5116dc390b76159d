#pragma once
// Where the game finds its match relay and its backend. With no --relay or
// --backend the program starts both servers in its own process on free
// loopback ports, sharing one random ticket key for the run, with the
// backend's database in the data folder: the embedded default, so one
// command plays.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/relay/endpoint.h"
#include "platform/services/service_endpoints.h"

namespace relay {
class EmbeddedServer;
}
namespace backend {
class EmbeddedServer;
}

namespace app {

class EmbeddedServices {
public:
    // Starts what the flags leave to the process. Null with a reason when a
    // server could not start. `fastFrames`: the game's frames run ahead of
    // the real clock (a headless fixed-step run), so the embedded relay,
    // whose only player is this process, does not count its messages per
    // second of real time.
    static std::unique_ptr<EmbeddedServices> Start(const std::optional<relay::Endpoint>& relayFlag,
                                                   const std::optional<std::string>& backendFlag,
                                                   const std::filesystem::path& dataFolder,
                                                   bool fastFrames, std::string* error);
    ~EmbeddedServices();

    const services::ServiceEndpoints& endpoints() const { return endpoints_; }

private:
    EmbeddedServices();
    services::ServiceEndpoints endpoints_;
    std::unique_ptr<relay::EmbeddedServer> relay_;
    std::unique_ptr<backend::EmbeddedServer> backend_;
};

}  // namespace app
