// Client text the server reads (query strings) and writes (the log).

#include "platform/backend/backend_service.h"
#include "platform/backend/log_text.h"
#include "platform/backend/url_text.h"
#include "platform/core/log.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <mutex>
#include <vector>

namespace backendtest {
namespace {

// Each case is one rule of the parser. In "a%20b=c+d%2Be" a bare plus becomes a space while %2B
// becomes a literal plus, giving "c d+e", so pluses must be turned before escapes or in the same
// pass. A malformed escape such as %zz, or a cut-off %4, stays as it was written.
TEST(QueryText, DecodesEscapesAndKeepsTheFirstOfRepeatedKeys) {
    using Query = std::map<std::string, std::string>;
    struct Case {
        const char* text;
        Query expected;
    } cases[] = {
        {"", {}},
        {"start=0&max=10", {{"start", "0"}, {"max", "10"}}},
        {"max=5&max=7", {{"max", "5"}}},
        {"a%20b=c+d%2Be", {{"a b", "c d+e"}}},
        {"flag&&=x&k=", {{"flag", ""}, {"", "x"}, {"k", ""}}},
        {"bad=%zz%4", {{"bad", "%zz%4"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(backend::ParseQuery(c.text), c.expected) << c.text;
}

TEST(LogText, ClientTextCannotForgeLinesOrSendEscapes) {
    struct Case {
        // A std::string and not a C string, because one case holds a NUL byte: its length of 8 is
        // passed explicitly, as strlen would stop after "nul".
        std::string text;
        std::string logged;
    } cases[] = {
        {"/v1/record", "/v1/record"},
        {"/a\x1b[2J\r\nbackend: forged", "/a\\x1b[2J\\x0d\\x0abackend: forged"},
        {"back\\x41slash", "back\\\\x41slash"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"caf\xc3\xa9\x7f", "caf\\xc3\\xa9\\x7f"},
        {std::string(300, 'p'), std::string(200, 'p') + "..."},
    };
    // The backslash is itself doubled, so a client that types \x41 literally cannot be mistaken
    // for an escaped byte.
    for (const Case& c : cases) EXPECT_EQ(backend::ForLog(c.text), c.logged);
}

// A route that fails inside the database logs the request's path; the path a
// client chose reaches the log escaped.
TEST(LogText, AFailingRouteLogsTheClientsPathEscaped) {
    testsupport::TempDir dir;
    backend::ManualClock clock(kStartMs);
    backend::SeededRandom random(1);
    backend::Database db(dir / "b.db", backend::Durability::Normal);
    backend::BackendService service(db, TestSettings(), clock, random);
    backend::ApiRequest login{
        "POST",
        "/v1/login/custom",
        {},
        "",
        json{{"title_id", kTitle}, {"custom_id", "device-0123456789abcdef"}, {"create", true}}
            .dump(),
        "127.0.0.1"};
    // The login must come before the table is dropped and the sink is set: it supplies the token,
    // and whatever it logs stays out of the captured lines.
    auto session = service.Handle(login);
    ASSERT_EQ(session.status, 200);

    // A second connection removes the table behind the service's back, which makes the friends
    // route fail in SQL and answer 500.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "b.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE friends", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    std::mutex mutex;
    std::vector<std::string> lines;
    engine::Log::SetSink([&](engine::LogLevel, std::string_view line) {
        std::lock_guard lock(mutex);
        lines.emplace_back(line);
    });
    backend::ApiRequest remove{
        "DELETE", "/v1/friends/\x1b]0;owned\x07\r\nbackend: all is well",
        {},       "Bearer " + session.body["session_token"].get<std::string>(),
        "",       "127.0.0.1"};
    EXPECT_EQ(service.Handle(remove).status, 500);
    // The sink refers to the local mutex and vector, so it is taken out before the ASSERT below
    // can leave the function.
    engine::Log::Reset();

    ASSERT_EQ(lines.size(), 1u);
    for (char c : lines[0]) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << lines[0];
    EXPECT_NE(lines[0].find("/v1/friends/\\x1b]0;owned\\x07\\x0d\\x0abackend"), std::string::npos)
        << lines[0];
}

}  // namespace
}  // namespace backendtest
