#pragma once
// The command line of `ashfallow-backend`:
//
//   ashfallow-backend [--listen HOST:PORT] --db PATH [--title-id ID] [--settings FILE]
//   ashfallow-backend news add --db PATH --title T --body-file F
//   ashfallow-backend --help
//
// Later sources win: defaults, then the settings file, then the environment
// (ASHFALLOW_TITLE_ID, ASHFALLOW_RELAY_TICKET_KEY), then the flags.

#include "platform/backend/server_settings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace backend {

// A flag, value or setting the program cannot run with; exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServeCommand {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port
    std::filesystem::path db;
    ServerSettings settings;  // always carries a relay ticket key
};

struct NewsAddCommand {
    std::filesystem::path db;
    std::string title;
    std::filesystem::path body_file;
};

struct HelpCommand {};

using Command = std::variant<ServeCommand, NewsAddCommand, HelpCommand>;
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// `args` without the program name. Throws UsageError.
Command ParseCommandLine(const std::vector<std::string>& args, const EnvLookup& env);

std::string UsageText();

}  // namespace backend
