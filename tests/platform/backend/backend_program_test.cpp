// The real `ashfallow-backend` program: its exits, and its database after it
// is killed in the middle of a burst of record writes.

#include "tests/platform/backend/backend_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <signal.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace backendtest {
namespace {

using nlohmann::json;

const std::string kKey(64, 'c');

// Writes the settings the tests pass with --settings and returns their path. The title must match
// the one Login sends. With both rates at 0, the burst test gets 300 writes from one address
// answered with 200.
std::string WriteSettings(const testsupport::TempDir& dir) {
    auto path = dir / "settings.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a child process opens the path.
    std::ofstream(path) << json{{"relay_ticket_key", kKey},
                                {"title_id", "crash-test"},
                                {"password_hash", "minimum"},
                                {"rate_per_address", {{"per_second", 0}, {"burst", 0}}},
                                {"rate_per_token", {{"per_second", 0}, {"burst", 0}}}}
                               .dump();
    return path.string();
}

// Returns the session token, or an empty string when no answer came or its status was not 200.
// With `create` false it asks for an existing account, which is how the last test finds its
// writers again after the restart.
std::string Login(httplib::Client& http, const std::string& customId, bool create) {
    auto res = http.Post(
        "/v1/login/custom",
        json{{"title_id", "crash-test"}, {"custom_id", customId}, {"create", create}}.dump(),
        "application/json");
    if (!res || res->status != 200) return "";
    return json::parse(res->body)["session_token"];
}

TEST(BackendProgram, ExitsCleanlyOnSigintAndSigterm) {
    testsupport::TempDir dir;
    std::string settings = WriteSettings(dir);
    for (int sig : {SIGINT, SIGTERM}) {
        // Port 0 lets the system pick a free port; the constructor waits for the ready line, so
        // port() already holds the real number. The second round opens the database the first one
        // left on exit.
        BackendProcess server(
            {"--listen", "127.0.0.1:0", "--db", (dir / "b.db").string(), "--settings", settings});
        httplib::Client http("127.0.0.1", server.port());
        auto res = http.Get("/v1/time");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(server.SignalAndWait(sig), 0) << server.Stderr();
    }
}

TEST(BackendProgram, BadCommandLinesExitWithStatus2AndAMessage) {
    testsupport::TempDir dir;
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--db", (dir / "b.db").string()},  // no ticket key
        {"--db", (dir / "b.db").string(), "--settings", WriteSettings(dir), "--listen", "nowhere"},
        {"news", "add", "--db", (dir / "missing.db").string(), "--title", "T", "--body-file",
         (dir / "missing.json").string()},
    };
    for (const auto& args : bad) {
        // No ready line is awaited, because these runs are expected to end by themselves. Wait()
        // comes before Stderr(), which is complete only after the program has ended.
        BackendProcess program(args, false);
        EXPECT_EQ(program.Wait(), 2) << args[0];
        EXPECT_NE(program.Stderr().find("ashfallow-backend: "), std::string::npos) << args[0];
    }
}

TEST(BackendProgram, PublishesNewsThatTheServerThenLists) {
    testsupport::TempDir dir;
    std::string db = (dir / "b.db").string();
    std::string settings = WriteSettings(dir);
    { BackendProcess first({"--listen", "127.0.0.1:0", "--db", db, "--settings", settings}); }
    std::ofstream(dir / "body.json") << R"({"d_en": {"title": "Season 2", "detail": "New map"}})";
    BackendProcess add({"news", "add", "--db", db, "--title", "Season 2", "--body-file",
                        (dir / "body.json").string()},
                       false);
    ASSERT_EQ(add.Wait(), 0) << add.Stderr();

    BackendProcess server({"--listen", "127.0.0.1:0", "--db", db, "--settings", settings});
    httplib::Client http("127.0.0.1", server.port());
    auto res = http.Get("/v1/news");
    ASSERT_TRUE(res);
    json news = json::parse(res->body)["news"];
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0]["title"], "Season 2");
    // The body arrives as a string that itself contains JSON, so it takes a second parse.
    EXPECT_EQ(json::parse(news[0]["body"].get<std::string>())["d_en"]["detail"], "New map");
}

TEST(BackendProgram, KilledMidBurstKeepsEveryAcknowledgedWrite) {
    testsupport::TempDir dir;
    std::string db = (dir / "b.db").string();
    std::string settings = WriteSettings(dir);
    constexpr int kWriters = 6;
    // `sent` is raised before a request goes out and `acked` after its 200 came back, so a write
    // cut off by the kill shows as sent = acked + 1.
    std::array<std::atomic<int>, kWriters> acked{}, sent{};
    {
        BackendProcess server({"--listen", "127.0.0.1:0", "--db", db, "--settings", settings});
        std::atomic<int> total{0};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.emplace_back([&, w] {
                httplib::Client http("127.0.0.1", server.port());
                http.set_read_timeout(5, 0);
                // Each writer has its own account, so no other thread overwrites its record and
                // the stored count can be held against its own numbers.
                std::string token =
                    Login(http, "crash-writer-" + std::to_string(w) + "-0123456789", true);
                if (token.empty()) return;
                httplib::Headers auth{{"Authorization", "Bearer " + token}};
                for (int n = 1;; ++n) {
                    sent[w] = n;
                    json body{
                        {"data",
                         {{"count", std::to_string(n)}, {"save", "save-" + std::to_string(n)}}}};
                    auto res = http.Post("/v1/record", auth, body.dump(), "application/json");
                    if (!res || res->status != 200) return;  // the server is gone
                    acked[w] = n;
                    ++total;
                }
            });
        }
        while (total < 300) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // SIGKILL cannot be caught, so the server gets no chance to finish writes or close the
        // database. Its number is 9, giving 137.
        EXPECT_EQ(server.SignalAndWait(SIGKILL), 128 + SIGKILL);
        // A writer returns once a request fails, so the kill ends the loops. They must be joined
        // inside this block, because they use `server` and `total` by reference.
        for (auto& t : writers) t.join();
    }

    // Restarted on the same file: every acknowledged write is there.
    BackendProcess server({"--listen", "127.0.0.1:0", "--db", db, "--settings", settings});
    httplib::Client http("127.0.0.1", server.port());
    for (int w = 0; w < kWriters; ++w) {
        ASSERT_GT(acked[w], 0) << w;
        std::string token = Login(http, "crash-writer-" + std::to_string(w) + "-0123456789", false);
        ASSERT_FALSE(token.empty());
        auto res = http.Get("/v1/record", {{"Authorization", "Bearer " + token}});
        ASSERT_TRUE(res);
        json data = json::parse(res->body)["data"];
        int count = std::stoi(data["count"].get<std::string>());
        // With acked 51 and sent 52, both 51 and 52 are right: the kill may have come before write
        // 52 was stored or between storing and answering. 50 would be a lost write.
        EXPECT_GE(count, acked[w]) << w;
        EXPECT_LE(count, sent[w]) << w;
        // The two keys of one write land together.
        EXPECT_EQ(data["save"], "save-" + std::to_string(count));
    }

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    // The text from sqlite3_column_text is valid only until the statement is finalized, and
    // sqlite3_close refuses a connection with open statements, so the order is compare, finalize,
    // close.
    sqlite3_finalize(check);
    sqlite3_close(raw);
}

}  // namespace
}  // namespace backendtest
