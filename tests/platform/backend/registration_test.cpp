// Registering a user name, e-mail and password on the caller's account, and
// the display name.

#include "platform/backend/error_codes.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

namespace backendtest {
namespace {

namespace code = backend::code;

// Builds a request body without checking anything, so that bad values reach the server. The first
// test sends a table of refused registrations and then one that sits on the limits, the second
// searches the stored data for plain secrets, and the third does for display names what the first
// does for registrations. Refusals are checked by status and code, and by comparing a Snapshot
// from before with one from after.
json Registration(const std::string& email, const std::string& user, const std::string& pw) {
    return json{{"email", email}, {"username", user}, {"password", pw}};
}

TEST(Registration, AnswersEachRefusalWithItsCodeAndChangesNothing) {
    TestServer server;
    server.NewRegisteredPlayer("taken_01");  // e-mail taken_01@example.com
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    auto [doneToken, doneId] = server.NewRegisteredPlayer("done_001");

    // A row spoils one thing and keeps the other fields acceptable, so the code shows which check
    // refused it. The token is part of the row because "already registered" needs an account that
    // has a name. A missing password is a malformed request, not an invalid password.
    struct Case {
        const char* what;
        std::string token;
        json body;
        int status;
        int code;
    } cases[] = {
        {"no @", token, Registration("example.com", "alice_01", "secret1"), 400,
         code::kInvalidEmail},
        {"two @", token, Registration("a@b@c", "alice_01", "secret1"), 400, code::kInvalidEmail},
        {"short e-mail", token, Registration("@b", "alice_01", "secret1"), 400,
         code::kInvalidEmail},
        {"long e-mail", token, Registration(std::string(250, 'a') + "@b.cd", "alice_01", "secret1"),
         400, code::kInvalidEmail},
        {"e-mail with newline", token, Registration("a@b.c\n", "alice_01", "secret1"), 400,
         code::kInvalidEmail},
        {"short name", token, Registration("a@b.c", "alice", "secret1"), 400,
         code::kInvalidUsername},
        {"long name", token, Registration("a@b.c", std::string(21, 'a'), "secret1"), 400,
         code::kInvalidUsername},
        {"name with quote", token, Registration("a@b.c", "alice'--", "secret1"), 400,
         code::kInvalidUsername},
        {"name with space", token, Registration("a@b.c", "alice 01", "secret1"), 400,
         code::kInvalidUsername},
        {"short password", token, Registration("a@b.c", "alice_01", "12345"), 400,
         code::kInvalidPassword},
        {"long password", token, Registration("a@b.c", "alice_01", std::string(101, 'p')), 400,
         code::kInvalidPassword},
        {"e-mail in use", token, Registration("TAKEN_01@example.com", "alice_01", "secret1"), 409,
         code::kEmailInUse},
        {"name in use", token, Registration("a@b.c", "Taken_01", "secret1"), 409,
         code::kUsernameInUse},
        {"already registered", doneToken, Registration("new@b.c", "alice_01", "secret1"), 400,
         code::kAlreadyRegistered},
        {"missing password", token, json{{"email", "a@b.c"}, {"username", "alice_01"}}, 400,
         code::kInvalidRequest},
    };
    // Taken once all three players exist, since creating them changes the stored data.
    const std::string before = server.Snapshot();
    for (const Case& c : cases) {
        Reply r = server.Call("POST", "/v1/account/register", c.body, c.token);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.body["code"], c.code) << c.what;
    }
    EXPECT_EQ(server.Snapshot(), before);

    // The limits themselves are accepted.
    Reply ok = server.Call("POST", "/v1/account/register",
                           Registration("a@b", std::string(20, 'Z'), "123456"), token);
    // A three-character e-mail, a twenty-character name and a six-character password. The refused
    // attempts used this same token, so success also shows that none of them left the account half
    // registered.
    ASSERT_EQ(ok.status, 200) << ok.raw;
    EXPECT_EQ(ok.body["username"], std::string(20, 'Z'));
    Reply login = server.Call(
        "POST", "/v1/login/password",
        json{{"title_id", kTitle}, {"username", std::string(20, 'Z')}, {"password", "123456"}});
    // The login leads to the player who registered: the name is attached to the existing account,
    // not to a new one.
    EXPECT_EQ(login.body["player_id"], id);
}

TEST(Registration, StoresThePasswordOnlyAsAHash) {
    TestServer server;
    server.NewRegisteredPlayer("alice_01");
    std::string snapshot = server.Snapshot();
    // These texts must match the password and custom id that NewRegisteredPlayer uses, or the
    // searches would find nothing and prove nothing. Finding the Argon2id prefix shows that the
    // snapshot does include the stored hash.
    EXPECT_EQ(snapshot.find("secret-alice_01"), std::string::npos);
    EXPECT_NE(snapshot.find("$argon2id$"), std::string::npos);
    // Nor the custom id.
    EXPECT_EQ(snapshot.find("device-of-alice_01"), std::string::npos);
}

TEST(DisplayName, AcceptsTextAndRefusesControlCharactersAndLongNames) {
    TestServer server;
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    // 64 characters is the longest name accepted here, and 65 is refused below.
    for (const std::string& good : std::vector<std::string>{"A", "Zoë 東京", std::string(64, 'x'),
                                                            "Robert'); DROP TABLE accounts;--"}) {
        Reply r =
            server.Call("POST", "/v1/account/display-name", json{{"display_name", good}}, token);
        EXPECT_EQ(r.status, 200) << good;
        EXPECT_EQ(r.body["display_name"], good);
    }
    const std::string before = server.Snapshot();
    // The explicit length 5 keeps the NUL inside the string; without it the name would end at
    // "nul" and be acceptable. The bytes C2 85 are U+0085, a control character beyond ASCII that a
    // check for bytes below 0x20 would miss.
    for (const std::string& bad :
         {std::string(), std::string(65, 'x'), std::string("tab\there"), std::string("nul\0x", 5),
          std::string("c1\xc2\x85"), std::string("del\x7f")}) {
        Reply r =
            server.Call("POST", "/v1/account/display-name", json{{"display_name", bad}}, token);
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(r.body["code"], code::kInvalidDisplayName);
    }
    EXPECT_EQ(server.Snapshot(), before);
    // `before` was taken after the accepted names, so it holds the last of them, stored letter for
    // letter as data and not run as SQL.
    EXPECT_NE(before.find("Robert'); DROP TABLE accounts;--"), std::string::npos);
}

}  // namespace
}  // namespace backendtest
