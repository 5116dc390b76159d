// Requests the API cannot take: unknown routes and methods, bodies that are
// not JSON objects, missing or mistyped fields, oversized bodies. Each gets a
// 4xx JSON error and leaves the database as it was.

#include "platform/backend/error_codes.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

#include <httplib.h>

namespace backendtest {
namespace {

namespace code = backend::code;

TEST(RequestValidation, UnknownRoutesAre404AndWrongMethods405) {
    TestServer server;
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    for (const char* path :
         {"/", "/v1", "/v1/records", "/v1/record/", "/v2/record", "/v1//record"}) {
        Reply r = server.Call("GET", path, "", token);
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.body["code"], code::kNotFound) << path;
    }
    struct Case {
        const char* method;
        const char* path;
    } cases[] = {{"PUT", "/v1/record"}, {"DELETE", "/v1/record"}, {"GET", "/v1/login/custom"},
                 {"POST", "/v1/time"},  {"PATCH", "/v1/friends"}, {"OPTIONS", "/v1/news"}};
    for (const Case& c : cases) {
        Reply r = server.Call(c.method, c.path, "{}", token);
        EXPECT_EQ(r.status, 405) << c.method << " " << c.path;
        EXPECT_EQ(r.body["code"], code::kMethodNotAllowed);
    }
}

TEST(RequestValidation, BadBodiesAre400AndChangeNothing) {
    TestServer server;
    auto [token, id] = server.NewRegisteredPlayer("alice_01");
    const std::string before = server.Snapshot();
    const char* routes[] = {"/v1/login/custom",     "/v1/login/password",
                            "/v1/account/register", "/v1/account/display-name",
                            "/v1/record",           "/v1/statistics",
                            "/v1/friends"};
    const std::string bodies[] = {
        "",
        "not json",
        "{\"a\":",
        "[1,2]",
        "\"text\"",
        "null",
        "{}",
        "{\"title_id\": 5, \"custom_id\": [], \"username\": {}, \"display_name\": 1, \"data\": [],"
        " \"statistics\": {}}",
        "{\"display_name\": \"\xff\xfe\"}",  // not UTF-8
    };
    for (const char* route : routes) {
        for (const std::string& body : bodies) {
            Reply r = server.Call("POST", route, body, token);
            EXPECT_EQ(r.status, 400) << route << " " << body.substr(0, 40);
            EXPECT_TRUE(r.body.contains("code") && r.body.contains("error")) << r.raw;
        }
    }
    // Deep nesting is just another body that is not an object.
    Reply deep = server.Call("POST", "/v1/record",
                             std::string(100000, '[') + std::string(100000, ']'), token);
    EXPECT_EQ(deep.status, 400);
    EXPECT_EQ(server.Snapshot(), before);
}

TEST(RequestValidation, OversizedBodiesAre413) {
    TestServer server([](backend::ServerSettings& s) { s.max_body_bytes = 64 * 1024; });
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    const std::string before = server.Snapshot();
    json body{{"data", {{"save", std::string(100 * 1024, 'x')}}}};
    Reply r = server.Call("POST", "/v1/record", body, token);
    EXPECT_EQ(r.status, 413);
    EXPECT_EQ(r.body["code"], code::kBodyTooLarge);
    EXPECT_EQ(server.Snapshot(), before);
    // The server goes on answering.
    EXPECT_EQ(server.Call("GET", "/v1/record", "", token).status, 200);
}

TEST(RequestValidation, RequestRatesAreBoundedPerAddressAndPerToken) {
    TestServer server([](backend::ServerSettings& s) {
        s.rate_per_address = {10, 20};
        s.rate_per_token = {1, 3};
    });
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(server.Call("GET", "/v1/record", "", token).status, 200);
    Reply limited = server.Call("GET", "/v1/record", "", token);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body["code"], code::kTooManyRequests);
    server.clock().Advance(1000);
    EXPECT_EQ(server.Call("GET", "/v1/record", "", token).status, 200);

    // The address bucket refilled to its burst of 20 during that second and
    // the record read took one; public routes count against it too.
    int ok = 0;
    while (server.Call("GET", "/v1/time").status == 200) ++ok;
    EXPECT_EQ(ok, 19);
}

}  // namespace
}  // namespace backendtest
