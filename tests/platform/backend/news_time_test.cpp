// Title news (written by the operator straight into the database) and the
// server time.

#include "platform/backend/database.h"
#include "platform/backend/news_store.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

// Both tests talk to a fresh TestServer over HTTP, so no rows or clock settings carry over. The
// news test adds rows through a second database handle on the server's own file and then expects
// the route to list them. The time test moves the server's clock by hand and compares the whole
// JSON answer.
TEST(News, ListsNewestFirstWithUtcTimestamps) {
    TestServer server;
    EXPECT_EQ(server.Call("GET", "/v1/news").body, json({{"news", json::array()}}));
    {
        // The inner scope closes this handle before the next request.
        backend::Database db(server.db_path(), backend::Durability::Full);
        db.Write([](backend::Connection& c) {
            backend::news::Add(c, "old", R"({"d_en":{"title":"Old"}})", kStartMs);
            backend::news::Add(c, "newest", "{}", kStartMs + 2000);
            backend::news::Add(c, "middle", "{}", kStartMs + 1000);
            backend::news::Add(c, "newest too", "{}", kStartMs + 2000);
        });
    }
    Reply r = server.Call("GET", "/v1/news");
    ASSERT_EQ(r.status, 200);
    std::vector<std::string> titles;
    for (auto& item : r.body["news"]) titles.push_back(item["title"]);
    // Equal times: the later one added comes first.
    EXPECT_EQ(titles, (std::vector<std::string>{"newest too", "newest", "middle", "old"}));
    // Index 3 is the entry with the smallest time, kStartMs. Its body comes back as the stored
    // text, not as parsed JSON.
    const json& old = r.body["news"][3];
    EXPECT_EQ(old["timestamp"], "2026-01-01T00:00:00.000Z");
    EXPECT_EQ(old["body"], R"({"d_en":{"title":"Old"}})");
    EXPECT_TRUE(old["news_id"].is_string());

    EXPECT_EQ(server.Call("GET", "/v1/news?max=2").body["news"].size(), 2u);
    // Values outside the range are refused, not clamped.
    EXPECT_EQ(server.Call("GET", "/v1/news?max=0").status, 400);
    EXPECT_EQ(server.Call("GET", "/v1/news?max=101").status, 400);
}

TEST(ServerTime, ReportsTheClockInIsoAndMilliseconds) {
    TestServer server;
    // 3723004 is 3600000 + 2 * 60000 + 3 * 1000 + 4.
    server.clock().Set(kStartMs + 86400000 + 3723004);  // one day, 1:02:03.004 later
    Reply r = server.Call("GET", "/v1/time");
    EXPECT_EQ(r.body, json({{"time", "2026-01-02T01:02:03.004Z"},
                            {"unix_ms", kStartMs + 86400000 + 3723004}}));
}

}  // namespace
}  // namespace backendtest
