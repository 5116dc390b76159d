#pragma once
// The relay server's settings file: one JSON object whose keys override the
// defaults of ServerConfig. Unknown keys and wrong types are errors, so a typo
// never silently leaves a default in place. The ticket key may also come from
// the environment (ASHFALLOW_RELAY_TICKET_KEY), which wins over the file.
// Error texts never contain the key.

#include "platform/relay/server_config.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace relay {

inline constexpr const char* kTicketKeyEnv = "ASHFALLOW_RELAY_TICKET_KEY";

struct SettingsOutcome {
    bool ok = true;
    std::string error;
    bool keyFound = false;  // a ticket key was set by this step
};

SettingsOutcome ApplySettingsJson(std::string_view json, ServerConfig& config);
SettingsOutcome ApplySettingsFile(const std::filesystem::path& file, ServerConfig& config);
// Reads the key from the environment variable when it is set.
SettingsOutcome ApplyKeyFromEnvironment(ServerConfig& config);

}  // namespace relay
