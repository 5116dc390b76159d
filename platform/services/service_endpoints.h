#pragma once
// Where this client's match relay and game backend are, as the program found
// them (flags, or the servers it started in its own process): typed values,
// parsed once where they enter. The game's network and backend managers
// read them; tests set them. Each engine (each game client) has its own.

#include <optional>
#include <string>

#include "platform/relay/endpoint.h"

namespace services {

struct ServiceEndpoints {
    std::optional<relay::Endpoint> relay;  // none: no relay known
    std::string backendUrl;                // "http://HOST:PORT"; empty: no backend known
    bool relayEmbedded = false;
    bool backendEmbedded = false;

    // The current engine's endpoints.
    static const ServiceEndpoints& Get();
    static void Set(ServiceEndpoints endpoints);
};

}  // namespace services
