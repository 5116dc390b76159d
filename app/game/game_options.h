#pragma once
// Command-line flags of the game program.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct GameOptions {
    bool headless = false;
    bool autoplay = false;
    std::optional<int64_t> frames;
    std::optional<uint64_t> seed;
    std::optional<std::string> lang;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> saveDir;
    std::optional<std::string> relay;    // HOST:PORT
    std::optional<std::string> backend;  // http://HOST:PORT
};

struct ParsedOptions {
    enum class Outcome { Run, Help, Error } outcome = Outcome::Run;
    GameOptions options;
    std::string error;  // for Error
};

ParsedOptions ParseGameOptions(const std::vector<std::string>& args);
std::string GameUsage();

// "HOST:PORT" with a port in 1..65535 and a non-empty host.
bool ValidHostPort(const std::string& text);

}  // namespace app
