// The caller's own one-way friend list.

#include "platform/backend/error_codes.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

namespace code = backend::code;

// Runs the friend calls of the HTTP API against a test server: adding by user name, listing, and
// removing by player id. Each test registers its players first, since both the caller and the
// friend need a user name, then acts with the caller's session token. Refused calls are checked
// twice, by their status and code and by a server snapshot that must stay the same.
TEST(Friends, AddsByUserNameListsInOrderAndRemovesByPlayerId) {
    TestServer server;
    auto [me, myId] = server.NewRegisteredPlayer("alice_01");
    auto [bob, bobId] = server.NewRegisteredPlayer("bobby_02");
    auto [carol, carolId] = server.NewRegisteredPlayer("carol_03");
    server.Call("POST", "/v1/account/display-name", json{{"display_name", "Carol"}}, carol);

    EXPECT_EQ(server.Call("GET", "/v1/friends", "", me).body, json({{"friends", json::array()}}));
    Reply added = server.Call("POST", "/v1/friends", json{{"username", "CAROL_03"}}, me);
    ASSERT_EQ(added.status, 200) << added.raw;
    EXPECT_EQ(added.body["friend"],
              json({{"player_id", carolId}, {"username", "carol_03"}, {"display_name", "Carol"}}));
    // Puts Bob's add later than Carol's. The list is expected in the order of adding; sorted by
    // user name, bobby_02 would come before carol_03.
    server.clock().Advance(1);
    ASSERT_EQ(server.Call("POST", "/v1/friends", json{{"username", "bobby_02"}}, me).status, 200);

    json list = server.Call("GET", "/v1/friends", "", me).body["friends"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["player_id"], carolId);
    EXPECT_EQ(list[1],
              json({{"player_id", bobId}, {"username", "bobby_02"}, {"display_name", nullptr}}));
    // One-way: Carol's list is untouched.
    EXPECT_TRUE(server.Call("GET", "/v1/friends", "", carol).body["friends"].empty());

    EXPECT_EQ(server.Call("DELETE", "/v1/friends/" + carolId, "", me).status, 200);
    // Removing the same friend twice is an error the second time, not a silent success.
    Reply again = server.Call("DELETE", "/v1/friends/" + carolId, "", me);
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(again.body["code"], code::kNotAFriend);
    list = server.Call("GET", "/v1/friends", "", me).body["friends"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["player_id"], bobId);
}

TEST(Friends, RefusesEachBadAddWithItsStatusAndChangesNothing) {
    TestServer server;
    auto [me, myId] = server.NewRegisteredPlayer("alice_01");
    server.NewRegisteredPlayer("bobby_02");
    // A guest has only a custom id and no user name, which is what the 403 case needs.
    auto [guest, guestId] = server.NewPlayer("guest-device-0123456789");
    ASSERT_EQ(server.Call("POST", "/v1/friends", json{{"username", "bobby_02"}}, me).status, 200);
    // Taken after the one valid add, so that any row a refused call left behind would show as a
    // difference.
    const std::string before = server.Snapshot();

    struct Case {
        const char* what;
        std::string token;
        json body;
        int status;
        int code;
    } cases[] = {
        {"unknown user", me, json{{"username", "nobody_99"}}, 404, code::kUnknownUser},
        {"hostile name", me, json{{"username", "x' OR '1'='1"}}, 404, code::kUnknownUser},
        {"self", me, json{{"username", "ALICE_01"}}, 400, code::kFriendIsSelf},
        {"already a friend", me, json{{"username", "bobby_02"}}, 409, code::kAlreadyFriend},
        {"caller has no user name", guest, json{{"username", "bobby_02"}}, 403, code::kNoUsername},
        {"missing username", me, json::object(), 400, code::kInvalidRequest},
    };
    for (const Case& c : cases) {
        Reply r = server.Call("POST", "/v1/friends", c.body, c.token);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.body["code"], c.code) << c.what;
    }
    // An id that belongs to no player is answered with 404 as well, and the snapshot below covers
    // this call too.
    EXPECT_EQ(server.Call("DELETE", "/v1/friends/not-a-player", "", me).status, 404);
    EXPECT_EQ(server.Snapshot(), before);
}

TEST(Friends, ListHoldsAtMostOneHundred) {
    TestServer server;
    auto [me, myId] = server.NewRegisteredPlayer("owner_00");
    // Adds 1 to 100 must succeed; only number 101 is refused, and the final size of 100 shows that
    // it was not stored.
    for (int i = 1; i <= 101; ++i) {
        std::string name = "friend_" + std::to_string(i);
        server.NewRegisteredPlayer(name);
        Reply r = server.Call("POST", "/v1/friends", json{{"username", name}}, me);
        if (i <= 100) {
            ASSERT_EQ(r.status, 200) << i;
        } else {
            EXPECT_EQ(r.status, 409);
            EXPECT_EQ(r.body["code"], code::kFriendListFull);
        }
    }
    EXPECT_EQ(server.Call("GET", "/v1/friends", "", me).body["friends"].size(), 100u);
}

}  // namespace
}  // namespace backendtest
