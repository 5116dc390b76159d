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

namespace relay {
class EmbeddedServer;
}
namespace backend {
class EmbeddedServer;
}

namespace app {

struct ServiceEndpoints {
    std::string relay;    // HOST:PORT
    std::string backend;  // http://HOST:PORT
    bool relayEmbedded = false;
    bool backendEmbedded = false;
};

class EmbeddedServices {
public:
    // Starts what the flags leave to the process. Null with a reason when a
    // server could not start.
    static std::unique_ptr<EmbeddedServices> Start(const std::optional<std::string>& relayFlag,
                                                   const std::optional<std::string>& backendFlag,
                                                   const std::filesystem::path& dataFolder,
                                                   std::string* error);
    ~EmbeddedServices();

    const ServiceEndpoints& endpoints() const { return endpoints_; }

private:
    EmbeddedServices();
    ServiceEndpoints endpoints_;
    std::unique_ptr<relay::EmbeddedServer> relay_;
    std::unique_ptr<backend::EmbeddedServer> backend_;
};

}  // namespace app
