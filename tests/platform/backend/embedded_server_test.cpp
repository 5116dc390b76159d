// The in-process server the game starts when it has no backend address.

#include "platform/backend/embedded_server.h"
#include "platform/backend/client.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace backend {
namespace {

// Starts the in-process server on database files in a temporary folder and talks to it through the
// game's own Client. Replies come back as callbacks, so each client call goes through Await, which
// stores the reply and drains the shared queue until it is there or five seconds are over. The
// first test stops the server and starts another on the same file, to see what outlives a run.
template <typename Result, typename Issue>
Result Await(engine::MainThreadQueue& queue, Issue issue) {
    std::optional<Result> result;
    issue([&](const Result& r) { result = r; });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!result && std::chrono::steady_clock::now() < deadline) {
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(result.has_value());
    // After a timeout the failed expectation does not end the test, so the caller gets a
    // default-built Result and judges it by its status.
    return result.value_or(Result{});
}

TEST(EmbeddedServer, ServesOnLoopbackAndKeepsItsDataAcrossRuns) {
    testsupport::TempDir dir;
    const auto db = dir / "backend.db";
    const ticket::Key key = ticket::RandomKey();
    const std::string customId = "device-0123456789abcdef";
    engine::MainThreadQueue queue;
    // Kept outside the block, because the server is gone at its end and the old address is still
    // needed.
    std::string url;
    {
        EmbeddedServer server(db, key);
        url = server.url();
        EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(server.port()));
        EmbeddedServer other(dir / "other.db", key);
        EXPECT_NE(other.port(), server.port());

        Client client({server.url(), ServerSettings{}.title_id}, queue);
        ASSERT_TRUE(Await<LoginResult>(queue, [&](auto cb) {
                        client.LoginWithCustomId(customId, true, cb);
                    }).status.ok());
        ASSERT_TRUE(Await<RecordResult>(queue, [&](auto cb) {
                        client.WriteRecord({{"save", "kept"}}, std::nullopt, cb);
                    }).status.ok());
        auto t = Await<RelayTicketResult>(queue, [&](auto cb) { client.RequestRelayTicket(cb); });
        // Checked with the key the server was given, at the last moment before the ticket expires.
        EXPECT_EQ(ticket::Check(key, t.user_id, t.ticket, t.expires - 1), ticket::Verdict::Valid);
    }
    {
        // Stopped: nothing answers at the old address.
        Client gone({url, ServerSettings{}.title_id, 1000}, queue);
        EXPECT_EQ(
            Await<TimeResult>(queue, [&](auto cb) { gone.LoadServerTime(cb); }).status.http_status,
            0);
    }
    EmbeddedServer again(db, key);
    Client client({again.url(), ServerSettings{}.title_id}, queue);
    // With create false this login succeeds only if the account survived in the file.
    ASSERT_TRUE(Await<LoginResult>(queue, [&](auto cb) {
                    client.LoginWithCustomId(customId, false, cb);
                }).status.ok());
    EXPECT_EQ(Await<RecordResult>(queue, [&](auto cb) { client.ReadRecord(cb); }).data,
              (CloudRecord{{"save", "kept"}}));
}

TEST(EmbeddedServer, RefusesADatabaseItCannotOpen) {
    testsupport::TempDir dir;
    EXPECT_THROW(EmbeddedServer(dir / "missing-folder" / "backend.db", ticket::RandomKey()),
                 DatabaseError);
}

}  // namespace
}  // namespace backend
