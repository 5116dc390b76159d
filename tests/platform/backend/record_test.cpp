// The cloud record: reading, merging writes, its limits and the conditional
// write that refuses a record owned by another session.

#include "platform/backend/error_codes.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace backendtest {
namespace {

namespace code = backend::code;

// Builds the bodies for /v1/record; giving `expected` turns a plain merge into a conditional
// write. The tests sign in one player each and send such bodies over HTTP, first in sequence and
// at the end from several threads at once. Where a write must be refused, a Snapshot taken
// beforehand is compared with one taken afterwards, so a partly applied write shows up even if the
// status was right.
json Write(json data, std::optional<std::string> expected = std::nullopt) {
    json body{{"data", std::move(data)}};
    if (expected) body["expected_session"] = *expected;
    return body;
}

// Each write names different keys, and those it leaves out must survive. Only "ver" is sent twice,
// so it alone changes, from 1.0.0 to 1.0.1.
TEST(Record, StartsEmptyAndMergesTheGivenKeys) {
    TestServer server;
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    EXPECT_EQ(server.Call("GET", "/v1/record", "", token).body, json({{"data", json::object()}}));

    ASSERT_EQ(
        server.Call("POST", "/v1/record", Write({{"save", "AF1:abc"}, {"ver", "1.0.0"}}), token)
            .status,
        200);
    ASSERT_EQ(
        server
            .Call("POST", "/v1/record", Write({{"session", "63900000001"}, {"count", "7"}}), token)
            .status,
        200);
    ASSERT_EQ(server.Call("POST", "/v1/record", Write({{"ver", "1.0.1"}}), token).status, 200);
    EXPECT_EQ(
        server.Call("GET", "/v1/record", "", token).body["data"],
        json({{"save", "AF1:abc"}, {"ver", "1.0.1"}, {"session", "63900000001"}, {"count", "7"}}));
}

TEST(Record, RefusesMalformedAndOversizedWritesWithoutChangingAnything) {
    TestServer server;
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    // More than half of the 512 KiB limit: one such value fits, two do not.
    const std::string big(300 * 1024, 'x');
    ASSERT_EQ(server.Call("POST", "/v1/record", Write({{"save", big}}), token).status, 200);
    // Taken after the big value is stored, so the refused writes are measured against a record
    // that has something to lose.
    const std::string before = server.Snapshot();

    // Several rows pair a valid "save" or "ver" with one bad entry. If the server applied keys one
    // by one before checking them all, the good half would be stored and the snapshot comparison
    // would fail.
    struct Case {
        const char* what;
        json body;
        int status;
        int code;
    } cases[] = {
        {"no data", json{{"save", "x"}}, 400, code::kInvalidRequest},
        {"data not an object", json{{"data", "x"}}, 400, code::kInvalidRequest},
        {"unknown key", Write({{"save", "y"}, {"extra", "x"}}), 400, code::kInvalidRequest},
        {"number value", Write({{"save", "y"}, {"count", 7}}), 400, code::kInvalidRequest},
        {"null value", Write({{"ver", nullptr}}), 400, code::kInvalidRequest},
        {"empty save", Write({{"save", ""}, {"ver", "1"}}), 400, code::kEmptySave},
        {"expected_session not text", json{{"data", {{"save", "y"}}}, {"expected_session", 5}}, 400,
         code::kInvalidRequest},
        // 300 KiB stored plus 300 KiB more passes 512 KiB in all.
        {"record too large", Write({{"ver", big}}), 413, code::kRecordTooLarge},
    };
    for (Case& c : cases) {
        Reply r = server.Call("POST", "/v1/record", c.body, token);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.body["code"], c.code) << c.what;
    }
    EXPECT_EQ(server.Snapshot(), before);
    // Replacing the big value with another of the same size fits.
    EXPECT_EQ(
        server.Call("POST", "/v1/record", Write({{"save", std::string(300 * 1024, 'y')}}), token)
            .status,
        200);
    // The limit counts bytes, not characters: 400 KiB of two-byte characters
    // plus 150 KiB is over it.
    std::string wide;
    // Each character is two bytes in UTF-8, so the 200 * 1024 characters take 400 KiB. With 150
    // KiB more that is 550 KiB in bytes, but only 350 * 1024 characters, so a limit counted in
    // characters would let it pass.
    for (int i = 0; i < 200 * 1024; ++i) wide += "\u00e9";
    ASSERT_EQ(server.Call("POST", "/v1/record", Write({{"save", wide}}), token).status, 200);
    EXPECT_EQ(
        server.Call("POST", "/v1/record", Write({{"ver", std::string(150 * 1024, 'v')}}), token)
            .status,
        413);
}

TEST(Record, ConditionalWriteRefusesAnotherSessionsRecord) {
    TestServer server;
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    // No stored session yet: any expected session may write.
    ASSERT_EQ(
        server.Call("POST", "/v1/record", Write({{"save", "first"}, {"session", ""}}, "111"), token)
            .status,
        200);
    // An empty stored session does not count as an owner either.
    ASSERT_EQ(server
                  .Call("POST", "/v1/record",
                        Write({{"save", "mine"}, {"session", "111"}, {"count", "1"}}, "111"), token)
                  .status,
              200);
    // From here on session "111" owns the record.
    const std::string before = server.Snapshot();

    // The body also carries session "222", but the check compares the expected session with the
    // stored one, not with the one being written.
    Reply stale = server.Call("POST", "/v1/record",
                              Write({{"save", "stale"}, {"session", "222"}}, "222"), token);
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.body["code"], code::kRecordConflict);
    // The refusal brings back the whole stored record, so the caller learns what it collided with.
    EXPECT_EQ(stale.body["data"], json({{"save", "mine"}, {"session", "111"}, {"count", "1"}}));
    EXPECT_EQ(server.Snapshot(), before);

    // Matches the owner. The write leaves "session" out, so the merge keeps "111".
    EXPECT_EQ(server.Call("POST", "/v1/record", Write({{"count", "2"}}, "111"), token).status, 200);
    // Without expected_session the write is plain and takes the record over.
    EXPECT_EQ(server.Call("POST", "/v1/record", Write({{"session", "222"}}), token).status, 200);
    // The same kind of write that "111" could make two requests earlier is refused now that "222"
    // owns the record.
    EXPECT_EQ(server.Call("POST", "/v1/record", Write({{"count", "3"}}, "111"), token).status, 409);
}

// All threads use one player's token and compete for a record without a session. The check and the
// write must be one step: if two requests could both see the empty session, more than one would
// get 200.
TEST(Record, ConditionalWritesRacingForARecordLetExactlyOneSessionIn) {
    TestServer server;
    auto [token, id] = server.NewPlayer("device-0123456789abcdef");
    constexpr int kDevices = 8;
    std::atomic<int> accepted{0}, refused{0};
    // Holds the threads back until all are started, so that their requests overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> devices;
    for (int d = 0; d < kDevices; ++d) {
        devices.emplace_back([&, d] {
            std::string session = "session-" + std::to_string(d);
            // "save" and "session" name the same device, so a record mixed from two writes is
            // noticed at the end.
            json body = Write({{"save", "by " + session}, {"session", session}}, session);
            while (!go) std::this_thread::yield();
            int status = server.Call("POST", "/v1/record", body, token).status;
            (status == 200 ? accepted : refused)++;
        });
    }
    go = true;
    for (auto& t : devices) t.join();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(refused, kDevices - 1);
    json data = server.Call("GET", "/v1/record", "", token).body["data"];
    EXPECT_EQ(data["save"], "by " + data["session"].get<std::string>());
}

}  // namespace
}  // namespace backendtest
