// Who may call what: every player route needs a live token, and the account
// acted on is always the token's, whatever the request names.

#include "platform/backend/error_codes.h"
#include "platform/backend/session_tokens.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace backendtest {
namespace {

// One request that needs a player's token. A null body means the request is sent without one.
struct PlayerRoute {
    const char* method;
    const char* path;
    json body;
};

// Both the token test and the account test walk this list, so a player route is covered by them
// only once it is added here.
std::vector<PlayerRoute> PlayerRoutes() {
    return {
        {"POST",
         "/v1/account/register",
         {{"email", "x@example.com"}, {"username", "intruder"}, {"password", "secret1"}}},
        {"POST", "/v1/account/display-name", {{"display_name", "Intruder"}}},
        {"POST", "/v1/relay-ticket", json::object()},
        {"GET", "/v1/record", nullptr},
        {"POST", "/v1/record", {{"data", {{"save", "x"}}}}},
        {"POST", "/v1/statistics", {{"statistics", {{{"name", "Kill"}, {"value", 1}}}}}},
        {"GET", "/v1/leaderboards/Kill/me", nullptr},
        {"GET", "/v1/friends", nullptr},
        {"POST", "/v1/friends", {{"username", "someone"}}},
        {"DELETE", "/v1/friends/0123456789abcdef0123456789abcdef", nullptr},
    };
}

// dump() would turn a null value into the text "null", so that case is mapped to an empty body.
std::string BodyText(const json& body) {
    return body.is_null() ? "" : body.dump();
}

TEST(Authorization, PlayerRoutesRefuseMissingWrongAndExpiredTokens) {
    TestServer server;
    auto [token, playerId] = server.NewPlayer("device-0123456789abcdef");
    // Taken before any request, so the final comparison covers the accepted GET as well: reading a
    // record must not change stored data.
    const std::string before = server.Snapshot();

    // Expires exactly 24 hours after issue.
    server.clock().Advance(backend::SessionTokens::kLifetimeMs - 1);
    // One millisecond before the end the token still works. This use does not extend it, as the
    // next millisecond makes it expire.
    EXPECT_EQ(server.Call("GET", "/v1/record", "", token).status, 200);
    server.clock().Advance(1);

    const std::string wrong(64, 'a');
    for (const PlayerRoute& route : PlayerRoutes()) {
        // Four ways to fail on each of the ten routes: no token, one never issued, the expired one
        // and a very short one. All 40 calls must give the same status and code, so the reply does
        // not tell which kind was presented.
        for (const std::string& presented : {std::string(), wrong, token, std::string("x")}) {
            Reply r = server.Call(route.method, route.path, BodyText(route.body), presented);
            EXPECT_EQ(r.status, 401) << route.method << " " << route.path;
            EXPECT_EQ(r.body["code"], backend::code::kUnauthorized);
        }
    }
    // An equal snapshot shows that the refused calls were turned away before they wrote anything.
    EXPECT_EQ(server.Snapshot(), before);
}

// Rows of `snapshot` that mention `playerId`.
std::string RowsOf(const std::string& snapshot, const std::string& playerId) {
    // Matches the id anywhere in a line, so rows owned by others that refer to this player are
    // included. It relies on the snapshot having one row per line.
    std::istringstream in(snapshot);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find(playerId) != std::string::npos) out += line + "\n";
    return out;
}

// A sends requests that name B, and B's rows must stay exactly as they were. C exists so that B
// has a friendship that A could try to remove.
TEST(Authorization, TheAccountActedOnIsAlwaysTheTokens) {
    TestServer server;
    auto [tokenA, idA] = server.NewRegisteredPlayer("alice_01");
    auto [tokenB, idB] = server.NewRegisteredPlayer("bobby_02");
    auto [tokenC, idC] = server.NewRegisteredPlayer("carol_03");
    // B gets a friend and a saved record first; with nothing stored, unchanged rows would prove
    // little.
    ASSERT_EQ(server.Call("POST", "/v1/friends", json{{"username", "carol_03"}}, tokenB).status,
              200);
    ASSERT_EQ(
        server.Call("POST", "/v1/record", json{{"data", {{"save", "B-save"}}}}, tokenB).status,
        200);
    // Taken after B's own calls, so any later difference comes from A's requests.
    const std::string bBefore = RowsOf(server.Snapshot(), idB);

    // A names B in every way a request could: body fields and query.
    const std::string q = "?player_id=" + idB;
    for (const PlayerRoute& route : PlayerRoutes()) {
        // Routes without a body get an object too, so that B's id can be placed in the body of
        // every request, even a GET.
        json body = route.body.is_null() ? json::object() : route.body;
        body["player_id"] = idB;
        body["username_of_target"] = "bobby_02";
        // The reply is ignored on purpose: a route may accept or refuse the request, as long as
        // B's rows do not change.
        server.Call(route.method, std::string(route.path) + q, body.dump(), tokenA);
    }
    // A is not the one who befriended C. If the query decided the account, this would delete B's
    // friendship.
    server.Call("DELETE", "/v1/friends/" + idC + q, "", tokenA);
    server.Call("POST", "/v1/account/display-name" + q,
                json{{"display_name", "Hijacked"}, {"player_id", idB}}, tokenA);

    EXPECT_EQ(RowsOf(server.Snapshot(), idB), bBefore);
    Reply record = server.Call("GET", "/v1/record" + q, "", tokenA);
    // The save "x" was posted by the loop with B's id in both body and query, and it ended up in
    // A's record. The write was therefore applied to the token's account and not merely dropped.
    EXPECT_EQ(record.body["data"], json({{"save", "x"}}));  // A's own record
    Reply friendsOfB = server.Call("GET", "/v1/friends", "", tokenB);
    ASSERT_EQ(friendsOfB.body["friends"].size(), 1u);
    EXPECT_EQ(friendsOfB.body["friends"][0]["player_id"], idC);
}

TEST(Authorization, PublicRowsCarryOnlyIdAndNames) {
    TestServer server;
    // A distinctive value, so that a text search through the replies cannot match it by chance.
    const std::string customId = "secret-device-id-0123456789";
    auto [tokenA, idA] = server.NewPlayer(customId);
    ASSERT_EQ(server
                  .Call("POST", "/v1/account/register",
                        json{{"email", "alice@example.com"},
                             {"username", "alice_01"},
                             {"password", "secret1"}},
                        tokenA)
                  .status,
              200);
    // Alice now has a device id, an email address and a save, all of which must stay out of the
    // rows others see; her display name may appear.
    server.Call("POST", "/v1/account/display-name", json{{"display_name", "Alice"}}, tokenA);
    server.Call("POST", "/v1/record", json{{"data", {{"save", "PRIVATE-SAVE"}}}}, tokenA);
    // This puts Alice on the Rank board. Bobby posts no value, which is why one row is expected.
    server.Call("POST", "/v1/statistics", json{{"statistics", {{{"name", "Rank"}, {"value", 10}}}}},
                tokenA);
    auto [tokenB, idB] = server.NewRegisteredPlayer("bobby_02");
    ASSERT_EQ(server.Call("POST", "/v1/friends", json{{"username", "alice_01"}}, tokenB).status,
              200);

    // Read without a token, while the friends list needs Bobby's.
    Reply board = server.Call("GET", "/v1/leaderboards/Rank");
    Reply friends = server.Call("GET", "/v1/friends", "", tokenB);
    ASSERT_EQ(board.body["rows"].size(), 1u);
    ASSERT_EQ(friends.body["friends"].size(), 1u);
    // The complete key sets are compared, so a field added to either row fails the test until it
    // is listed here.
    std::set<std::string> boardKeys, friendKeys;
    for (auto& [k, v] : board.body["rows"][0].items()) boardKeys.insert(k);
    for (auto& [k, v] : friends.body["friends"][0].items()) friendKeys.insert(k);
    EXPECT_EQ(boardKeys, (std::set<std::string>{"position", "player_id", "display_name", "value"}));
    EXPECT_EQ(friendKeys, (std::set<std::string>{"player_id", "username", "display_name"}));
    // The raw text is searched as well, because private data could also sit in the value of a
    // permitted key or outside the rows.
    for (const Reply* r : {&board, &friends}) {
        EXPECT_EQ(r->raw.find(customId), std::string::npos);
        EXPECT_EQ(r->raw.find("alice@example.com"), std::string::npos);
        EXPECT_EQ(r->raw.find("PRIVATE-SAVE"), std::string::npos);
    }
}

}  // namespace
}  // namespace backendtest
