/*
 * Turns the game's arguments into a GameOptions, or into a request for help or an error text, and
 * decides whether the run gets a window. ParseGameOptions walks the list once; small lambdas fetch
 * a flag's value, refuse an unwanted one and build the error result, while the helpers above it
 * check numbers and addresses. The first bad argument ends the parse. Nothing is opened or started
 * here, so the caller must look at the outcome before it uses the options.
 */
#include "app/game/game_options.h"

#include <charconv>
#include <cstdlib>

namespace app {
namespace {

// True only when the whole text is one number that fits T. from_chars stops at the first character
// it can't use, so "12x" is caught by the end-pointer test, and a value too large for T by the
// error code. "-1" parses as int64_t but not as uint64_t.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

bool ValidUrl(const std::string& s) {
    return (s.rfind("http://", 0) == 0 && s.size() > 7) ||
           (s.rfind("https://", 0) == 0 && s.size() > 8);
}

}  // namespace

std::optional<relay::Endpoint> ParseRelayEndpoint(const std::string& text) {
    std::optional<relay::Endpoint> e = relay::ParseEndpoint(text);
    // Port 0 means "pick a free one" to a server that listens, but a client can't connect to it.
    if (!e || e->port == 0) return std::nullopt;
    return e;
}

bool WantsWindow(const GameOptions& o, bool displayPresent) {
    // Headless is tested first, so it wins even when a display is present.
    if (o.headless) return false;
    return o.window || o.screenshot || displayPresent;
}

bool DisplayPresent() {
    // A variable that is set but empty counts as no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// The 180 frames named in the text are kDefaultFrames in main.cpp; change both together.
std::string GameUsage() {
    return "usage: ashfallow [flags]\n"
           "  --window            play in a window (the default when a display is present)\n"
           "  --headless          run without a window (the default without a display)\n"
           "  --screenshot FILE   play in a window and write the last frame drawn to FILE\n"
           "                      as a PNG before quitting\n"
           "  --autoplay          a scripted player goes from start-up through a match and\n"
           "                      back to the lobby, then quits\n"
           "  --paced             headless frames follow the real clock (for several\n"
           "                      processes sharing one match)\n"
           "  --frames N          stop after N frames (default headless or with --screenshot:\n"
           "                      180, three seconds; in a window: until it is closed)\n"
           "  --seed N            seed of the random generator (default: random, printed)\n"
           "  --lang CODE         device language, e.g. en, ko, ja, zh-CN, zh-TW (default: "
           "locale)\n"
           "  --data-dir DIR      game data folder (default: the data/ folder of this build)\n"
           "  --save-dir DIR      save folder (default: $XDG_DATA_HOME/ashfallow or "
           "~/.local/share/ashfallow)\n"
           "  --relay HOST:PORT   match relay to use (default: one started in-process)\n"
           "  --backend URL       game backend to use (default: one started in-process)\n"
           "  --help              this text\n";
}

ParsedOptions ParseGameOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    // Returns a copy of r, so options read before the failure are still in it; callers go by the
    // outcome.
    auto fail = [&](std::string msg) {
        r.outcome = ParsedOptions::Outcome::Error;
        r.error = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        if (size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // Gives the inline value if there is one, else moves the loop's own index on, so the next
        // argument is not read again as a flag. Call it at most once per flag.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // A switch given a value fails this test and falls through to the last branch:
        // "--window=1" ends as an unknown flag.
        auto noValue = [&]() { return !inlineValue.has_value(); };

        if (flag == "--help" || flag == "-h") {
            r.outcome = ParsedOptions::Outcome::Help;
            return r;
        } else if (flag == "--headless" && noValue()) {
            r.options.headless = true;
        } else if (flag == "--window" && noValue()) {
            r.options.window = true;
        } else if (flag == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return fail("--screenshot needs a file name");
            r.options.screenshot = std::filesystem::path(*v);
        } else if (flag == "--autoplay" && noValue()) {
            r.options.autoplay = true;
        } else if (flag == "--paced" && noValue()) {
            r.options.paced = true;
        } else if (flag == "--frames") {
            auto v = value();
            int64_t n = 0;
            if (!v || !ParseNumber(*v, n) || n < 0)
                return fail("--frames needs a whole number of frames, 0 or more");
            r.options.frames = n;
        } else if (flag == "--seed") {
            auto v = value();
            uint64_t n = 0;
            if (!v || !ParseNumber(*v, n)) return fail("--seed needs a whole number");
            r.options.seed = n;
        } else if (flag == "--lang") {
            auto v = value();
            if (!v || v->empty()) return fail("--lang needs a language code such as en or ko");
            r.options.lang = *v;
        } else if (flag == "--data-dir" || flag == "--save-dir") {
            auto v = value();
            if (!v || v->empty()) return fail(flag + " needs a folder");
            (flag == "--data-dir" ? r.options.dataDir : r.options.saveDir) =
                std::filesystem::path(*v);
        } else if (flag == "--relay") {
            auto v = value();
            std::optional<relay::Endpoint> relay = v ? ParseRelayEndpoint(*v) : std::nullopt;
            if (!relay) return fail("--relay needs HOST:PORT");
            r.options.relay = std::move(relay);
        } else if (flag == "--backend") {
            auto v = value();
            if (!v || !ValidUrl(*v))
                return fail("--backend needs a URL such as http://127.0.0.1:8080");
            r.options.backend = *v;
        } else {
            // Reports args[i], not flag, because flag has already lost its "=value" part.
            return fail("unknown flag " + args[i]);
        }
    }
    // Checked after the loop, so the conflict is found in whichever order the flags came.
    if (r.options.headless && (r.options.window || r.options.screenshot))
        return fail("--headless cannot be combined with --window or --screenshot");
    return r;
}

}  // namespace app
