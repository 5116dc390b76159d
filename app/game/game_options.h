#pragma once
// Command-line flags of the game program.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/relay/endpoint.h"

namespace app {

struct GameOptions {
    bool headless = false;
    bool window = false;
    // Windowed: the last frame drawn is written here as a PNG before quitting.
    std::optional<std::filesystem::path> screenshot;
    bool autoplay = false;
    // Headless frames on the real clock at the game's frame rate.
    bool paced = false;
    std::optional<int64_t> frames;
    std::optional<uint64_t> seed;
    std::optional<std::string> lang;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> saveDir;
    std::optional<relay::Endpoint> relay;  // from HOST:PORT
    std::optional<std::string> backend;    // http://HOST:PORT
};

struct ParsedOptions {
    enum class Outcome { Run, Help, Error } outcome = Outcome::Run;
    GameOptions options;
    std::string error;  // for Error
};

ParsedOptions ParseGameOptions(const std::vector<std::string>& args);
std::string GameUsage();

// Whether the run plays in a window: --window or --screenshot ask for one,
// --headless refuses one, and otherwise a display decides.
bool WantsWindow(const GameOptions& options, bool displayPresent);
// DISPLAY or WAYLAND_DISPLAY is set to something.
bool DisplayPresent();

// "HOST:PORT" with a non-empty host and a port in 1..65535; none otherwise.
std::optional<relay::Endpoint> ParseRelayEndpoint(const std::string& text);

}  // namespace app
