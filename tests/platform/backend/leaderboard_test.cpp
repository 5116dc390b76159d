// Statistics and the leaderboards: last value wins, order and ties, paging,
// the caller's own row, and 32-bit reading.

#include "platform/backend/error_codes.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

namespace code = backend::code;

// Posts statistics for a few players and reads them back through the leaderboard calls. Stats
// builds the body of a post from name and value pairs, with values left as raw JSON so that tests
// can send wrong types; BoardIds reduces a Rank page to its player ids, in order. The ordering
// test moves the server's clock between posts, because the time a value was reached breaks ties.
// Refusals are checked by status, code and, for posts, an unchanged snapshot.
json Stats(std::vector<std::pair<std::string, json>> items) {
    json list = json::array();
    for (auto& [n, v] : items) list.push_back(json{{"name", n}, {"value", v}});
    return json{{"statistics", list}};
}

// The query is appended as it stands, so it must bring its own question mark. No session token is
// passed: the list can be read without a login.
std::vector<std::string> BoardIds(TestServer& server, const std::string& query = "") {
    std::vector<std::string> ids;
    Reply r = server.Call("GET", "/v1/leaderboards/Rank" + query);
    for (auto& row : r.body["rows"]) ids.push_back(row["player_id"]);
    return ids;
}

TEST(Leaderboard, OrdersByValueThenWhoReachedItFirstThenPlayerId) {
    TestServer server;
    std::vector<std::pair<std::string, std::string>> p;  // {token, id}
    for (int i = 0; i < 4; ++i)
        p.push_back(server.NewPlayer("device-" + std::to_string(i) + "-0123456789abc"));
    // A failed ASSERT inside this lambda leaves only the lambda; the test itself goes on.
    auto post = [&](int who, json value) {
        ASSERT_EQ(
            server.Call("POST", "/v1/statistics", Stats({{"Rank", value}}), p[who].first).status,
            200);
    };
    post(0, 100);
    server.clock().Advance(1000);
    post(1, 100);
    post(2, 100);  // same moment as player 1: the lower player id goes first
    post(3, 50);
    server.clock().Advance(1000);
    post(1, 100);  // posting the same value again keeps the earlier time
    post(0, 40);   // last value wins, even when lower
    server.clock().Advance(1000);
    post(0, 100);  // back to 100, but now it is the latest to reach it

    // The test does not assume which of the two got the lower id. The final order is players 1 and
    // 2 with 100 since 1000 ms, player 0 with 100 since 3000 ms, then player 3 with 50.
    auto [first, second] = std::minmax(p[1].second, p[2].second);
    std::vector<std::string> expected = {first, second, p[0].second, p[3].second};
    EXPECT_EQ(BoardIds(server), expected);

    // Positions count from 0 and agree between the list, its pages and /me.
    Reply all = server.Call("GET", "/v1/leaderboards/Rank");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(all.body["rows"][i]["position"], i);
        // Always finds an entry, since the expected ids are all taken from p.
        auto owner =
            std::find_if(p.begin(), p.end(), [&](auto& e) { return e.second == expected[i]; });
        Reply me = server.Call("GET", "/v1/leaderboards/Rank/me", "", owner->first);
        ASSERT_EQ(me.body["rows"].size(), 1u);
        EXPECT_EQ(me.body["rows"][0], all.body["rows"][i]);
    }
    // Skips one row and takes two, so of the four rows the second and third remain.
    EXPECT_EQ(BoardIds(server, "?start=1&max=2"), (std::vector<std::string>{second, p[0].second}));
    // A row keeps its position on the whole board, not its place on the page.
    EXPECT_EQ(server.Call("GET", "/v1/leaderboards/Rank?start=2&max=5").body["rows"][0]["position"],
              2);
    // A start past the end gives an empty page, not an error.
    EXPECT_TRUE(BoardIds(server, "?start=10").empty());
    // Another board is separate.
    EXPECT_TRUE(server.Call("GET", "/v1/leaderboards/Team").body["rows"].empty());
    EXPECT_TRUE(
        server.Call("GET", "/v1/leaderboards/Team/me", "", p[0].first).body["rows"].empty());
}

TEST(Statistics, PostsSeveralAtOnceAndReadsThemClampedTo32Bits) {
    TestServer server;
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    server.Call("POST", "/v1/account/display-name", json{{"display_name", "Ace"}}, token);
    // Values beyond 32 bits are accepted here and cut to the nearest limit when read. Of the two
    // entries for Time in one post the later one, 121, wins, and a zero still makes a row.
    ASSERT_EQ(server
                  .Call("POST", "/v1/statistics",
                        Stats({{"Rank", 5000000000LL},
                               {"Kill", -5000000000LL},
                               {"Time", 120},
                               {"Time", 121},
                               {"Zombie", 0}}),
                        token)
                  .status,
              200);
    auto value = [&](const std::string& board) {
        return server.Call("GET", "/v1/leaderboards/" + board + "/me", "", token)
            .body["rows"][0]["value"];
    };
    EXPECT_EQ(value("Rank"), 2147483647);
    EXPECT_EQ(value("Kill"), -2147483648LL);
    EXPECT_EQ(value("Time"), 121);
    EXPECT_EQ(value("Zombie"), 0);
    EXPECT_EQ(server.Call("GET", "/v1/leaderboards/Rank").body["rows"][0]["display_name"], "Ace");
}

TEST(Statistics, RefusesUnknownNamesAndNonIntegersWithoutChangingAnything) {
    TestServer server;
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    ASSERT_EQ(server.Call("POST", "/v1/statistics", Stats({{"Kill", 1}}), token).status, 200);
    const std::string before = server.Snapshot();
    // The first two bodies pair a valid Kill of 2 with a bad entry: the post must fail as a whole,
    // or Kill would move from 1 to 2 and the snapshot would differ. 9223372036854775808 is one
    // more than a signed 64-bit integer holds.
    for (const json& bad :
         {Stats({{"Kill", 2}, {"kill", 3}}), Stats({{"Kill", 2}, {"Gold", 3}}),
          Stats({{"Kill", 2.5}}), Stats({{"Kill", "2"}}), Stats({{"Kill", true}}),
          Stats({{"Kill", 9223372036854775808ULL}}),
          Stats({{"Rank'; DELETE FROM statistics;--", 1}}),
          json{{"statistics", {{{"name", "Kill"}}}}}, json{{"statistics", {5}}}}) {
        Reply r = server.Call("POST", "/v1/statistics", bad, token);
        EXPECT_EQ(r.status, 400) << bad.dump();
        EXPECT_EQ(r.body["code"], code::kInvalidStatistic) << bad.dump();
    }
    EXPECT_EQ(server.Call("POST", "/v1/statistics", json{{"statistics", "Kill"}}, token).status,
              400);
    EXPECT_EQ(server.Snapshot(), before);
}

TEST(Leaderboard, RefusesUnknownBoardsAndBadPaging) {
    TestServer server;
    // Board names are case-sensitive, so rank is as unknown as Gold.
    for (const char* path : {"/v1/leaderboards/Gold", "/v1/leaderboards/rank",
                             "/v1/leaderboards/Rank'%20OR%201=1--"}) {
        Reply r = server.Call("GET", path);
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.body["code"], code::kUnknownLeaderboard) << path;
    }
    // Just outside the allowed range of 1 to 100 for max, below zero for start, and text that is
    // not wholly a number. The call after the loop shows that 100 itself is allowed.
    for (const char* query :
         {"?max=0", "?max=101", "?start=-1", "?start=x", "?max=10abc", "?max="}) {
        Reply r = server.Call("GET", std::string("/v1/leaderboards/Rank") + query);
        EXPECT_EQ(r.status, 400) << query;
        EXPECT_EQ(r.body["code"], code::kInvalidRequest) << query;
    }
    EXPECT_EQ(server.Call("GET", "/v1/leaderboards/Rank?max=100").status, 200);
}

}  // namespace
}  // namespace backendtest
