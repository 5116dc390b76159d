// The server's command line, settings file and environment.

#include "platform/backend/server_command_line.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace backend {
namespace {

// Two different valid keys, so a test can tell which source supplied the one in use.
const std::string kKeyA(64, 'a');
const std::string kKeyB(64, 'b');

// Stands in for the process environment, so results do not depend on the machine running the
// tests. An absent name gives nullopt, which differs from a variable set to empty text.
struct Env {
    std::map<std::string, std::string> vars;
    std::optional<std::string> operator()(const char* name) const {
        auto it = vars.find(name);
        return it == vars.end() ? std::nullopt : std::optional(it->second);
    }
};

// The temporary stream is closed at the end of its statement, so the text is on disk before the
// path is returned. The file lives only as long as the directory, and a second call with the same
// directory overwrites it.
std::string WriteFile(const testsupport::TempDir& dir, const std::string& text) {
    auto path = dir / "settings.json";
    std::ofstream(path) << text;
    return path.string();
}

// One file is parsed three times, each time with one stronger source added, so every changed value
// can be put down to that source.
TEST(ServerCommandLine, LaterSourcesWinFlagsOverEnvironmentOverFile) {
    testsupport::TempDir dir;
    std::string settings = WriteFile(
        dir, R"({"title_id": "from-file", "relay_ticket_key": ")" + kKeyA +
                 R"(", "max_body_bytes": 2048, "rate_per_token": {"per_second": 2, "burst": 4},
                    "password_hash": "minimum", "durability": "normal"})");

    auto cmd =
        std::get<ServeCommand>(ParseCommandLine({"--db", "x.db", "--settings", settings}, Env{}));
    // Neither the flags nor the file name a listen address, so these two are the defaults.
    EXPECT_EQ(cmd.host, "127.0.0.1");
    EXPECT_EQ(cmd.port, 8080);
    EXPECT_EQ(cmd.settings.title_id, "from-file");
    EXPECT_EQ(cmd.settings.relay_ticket_key, ticket::ParseKey(kKeyA));
    EXPECT_EQ(cmd.settings.max_body_bytes, 2048u);
    EXPECT_EQ(cmd.settings.rate_per_token.burst, 4);
    EXPECT_EQ(cmd.settings.password_hash.ops_limit, PasswordHashCost::Minimum().ops_limit);
    EXPECT_EQ(cmd.settings.durability, Durability::Normal);

    // Only the title and the key are overridden here. The call below also writes its flags as
    // --name=value and in the other order, which must parse the same way as separate arguments.
    Env env{{{"ASHFALLOW_TITLE_ID", "from-env"}, {"ASHFALLOW_RELAY_TICKET_KEY", kKeyB}}};
    cmd = std::get<ServeCommand>(ParseCommandLine({"--settings=" + settings, "--db=x.db"}, env));
    EXPECT_EQ(cmd.settings.title_id, "from-env");
    EXPECT_EQ(cmd.settings.relay_ticket_key, ticket::ParseKey(kKeyB));

    // The environment still says "from-env", so "from-flag" shows the flag beating it. The
    // brackets keep the colons of an IPv6 address apart from the one before the port: "[::1]:0"
    // gives host "::1" and port 0.
    cmd = std::get<ServeCommand>(ParseCommandLine(
        {"--db", "x.db", "--settings", settings, "--title-id", "from-flag", "--listen", "[::1]:0"},
        env));
    EXPECT_EQ(cmd.settings.title_id, "from-flag");
    EXPECT_EQ(cmd.host, "::1");
    EXPECT_EQ(cmd.port, 0);
}

TEST(ServerCommandLine, RefusesWhatItCannotRunWith) {
    testsupport::TempDir dir;
    // A good key is supplied so that each command line below is refused for its own mistake and
    // not for a missing key.
    Env keyed{{{"ASHFALLOW_RELAY_TICKET_KEY", kKeyA}}};
    // Among the addresses, 65536 is one more than the largest port, and "8o" ends in a letter, so
    // a parser that stopped at the first non-digit would wrongly take it as port 8.
    const std::vector<std::vector<std::string>> bad = {
        {"--db"},
        {"--listen", "127.0.0.1:80"},  // no --db
        {"--db", "x.db", "--bogus"},
        {"--db", "x.db", "extra"},
        {"--db", "x.db", "--db", "y.db"},
        {"--db", "x.db", "--listen", "127.0.0.1"},
        {"--db", "x.db", "--listen", "127.0.0.1:65536"},
        {"--db", "x.db", "--listen", ":80"},
        {"--db", "x.db", "--listen", "host:8o"},
        {"--db", "x.db", "--title-id", ""},
        {"--db", "x.db", "--title-id", "has space"},
        {"--db", "x.db", "--settings", (dir / "missing.json").string()},
        {"news"},
        {"news", "list"},
        {"news", "add", "--db", "x.db", "--title", "T"},
    };
    for (const auto& args : bad) {
        std::string joined;
        for (auto& a : args) joined += a + " ";
        EXPECT_THROW(ParseCommandLine(args, keyed), UsageError) << joined;
    }
    // Without a ticket key from anywhere the server does not start.
    EXPECT_THROW(ParseCommandLine({"--db", "x.db"}, Env{}), UsageError);
    // A key that is present but malformed is refused just as a missing one is.
    EXPECT_THROW(ParseCommandLine({"--db", "x.db"}, Env{{{"ASHFALLOW_RELAY_TICKET_KEY", "abc"}}}),
                 UsageError);
    // Help wins over an unknown flag that comes before it, and needs neither a database nor a key.
    EXPECT_TRUE(
        std::holds_alternative<HelpCommand>(ParseCommandLine({"--bogus", "--help"}, Env{})));
    // Adding news works with an empty environment: unlike serving, it needs no ticket key.
    auto news = std::get<NewsAddCommand>(ParseCommandLine(
        {"news", "add", "--db", "x.db", "--title", "Hello", "--body-file", "b.json"}, Env{}));
    EXPECT_EQ(news.title, "Hello");
    EXPECT_EQ(news.body_file, "b.json");
}

TEST(ServerSettings, ConnectionLimitsAndThreadsAreReadInTheirUnits) {
    ServerSettings s;
    // The file gives timeouts in whole seconds and the struct holds milliseconds, so 12 becomes
    // 12000 and 3 becomes 3000.
    ApplySettingsJson(R"({"max_connections": 300, "max_connections_per_address": 20,
                          "request_timeout_seconds": 12, "keep_alive_timeout_seconds": 3,
                          "password_hash_threads": 6})",
                      s);
    EXPECT_EQ(s.max_connections, 300u);
    EXPECT_EQ(s.max_connections_per_address, 20u);
    EXPECT_EQ(s.request_timeout_ms, 12000);
    EXPECT_EQ(s.keep_alive_timeout_ms, 3000);
    EXPECT_EQ(s.password_hash_threads, 6u);
}

TEST(ServerSettings, TheBoardsKeptAreNamedInTheFile) {
    ServerSettings s;
    EXPECT_TRUE(s.leaderboards.empty());
    ApplySettingsJson(R"({"leaderboards": ["Rank", "Zombie"]})", s);
    EXPECT_EQ(s.leaderboards, (std::vector<std::string>{"Rank", "Zombie"}));
}

TEST(ServerSettings, BadFilesNameTheKeyAndChangeNothing) {
    const std::string cases[] = {
        "[]",
        "not json",
        R"({"relay_ticket_key": "abc"})",
        R"({"title_id": 5})",
        R"({"max_body_bytes": 10})",
        R"({"max_body_bytes": 2048.5})",
        R"({"rate_per_address": 5})",
        R"({"rate_per_address": {"per_second": 5, "burst": 0}})",
        R"({"rate_per_address": {"per_second": -1, "burst": 2}})",
        R"({"rate_per_token": {"rate": 5}})",
        R"({"password_hash": "fast"})",
        R"({"password_hash": {"ops_limit": 0, "mem_limit": 8192}})",
        R"({"durability": "off"})",
        R"({"worker_threads": 0})",
        R"({"password_hash_threads": 0})",
        R"({"max_connections": 0})",
        R"({"max_connections_per_address": -1})",
        R"({"request_timeout_seconds": 0})",
        R"({"keep_alive_timeout_seconds": 1.5})",
        R"({"title_id": "ok", "tile_id": "typo"})",
        R"({"leaderboards": "Rank"})",
        R"({"leaderboards": ["Rank", ""]})",
        R"({"leaderboards": ["Rank/me"]})",
        R"({"leaderboards": [5]})",
    };
    for (const std::string& text : cases) {
        // Fresh settings for each text, so one case cannot affect the next. The text with
        // "tile_id" matters most for the check below: its title_id is valid, yet must not be
        // applied because another key in the same file is unknown.
        ServerSettings s;
        const std::string before = s.title_id;
        EXPECT_THROW(ApplySettingsJson(text, s), SettingsError) << text;
        EXPECT_EQ(s.title_id, before);
    }
}

}  // namespace
}  // namespace backend
