#pragma once
// Command line of ashfallow-relay.

#include "platform/relay/endpoint.h"

#include <optional>
#include <string>
#include <vector>

namespace relayapp {

struct Options {
    relay::Endpoint listen{"127.0.0.1", 5055};
    std::optional<std::string> settingsFile;
    bool help = false;
};

struct ParseResult {
    std::optional<Options> options;  // empty: error says why
    std::string error;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* Usage();

}  // namespace relayapp
