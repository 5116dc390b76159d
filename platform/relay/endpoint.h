#pragma once
// "HOST:PORT" as given on command lines (--listen, --relay).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace relay {

struct Endpoint {
    std::string host;
    uint16_t port = 0;
    std::string ToString() const { return host + ":" + std::to_string(port); }
};

// Host must be non-empty, port a decimal number 0..65535. Nothing else is accepted.
std::optional<Endpoint> ParseEndpoint(std::string_view text);

}  // namespace relay
