#pragma once
// Where this run's match relay and game backend are, as the program found
// them (flags, or the servers it started in its own process). The game's
// network and backend managers read them; tests set them.

#include <cstdint>
#include <string>

namespace services {

struct ServiceEndpoints {
    std::string relayHost = "127.0.0.1";
    uint16_t relayPort = 0;  // 0: no relay known
    std::string backendUrl;  // empty: no backend known
    bool relayEmbedded = false;
    bool backendEmbedded = false;

    static const ServiceEndpoints& Get();
    static void Set(ServiceEndpoints endpoints);
};

}  // namespace services
