// Slow work stays in its own lane: a burst of password hashing delays no other
// route and its queue is bounded, and a database held by another process
// delays no route that does not use it.

#include "platform/backend/error_codes.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace backendtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace code = backend::code;

// Tens of milliseconds a hash: a burst on one thread takes seconds.
void SlowHashOnOneThread(backend::ServerSettings& s) {
    s.password_hash = {3, 32u << 20};
    s.password_hash_threads = 1;
}

json UnknownUserLogin(int i) {
    return json{{"title_id", kTitle},
                {"username", "nobody_" + std::to_string(100 + i)},
                {"password", "guess-guess"}};
}

// Runs `n` password logins for different unknown names at once.
std::vector<Reply> PasswordBurst(TestServer& server, int n,
                                 const std::function<void()>& whileRunning = {}) {
    std::vector<Reply> replies(static_cast<size_t>(n));
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            replies[static_cast<size_t>(i)] =
                server.Call("POST", "/v1/login/password", UnknownUserLogin(i));
        });
    if (whileRunning) whileRunning();
    for (auto& t : threads) t.join();
    return replies;
}

TEST(RequestLanes, ABurstOfPasswordLoginsDelaysNoOtherRoute) {
    TestServer server(SlowHashOnOneThread);
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    const uint64_t before = server.counters().password_checks;
    uint64_t checkedMeanwhile = 0;
    Clock::duration worst{};
    PasswordBurst(server, 12, [&] {
        auto deadline = Clock::now() + 5s;
        while (server.counters().password_checks == before && Clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        auto start = Clock::now();
        EXPECT_EQ(server.Call("GET", "/v1/time").status, 200);
        EXPECT_EQ(server
                      .Call("POST", "/v1/login/custom",
                            json{{"title_id", kTitle},
                                 {"custom_id", "device-other-0123456789"},
                                 {"create", true}})
                      .status,
                  200);
        EXPECT_EQ(server.Call("POST", "/v1/record", json{{"data", {{"count", "3"}}}}, token).status,
                  200);
        worst = Clock::now() - start;
        checkedMeanwhile = server.counters().password_checks - before;
    });
    EXPECT_LT(worst, 1000ms);
    // The other routes were answered while the burst was still being hashed.
    EXPECT_LT(checkedMeanwhile, 12u);
}

TEST(RequestLanes, TheHashingQueueIsBoundedAndSaysWhenToComeBack) {
    TestServer server(SlowHashOnOneThread);
    std::vector<Reply> replies = PasswordBurst(server, 40);
    int refused = 0;
    for (const Reply& r : replies) {
        if (r.status == 429) {
            ++refused;
            EXPECT_EQ(r.body["code"], code::kTooManyRequests);
            EXPECT_EQ(r.headers.count("Retry-After"), 1u);
        } else {
            EXPECT_EQ(r.status, 401) << r.raw;
        }
    }
    // One thread hashing and sixteen waiting: the rest are turned away
    // rather than queued without end.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(server.counters().password_checks, static_cast<uint64_t>(40 - refused));
}

TEST(RequestLanes, ADatabaseHeldByAnotherProcessDoesNotStallTheTime) {
    TestServer server;
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(server.db_path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // More writes than the server has database workers: all of them wait.
    std::atomic<int> written{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 12; ++i)
        writers.emplace_back([&, i] {
            auto r = server.Call("POST", "/v1/record",
                                 json{{"data", {{"count", std::to_string(i)}}}}, token);
            if (r.status == 200) ++written;
        });
    std::this_thread::sleep_for(300ms);
    Clock::duration worst{};
    for (int i = 0; i < 5; ++i) {
        auto start = Clock::now();
        EXPECT_EQ(server.Call("GET", "/v1/time").status, 200);
        worst = std::max(worst, Clock::now() - start);
    }
    EXPECT_EQ(written, 0);
    EXPECT_LT(worst, 500ms);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    for (auto& t : writers) t.join();
    EXPECT_EQ(written, 12);
}

}  // namespace
}  // namespace backendtest
