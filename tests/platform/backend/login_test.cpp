// The two logins: by custom id (optionally creating the account) and by user
// name and password.

#include "platform/backend/error_codes.h"
#include "platform/backend/login_throttle.h"
#include "platform/backend/session_tokens.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace backendtest {
namespace {

namespace code = backend::code;

// Drives both login calls of a test server and checks the accounts, sessions and refusals that
// follow. CustomLogin and PasswordLogin only build request bodies; the tests send them and use the
// returned session token on the record call to see whether a session is alive. Time passes only
// when a test advances the server's clock, which makes id prefixes and lock times exact. Two tests
// send logins from several threads at once, where the outcome must not depend on which arrives
// first.
json CustomLogin(const std::string& id, bool create, const std::string& title = kTitle) {
    return json{{"title_id", title}, {"custom_id", id}, {"create", create}};
}

// Always carries the right title, so a test for a wrong title has to write its body out.
json PasswordLogin(const std::string& user, const std::string& password) {
    return json{{"title_id", kTitle}, {"username", user}, {"password", password}};
}

TEST(CustomLogin, CreatesOnceAndFindsTheSameAccountAfterwards) {
    TestServer server;
    const std::string id = "device-0123456789abcdef";
    // Without create, an unknown id is refused and leaves nothing behind: the next login still
    // reports the account as newly created.
    Reply missing = server.Call("POST", "/v1/login/custom", CustomLogin(id, false));
    EXPECT_EQ(missing.status, 401);
    EXPECT_EQ(missing.body["code"], code::kLoginFailed);

    Reply first = server.Call("POST", "/v1/login/custom", CustomLogin(id, true));
    ASSERT_EQ(first.status, 200) << first.raw;
    EXPECT_TRUE(first.body["created"]);
    EXPECT_TRUE(first.body["username"].is_null());
    EXPECT_TRUE(first.body["email"].is_null());
    EXPECT_EQ(first.body["session_token"].get<std::string>().size(), 64u);

    // With create set, an id that already has an account simply logs in to it, and created comes
    // back false.
    Reply again = server.Call("POST", "/v1/login/custom", CustomLogin(id, true));
    Reply noCreate = server.Call("POST", "/v1/login/custom", CustomLogin(id, false));
    EXPECT_FALSE(again.body["created"]);
    EXPECT_EQ(again.body["player_id"], first.body["player_id"]);
    EXPECT_EQ(noCreate.body["player_id"], first.body["player_id"]);
    // Each login opens a session of its own instead of handing out the earlier token again.
    EXPECT_NE(again.body["session_token"], first.body["session_token"]);
    // Both sessions stay usable.
    for (const Reply* r : {&first, &again, &noCreate})
        EXPECT_EQ(server.Call("GET", "/v1/record", "", r->body["session_token"]).status, 200);
}

// Player ids lead with the time the account was made, so new accounts sort
// after older ones; ids made in the same millisecond still differ.
TEST(CustomLogin, NewAccountsGetDistinctIdsInTheOrderTheyWereMade) {
    TestServer server;
    std::vector<std::string> ids;
    // The first two accounts share a millisecond, the third comes 1 ms later and the fourth a day
    // after that.
    for (int64_t step : {0, 0, 1, 1000 * 60 * 60 * 24}) {
        server.clock().Advance(step);
        ids.push_back(
            server.NewPlayer("device-" + std::to_string(ids.size()) + "-0123456789").second);
    }
    char lead[16];
    // Twelve hex digits padded with zeros, the same form as the start of an id. The fixed width
    // matters: only then does comparing the texts give the same order as comparing the times.
    std::snprintf(lead, sizeof lead, "%012llx", static_cast<unsigned long long>(kStartMs));
    for (const std::string& id : ids) {
        EXPECT_EQ(id.size(), 32u) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    }
    EXPECT_EQ(ids[0].substr(0, 12), lead);
    EXPECT_EQ(ids[1].substr(0, 12), lead);
    // Equal prefixes, so the difference must come from the remaining 20 digits.
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_LT(ids[1].substr(0, 12), ids[2].substr(0, 12));
    EXPECT_LT(ids[2], ids[3]);
}

TEST(CustomLogin, FirstLoginsRacingFromOneDeviceMakeOneAccount) {
    TestServer server;
    constexpr int kLogins = 8;
    // Sized before the threads start, and each thread writes only its own element, so no lock is
    // needed.
    std::vector<Reply> replies(kLogins);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kLogins; ++i)
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            replies[static_cast<size_t>(i)] = server.Call(
                "POST", "/v1/login/custom", CustomLogin("device-0123456789abcdef", true));
        });
    // Releases all the waiting threads together; started one by one, the first could be done
    // before the last begins.
    go = true;
    for (auto& t : threads) t.join();
    int created = 0;
    for (const Reply& r : replies) {
        ASSERT_EQ(r.status, 200) << r.raw;
        // Every login must succeed with the same player id. The losers of the race get the
        // winner's account, not an error.
        EXPECT_EQ(r.body["player_id"], replies[0].body["player_id"]);
        created += r.body["created"].get<bool>();
    }
    EXPECT_EQ(created, 1);
}

TEST(CustomLogin, AnAccountKeepsOnlyItsNewestSessions) {
    TestServer server;
    std::vector<std::string> tokens;
    // The bound is inclusive, so this logs in once more than an account may hold sessions. The
    // same device id reaches the same account each time, and the extra login pushes out the oldest
    // token, tokens[0].
    for (size_t i = 0; i <= backend::SessionTokens::kMaxPerAccount; ++i)
        tokens.push_back(server.NewPlayer("device-0123456789abcdef").first);
    EXPECT_EQ(server.Call("GET", "/v1/record", "", tokens[0]).status, 401);
    for (size_t i = 1; i < tokens.size(); ++i)
        EXPECT_EQ(server.Call("GET", "/v1/record", "", tokens[i]).status, 200) << i;
}

TEST(CustomLogin, RefusesBadCustomIdsAndWrongTitles) {
    TestServer server;
    const std::string before = server.Snapshot();
    // Lengths 15 and 129 lie just outside the allowed 16 to 128. The last three have an allowed
    // length in bytes and are refused for a character: a newline, the delete character, and a
    // letter outside ASCII.
    struct Case {
        std::string id;
        int code;
    } cases[] = {
        {"", code::kInvalidCustomId},
        {std::string(15, 'a'), code::kInvalidCustomId},
        {std::string(129, 'a'), code::kInvalidCustomId},
        {"0123456789abcdef\n", code::kInvalidCustomId},
        {"0123456789abcdef\x7f", code::kInvalidCustomId},
        {"0123456789abcd\xc3\xa9", code::kInvalidCustomId},
    };
    for (const Case& c : cases) {
        Reply r = server.Call("POST", "/v1/login/custom", CustomLogin(c.id, true));
        EXPECT_EQ(r.status, 400) << c.id;
        EXPECT_EQ(r.body["code"], c.code) << c.id;
    }
    Reply wrongTitle =
        server.Call("POST", "/v1/login/custom", CustomLogin(std::string(16, 'a'), true, "other"));
    EXPECT_EQ(wrongTitle.status, 400);
    EXPECT_EQ(wrongTitle.body["code"], code::kWrongTitle);
    // Create was true in all these calls, so an unchanged snapshot shows that the refusal comes
    // before any account is made.
    EXPECT_EQ(server.Snapshot(), before);

    // The accepted edges: the shortest and longest length, made of the first and last printable
    // ASCII characters.
    EXPECT_EQ(
        server.Call("POST", "/v1/login/custom", CustomLogin(std::string(16, ' '), true)).status,
        200);
    EXPECT_EQ(
        server.Call("POST", "/v1/login/custom", CustomLogin(std::string(128, '~'), true)).status,
        200);
}

TEST(CustomLogin, ReportsTheRegisteredNameAndEmail) {
    TestServer server;
    server.NewRegisteredPlayer("alice_01");
    // The custom id has to be the one NewRegisteredPlayer used for this name, or create would make
    // a new guest account without name and email.
    Reply r =
        server.Call("POST", "/v1/login/custom", CustomLogin("device-of-alice_01-0123456789", true));
    EXPECT_EQ(r.body["username"], "alice_01");
    EXPECT_EQ(r.body["email"], "alice_01@example.com");
}

TEST(PasswordLogin, UnknownUserAndWrongPasswordGiveTheSameAnswer) {
    TestServer server;
    auto [token, playerId] = server.NewRegisteredPlayer("alice_01");
    Reply wrongPassword =
        server.Call("POST", "/v1/login/password", PasswordLogin("alice_01", "not-her-password"));
    // Sends alice's real password under a name nobody has, so only the name is wrong.
    Reply unknownUser =
        server.Call("POST", "/v1/login/password", PasswordLogin("nobody_99", "secret-alice_01"));
    Reply guestName = server.Call("POST", "/v1/login/password",
                                  PasswordLogin("not a valid name", "secret-alice_01"));
    EXPECT_EQ(wrongPassword.status, 401);
    EXPECT_EQ(wrongPassword.body["code"], code::kLoginFailed);
    // Compares the whole raw answer, not just the code: any difference would tell a caller which
    // user names exist.
    EXPECT_EQ(unknownUser.raw, wrongPassword.raw);
    EXPECT_EQ(guestName.raw, wrongPassword.raw);

    // User names match regardless of case; the answer gives the stored form.
    Reply ok =
        server.Call("POST", "/v1/login/password", PasswordLogin("ALICE_01", "secret-alice_01"));
    ASSERT_EQ(ok.status, 200) << ok.raw;
    EXPECT_EQ(ok.body["player_id"], playerId);
    EXPECT_EQ(ok.body["username"], "alice_01");
    EXPECT_EQ(server.Call("GET", "/v1/record", "", ok.body["session_token"]).status, 200);

    Reply wrongTitle = server.Call(
        "POST", "/v1/login/password",
        json{{"title_id", "other"}, {"username", "alice_01"}, {"password", "secret-alice_01"}});
    EXPECT_EQ(wrongTitle.body["code"], code::kWrongTitle);
}

TEST(PasswordLogin, RepeatedFailuresForOneNameAreSlowedDown) {
    TestServer server;
    server.NewRegisteredPlayer("alice_01");
    // One name exists and the other does not. Both must lock alike, or the lock would give away
    // which names are registered.
    for (const std::string name : {"alice_01", "nobody_99"}) {
        for (int i = 0; i < backend::LoginThrottle::kFreeFailures; ++i)
            EXPECT_EQ(
                server.Call("POST", "/v1/login/password", PasswordLogin(name, "guess-1")).status,
                401);
        // Now even the right password waits: the name is locked for a while.
        Reply locked =
            server.Call("POST", "/v1/login/password", PasswordLogin(name, "secret-alice_01"));
        EXPECT_EQ(locked.status, 429) << name;
        EXPECT_EQ(locked.body["code"], code::kTooManyRequests);
        EXPECT_EQ(locked.headers["Retry-After"], "1") << name;
    }
    // Other names are not affected.
    server.NewRegisteredPlayer("bobby_02");
    EXPECT_EQ(
        server.Call("POST", "/v1/login/password", PasswordLogin("bobby_02", "secret-bobby_02"))
            .status,
        200);

    // Moves the clock just to the end of the first lock, where the right password is accepted
    // again.
    server.clock().Advance(backend::LoginThrottle::kFirstLockMs);
    EXPECT_EQ(
        server.Call("POST", "/v1/login/password", PasswordLogin("alice_01", "secret-alice_01"))
            .status,
        200);
    // A success starts the count over.
    EXPECT_EQ(
        server.Call("POST", "/v1/login/password", PasswordLogin("alice_01", "guess-2")).status,
        401);
    // Had the success not cleared the count, the failure before this would have locked the name
    // again and this login would get 429.
    EXPECT_EQ(
        server.Call("POST", "/v1/login/password", PasswordLogin("alice_01", "secret-alice_01"))
            .status,
        200);
}

TEST(PasswordLogin, EachFurtherFailureDoublesTheLock) {
    TestServer server;
    for (int i = 0; i < backend::LoginThrottle::kFreeFailures; ++i)
        server.Call("POST", "/v1/login/password", PasswordLogin("nobody_99", "guess"));
    // Once the first lock is over the next guess is checked again, but the earlier failures still
    // count.
    server.clock().Advance(backend::LoginThrottle::kFirstLockMs);
    EXPECT_EQ(server.Call("POST", "/v1/login/password", PasswordLogin("nobody_99", "guess")).status,
              401);
    // That sixth failure locks the name for 2 s; a refusal does not count.
    Reply locked = server.Call("POST", "/v1/login/password", PasswordLogin("nobody_99", "guess"));
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.headers["Retry-After"], "2");
    // Halfway through the 2 s lock one second is left. After the second step the guess is checked
    // again and gets 401; had the refused attempts counted as failures, the lock would have grown
    // and the answer would still be 429.
    server.clock().Advance(backend::LoginThrottle::kFirstLockMs);
    locked = server.Call("POST", "/v1/login/password", PasswordLogin("nobody_99", "guess"));
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.headers["Retry-After"], "1");
    server.clock().Advance(backend::LoginThrottle::kFirstLockMs);
    EXPECT_EQ(server.Call("POST", "/v1/login/password", PasswordLogin("nobody_99", "guess")).status,
              401);
}

TEST(PasswordLogin, ParallelGuessesCheckNoMorePasswordsThanTheFreeFailures) {
    // Hashes slow enough that all the guesses are in flight together.
    TestServer server([](backend::ServerSettings& s) {
        s.password_hash = {2, 16u << 20};
        s.password_hash_threads = 4;
    });
    server.NewRegisteredPlayer("alice_01");
    // Read after the registration, so that only checks made by the guesses below enter the
    // difference.
    const uint64_t before = server.counters().password_checks;
    constexpr int kGuesses = 64;
    std::vector<Reply> replies(kGuesses);
    std::vector<std::thread> threads;
    for (int i = 0; i < kGuesses; ++i)
        threads.emplace_back([&, i] {
            replies[static_cast<size_t>(i)] =
                server.Call("POST", "/v1/login/password",
                            PasswordLogin("alice_01", "guess-" + std::to_string(i)));
        });
    for (auto& t : threads) t.join();

    int failed = 0, locked = 0;
    for (const Reply& r : replies) {
        if (r.status == 401) ++failed;
        // A refusal counts only if it also says when to try again.
        if (r.status == 429 && r.headers.count("Retry-After")) ++locked;
    }
    // Counts the checks themselves, not only the answers. A throttle that noted a failure only
    // after its hash was done would let many guesses through while the first were still being
    // computed.
    EXPECT_EQ(server.counters().password_checks - before,
              static_cast<uint64_t>(backend::LoginThrottle::kFreeFailures));
    EXPECT_EQ(failed, backend::LoginThrottle::kFreeFailures);
    // Every guess ends as one or the other: with five free failures, 5 are refused as wrong and
    // the other 59 as locked.
    EXPECT_EQ(locked, kGuesses - failed);
}

}  // namespace
}  // namespace backendtest
