/*
 * Turns the argument list into one of three commands, or throws UsageError with a text for the
 * user. ParseCommandLine picks the command, then ParseServe or ParseNewsAdd reads its flags
 * through ReadFlags and checks them. ParseServe also layers settings: a later source overwrites
 * what an earlier one put in cmd.settings, so its blocks must stay in order. The environment is
 * reached through the EnvLookup argument, so a caller can supply its own values.
 */
#include "platform/backend/server_command_line.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace backend {
namespace {

// Flags with a value, as "--flag VALUE" or "--flag=VALUE".
std::map<std::string, std::string> ReadFlags(const std::vector<std::string>& args, size_t from,
                                             const std::vector<std::string>& known) {
    std::map<std::string, std::string> flags;
    for (size_t i = from; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> value;
        // Splits at the first '=', so "--db=a=b" gives the value "a=b", and "--db=" gives an empty
        // value rather than taking the next argument.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // Stray words end up here too, since positional arguments aren't accepted.
        if (std::find(known.begin(), known.end(), flag) == known.end())
            throw UsageError("unknown argument '" + flag + "'");
        if (!value) {
            if (i + 1 >= args.size()) throw UsageError(flag + " needs a value");
            // The next argument is taken as it is, even if it begins with "--"; ++i keeps the loop
            // from reading it as a flag.
            value = args[++i];
        }
        if (flags.count(flag)) throw UsageError(flag + " given twice");
        flags[flag] = *value;
    }
    return flags;
}

void ParseListen(const std::string& text, ServeCommand& cmd) {
    // The last colon divides host from port, so IPv6 works: "[::1]:8080" gives "[::1]" and "8080",
    // and the brackets are then dropped.
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw UsageError("--listen wants HOST:PORT, got '" + text + "'");
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    std::string portText = text.substr(colon + 1);
    int port = -1;
    // from_chars accepts a minus sign, so "-1" parses and is refused by the range test; "80a" is
    // refused because end stops at the a.
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (portText.empty() || ec != std::errc() || end != portText.data() + portText.size() ||
        port < 0 || port > 65535)
        throw UsageError("--listen: bad port '" + portText + "'");
    cmd.host = host;
    cmd.port = port;
}

std::string ReadFile(const std::filesystem::path& path, const char* what) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError(std::string("cannot read ") + what + " '" + path.string() + "'");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw UsageError(std::string("cannot read ") + what + " '" + path.string() + "'");
    return text.str();
}

ServeCommand ParseServe(const std::vector<std::string>& args, const EnvLookup& env) {
    auto flags = ReadFlags(args, 0, {"--listen", "--db", "--title-id", "--settings"});
    ServeCommand cmd;
    if (flags.count("--listen")) ParseListen(flags["--listen"], cmd);
    if (!flags.count("--db") || flags["--db"].empty()) throw UsageError("--db PATH is required");
    cmd.db = flags["--db"];
    // SettingsError becomes UsageError, so callers handle one type for bad input.
    try {
        if (flags.count("--settings"))
            ApplySettingsJson(ReadFile(flags["--settings"], "settings file"), cmd.settings);
    } catch (const SettingsError& e) {
        throw UsageError(e.what());
    }
    if (auto title = env("ASHFALLOW_TITLE_ID")) {
        if (!IsValidTitleId(*title)) throw UsageError("ASHFALLOW_TITLE_ID: bad title id");
        cmd.settings.title_id = *title;
    }
    // Checked even if the file gave a key: a malformed variable is an error, not a reason to fall
    // back to the file's.
    if (auto key = env("ASHFALLOW_RELAY_TICKET_KEY")) {
        cmd.settings.relay_ticket_key = ticket::ParseKey(*key);
        if (!cmd.settings.relay_ticket_key)
            throw UsageError("ASHFALLOW_RELAY_TICKET_KEY must be 64 hex digits");
    }
    if (flags.count("--title-id")) {
        if (!IsValidTitleId(flags["--title-id"]))
            throw UsageError("--title-id must be 1 to 64 printable ASCII characters");
        cmd.settings.title_id = flags["--title-id"];
    }
    // Comes last, when the file and the environment have both had their chance to set the key.
    if (!cmd.settings.relay_ticket_key)
        throw UsageError(
            "no relay ticket key: set \"relay_ticket_key\" in the settings file or "
            "ASHFALLOW_RELAY_TICKET_KEY");
    return cmd;
}

NewsAddCommand ParseNewsAdd(const std::vector<std::string>& args) {
    // Starts at 2 to skip "news" and "add".
    auto flags = ReadFlags(args, 2, {"--db", "--title", "--body-file"});
    for (const char* required : {"--db", "--title", "--body-file"})
        if (!flags.count(required)) throw UsageError(std::string(required) + " is required");
    return NewsAddCommand{flags["--db"], flags["--title"], flags["--body-file"]};
}

}  // namespace

Command ParseCommandLine(const std::vector<std::string>& args, const EnvLookup& env) {
    // Help is looked for first, so it wins over mistakes elsewhere on the line.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return HelpCommand{};
    if (!args.empty() && args[0] == "news") {
        if (args.size() < 2 || args[1] != "add") throw UsageError("the news command is 'news add'");
        return ParseNewsAdd(args);
    }
    return ParseServe(args, env);
}

std::string UsageText() {
    return R"(usage:
  ashfallow-backend [--listen HOST:PORT] --db PATH [--title-id ID] [--settings FILE]
      serve the game backend (default --listen 127.0.0.1:8080; port 0 picks a free one)
  ashfallow-backend news add --db PATH --title T --body-file F
      publish one news item (the body file holds a JSON object)
  ashfallow-backend --help

The relay ticket key (64 hex digits) comes from the settings file ("relay_ticket_key")
or ASHFALLOW_RELAY_TICKET_KEY; the server does not start without one. The title id
comes from --title-id, ASHFALLOW_TITLE_ID or the settings file ("title_id").
See docs/running-backend.md for every setting.
)";
}

}  // namespace backend
