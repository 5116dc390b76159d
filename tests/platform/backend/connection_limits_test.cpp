// Clients that hold connections without finishing requests: silent, idle
// after an answer, dripping a header or a body. None of them may keep the
// server from answering others, each is dropped at its deadline, and one
// address cannot take every connection.

#include "tests/platform/backend/raw_http.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace backendtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kTimeRequest[] = "GET /v1/time HTTP/1.1\r\nHost: x\r\n\r\n";

struct SlowClients {
    std::vector<std::unique_ptr<RawConnection>> silent, idle, header, body;

    // `each` of every kind: silent after connecting, idle after one answer,
    // part of a header, a whole header and part of its body.
    SlowClients(int port, int each) {
        for (int i = 0; i < each; ++i) {
            silent.push_back(std::make_unique<RawConnection>(port));
            auto& keep = idle.emplace_back(std::make_unique<RawConnection>(port));
            keep->Send(kTimeRequest);
            EXPECT_TRUE(keep->ReadAnswer()) << "idle client " << i;
            header.push_back(std::make_unique<RawConnection>(port));
            header.back()->Send("GET /v1/time HTTP/1.1\r\nX-Slow: ");
            body.push_back(std::make_unique<RawConnection>(port));
            body.back()->Send(
                "POST /v1/login/custom HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n{");
        }
    }

    // The dripping ones send one more byte each.
    void Drip() {
        for (auto& c : header) c->Send("a");
        for (auto& c : body) c->Send(" ");
    }
};

TEST(SlowClients, SixtyFourSlowOrIdleClientsDoNotKeepOthersWaiting) {
    TestServer server;
    SlowClients slow(server.port(), 16);
    auto deadline = Clock::now() + 2s;
    while (server.counters().open_connections < 64 && Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(server.counters().open_connections, 64u);
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");

    Clock::duration worst{};
    for (int round = 0; round < 10; ++round) {
        slow.Drip();
        auto start = Clock::now();
        EXPECT_EQ(server.Call("GET", "/v1/time").status, 200);
        EXPECT_EQ(server.Call("POST", "/v1/record", json{{"data", {{"count", "1"}}}}, token).status,
                  200);
        worst = std::max(worst, Clock::now() - start);
    }
    // Generous for a loaded machine; a server with its threads taken by the
    // slow clients does not answer for seconds.
    EXPECT_LT(worst, 1000ms);
    EXPECT_GE(server.counters().open_connections, 64u);
}

// Answers far larger than the socket takes at once, to a client that reads
// only later: the rest of each follows as it reads, whole and in order, and
// the connection goes on to the request sent behind them.
TEST(SlowClients, AReaderThatWaitsGetsLargeAnswersWholeAndThenTheNext) {
    TestServer server;
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    const std::string save(500 * 1024, 's');
    ASSERT_EQ(server.Call("POST", "/v1/record", json{{"data", {{"save", save}}}}, token).status,
              200);
    constexpr int kAnswers = 8;  // 4 MB: more than the sockets between us hold
    RawConnection conn(server.port(), "127.0.0.1", 8 * 1024);
    std::string requests;
    for (int i = 0; i < kAnswers; ++i)
        requests +=
            "GET /v1/record HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token + "\r\n\r\n";
    conn.Send(requests + kTimeRequest);
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < kAnswers; ++i) {
        auto record = conn.ReadAnswer();
        ASSERT_TRUE(record) << i;
        EXPECT_EQ(record->status, 200) << i;
        EXPECT_EQ(json::parse(record->body)["data"]["save"], save) << i;
    }
    auto time = conn.ReadAnswer();
    ASSERT_TRUE(time);
    EXPECT_TRUE(json::parse(time->body).contains("unix_ms")) << time->body;
}

TEST(SlowClients, EachIsDroppedAtItsDeadlineAndNotBefore) {
    TestServer server([](backend::ServerSettings& s) {
        s.request_timeout_ms = 600;
        s.keep_alive_timeout_ms = 300;
    });
    // Within the limits: a keep-alive connection used again after a pause,
    // and a request whose bytes take a while but less than the limit.
    RawConnection reused(server.port());
    reused.Send(kTimeRequest);
    ASSERT_TRUE(reused.ReadAnswer());
    std::this_thread::sleep_for(150ms);
    reused.Send(kTimeRequest);
    EXPECT_TRUE(reused.ReadAnswer());
    RawConnection unhurried(server.port());
    for (char c : std::string_view(kTimeRequest)) {
        unhurried.Send(std::string(1, c));
        std::this_thread::sleep_for(8ms);
    }
    EXPECT_TRUE(unhurried.ReadAnswer());

    auto start = Clock::now();
    SlowClients slow(server.port(), 2);
    std::vector<std::pair<RawConnection*, int64_t>> limits;
    for (auto& c : slow.silent) limits.emplace_back(c.get(), 300);
    for (auto& c : slow.idle) limits.emplace_back(c.get(), 300);
    // These keep sending, slowly: the deadline counts from the first byte.
    for (auto& c : slow.header) limits.emplace_back(c.get(), 600);
    for (auto& c : slow.body) limits.emplace_back(c.get(), 600);
    std::vector<int64_t> closedAfter(limits.size(), -1);
    while (Clock::now() - start < 3s) {
        slow.Drip();
        for (size_t i = 0; i < limits.size(); ++i)
            if (closedAfter[i] < 0 && limits[i].first->ClosedWithin(0ms))
                closedAfter[i] =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                        .count();
        std::this_thread::sleep_for(20ms);
    }
    for (size_t i = 0; i < limits.size(); ++i) {
        EXPECT_GE(closedAfter[i], limits[i].second - 50) << "client " << i;
        EXPECT_LE(closedAfter[i], limits[i].second + 1500) << "client " << i;
    }
}

TEST(ConnectionCaps, OneAddressCannotTakeEveryConnection) {
    TestServer server([](backend::ServerSettings& s) {
        s.max_connections_per_address = 3;
        s.max_connections = 5;
    });
    auto answered = [&](RawConnection& c) {
        return c.Send(kTimeRequest) && c.ReadAnswer(2s).has_value();
    };
    std::vector<std::unique_ptr<RawConnection>> first;
    for (int i = 0; i < 3; ++i) {
        first.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.1"));
        ASSERT_TRUE(answered(*first.back())) << i;
    }
    RawConnection overFirst(server.port(), "127.0.0.1");
    EXPECT_FALSE(answered(overFirst));
    // Another address still gets in, up to the cap on all connections.
    RawConnection second1(server.port(), "127.0.0.2");
    RawConnection second2(server.port(), "127.0.0.2");
    EXPECT_TRUE(answered(second1));
    EXPECT_TRUE(answered(second2));
    RawConnection third(server.port(), "127.0.0.3");
    EXPECT_FALSE(answered(third));
    EXPECT_EQ(server.counters().refused_connections, 2u);
    EXPECT_EQ(server.counters().open_connections, 5u);

    // A closed connection frees its place.
    first.pop_back();
    auto deadline = Clock::now() + 2s;
    while (server.counters().open_connections > 4 && Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    RawConnection again(server.port(), "127.0.0.1");
    EXPECT_TRUE(answered(again));
}

}  // namespace
}  // namespace backendtest
