/*
 * Splits HOST:PORT text at its last colon and accepts it only if both halves pass.
 */
#include "platform/relay/endpoint.h"

#include <charconv>

namespace relay {

std::optional<Endpoint> ParseEndpoint(std::string_view text) {
    size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size())
        return std::nullopt;
    std::string_view host = text.substr(0, colon), port = text.substr(colon + 1);
    // A second colon rejects ::1:80, whose host part would be ::1.
    if (host.find(':') != std::string_view::npos || port.size() > 5) return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // Parsing stops at the first non-digit, so 80x fails the end check; 70000 parses but is out of
    // range.
    if (ec != std::errc() || end != port.data() + port.size() || value > 65535) return std::nullopt;
    return Endpoint{std::string(host), static_cast<uint16_t>(value)};
}

}  // namespace relay
