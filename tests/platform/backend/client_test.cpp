// The game's backend client against the real server on loopback.

#include "platform/backend/client.h"
#include "platform/backend/error_codes.h"
#include "platform/backend/session_tokens.h"
#include "platform/ticket/relay_ticket.h"
#include "tests/platform/backend/test_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace backendtest {
namespace {

using backend::Client;
namespace code = backend::code;

// Runs frames (one drain each) until `done` holds or five seconds pass.
template <typename Done>
bool RunFramesUntil(engine::MainThreadQueue& queue, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // `done` is checked before each drain, so a condition that holds on entry, or comes true
    // during the sleep, returns without running another frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Issues one request through `issue(callback)` and runs frames until it answers.
template <typename Result, typename Issue>
Result Await(engine::MainThreadQueue& queue, Issue issue) {
    // Callbacks run inside Drain() on this same thread, so `result` needs no lock. Callers name
    // `Result` themselves, since it cannot be deduced from `issue`.
    std::optional<Result> result;
    issue([&](const Result& r) { result = r; });
    EXPECT_TRUE(RunFramesUntil(queue, [&] { return result.has_value(); }));
    // After a timeout the test has already failed but goes on with a default Result, instead of
    // reading an empty optional.
    return result.value_or(Result{});
}

// Gives each test its own server, frame queue and client. The order of the members matters:
// `client_` needs the server's URL and the queue when it is built, and being last it is destroyed
// first, while both still exist.
class ClientTest : public ::testing::Test {
protected:
    TestServer server_;
    engine::MainThreadQueue queue_;
    Client client_{Client::Options{server_.url(), kTitle}, queue_};

    // Logs in with `create` set, so the first call for an id makes the account and a later call
    // with the same id returns to it. Drains the queue until the answer is in.
    backend::LoginResult LoginGuest(const std::string& id) {
        return Await<backend::LoginResult>(
            queue_, [&](auto cb) { client_.LoginWithCustomId(id, true, cb); });
    }
};

TEST_F(ClientTest, DeliversEachResultOnceOnTheMainThreadOnALaterFrame) {
    int calls = 0;
    std::thread::id where;
    client_.LoadServerTime([&](const backend::TimeResult& r) {
        ++calls;
        where = std::this_thread::get_id();
        EXPECT_TRUE(r.status.ok());
        // An exact match is possible because the server reads the test's clock, not the wall
        // clock. This number and the string below name the same instant.
        EXPECT_EQ(r.unix_ms, kStartMs);
        EXPECT_EQ(r.time, "2026-01-01T00:00:00.000Z");
    });
    EXPECT_EQ(calls, 0);  // never inside the request call
    ASSERT_TRUE(RunFramesUntil(queue_, [&] { return queue_.Pending() > 0; }) || calls > 0);
    EXPECT_EQ(calls, 0);  // the answer waits in the queue for the next frame
    queue_.Drain();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(where, std::this_thread::get_id());
    // Further frames would expose a callback that stayed in the queue and ran a second time.
    for (int i = 0; i < 5; ++i) queue_.Drain();
    EXPECT_EQ(calls, 1);
}

TEST_F(ClientTest, ANewerRequestOfTheSameKindReplacesTheOlderCallback) {
    ASSERT_TRUE(LoginGuest("device-0123456789abcdef").status.ok());
    int first = 0, second = 0, rank = 0, kill = 0;
    // Nothing drains the queue between this call and the next, so the first callback cannot have
    // run before it is replaced.
    client_.PostStatistics({{"Rank", 11}}, [&](const backend::Status&) { ++first; });
    client_.PostStatistics({{"Kill", 22}}, [&](const backend::Status& s) {
        ++second;
        EXPECT_TRUE(s.ok());
    });
    // Different boards are different kinds: both answer.
    client_.LoadOwnLeaderboardRow("Rank", [&](const backend::LeaderboardResult&) { ++rank; });
    client_.LoadOwnLeaderboardRow("Kill", [&](const backend::LeaderboardResult&) { ++kill; });
    ASSERT_TRUE(RunFramesUntil(queue_, [&] { return second && rank && kill; }));
    // Gives a stray first callback more frames to show up in before its count is checked.
    for (int i = 0; i < 20; ++i) queue_.Drain();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The replaced request still reached the server.
    auto own = Await<backend::LeaderboardResult>(
        queue_, [&](auto cb) { client_.LoadOwnLeaderboardRow("Rank", cb); });
    // Only the replaced call carried a Rank value, so finding 11 here shows that replacing drops
    // the callback and not the request.
    ASSERT_EQ(own.rows.size(), 1u);
    EXPECT_EQ(own.rows[0].value, 11);
}

// Walks one account through the API in a fixed order, with later steps resting on earlier ones:
// the registered name serves the password login and the relay ticket, the display name shows up on
// the leaderboard, and friend_01 is the friend added further down.
TEST_F(ClientTest, CoversWhatTheGameAsksOfTheBackend) {
    // Guest login creates the account; a second device registers another.
    auto guest = LoginGuest("device-0123456789abcdef");
    ASSERT_TRUE(guest.status.ok()) << guest.status.error;
    EXPECT_TRUE(guest.created);
    EXPECT_FALSE(guest.username);
    EXPECT_TRUE(client_.IsLoggedIn());
    EXPECT_EQ(client_.player_id(), guest.player_id);
    // Made through the server helper and not through `client_`, which stays logged in as the
    // guest.
    server_.NewRegisteredPlayer("friend_01");

    auto reg = Await<backend::Status>(
        queue_, [&](auto cb) { client_.Register("me@example.com", "me_1234", "hunter2", cb); });
    EXPECT_TRUE(reg.ok()) << reg.error;
    EXPECT_EQ(reg.code, 0);
    // Name and e-mail are both new here, so the refusal is about the account, which already has a
    // registration.
    auto again = Await<backend::Status>(
        queue_, [&](auto cb) { client_.Register("x@example.com", "other_1", "hunter2", cb); });
    EXPECT_EQ(again.code, code::kAlreadyRegistered);
    EXPECT_EQ(again.http_status, 400);
    EXPECT_TRUE(
        Await<backend::Status>(queue_, [&](auto cb) { client_.SetDisplayName("Me", cb); }).ok());

    // Guest login of a registered account reports its name and e-mail.
    auto relog = LoginGuest("device-0123456789abcdef");
    EXPECT_EQ(relog.username, "me_1234");
    EXPECT_EQ(relog.email, "me@example.com");
    auto byPassword = Await<backend::LoginResult>(
        queue_, [&](auto cb) { client_.LoginWithPassword("me_1234", "hunter2", cb); });
    EXPECT_TRUE(byPassword.status.ok());
    EXPECT_EQ(byPassword.player_id, guest.player_id);
    // A failed login does not end the session from the login before it: the record calls below
    // still succeed without logging in again.
    auto wrong = Await<backend::LoginResult>(
        queue_, [&](auto cb) { client_.LoginWithPassword("me_1234", "wrong-one", cb); });
    EXPECT_EQ(wrong.status.code, code::kLoginFailed);

    // The cloud record with its session rule.
    backend::CloudRecord saved{
        {"save", "AF1:x"}, {"ver", "1.0.0"}, {"session", "100"}, {"count", "3"}};
    EXPECT_TRUE(Await<backend::RecordResult>(queue_, [&](auto cb) {
                    client_.WriteRecord(saved, std::nullopt, cb);
                }).status.ok());
    EXPECT_EQ(Await<backend::RecordResult>(queue_, [&](auto cb) { client_.ReadRecord(cb); }).data,
              saved);
    // The stored record has session 100 while this write names 200, so it is refused. The answer
    // carries the stored record, with save still AF1:x, so the caller sees what it collided with.
    auto refused = Await<backend::RecordResult>(queue_, [&](auto cb) {
        client_.WriteRecord({{"save", "AF1:y"}, {"session", "200"}}, "200", cb);
    });
    EXPECT_EQ(refused.status.http_status, 409);
    EXPECT_EQ(refused.status.code, code::kRecordConflict);
    EXPECT_EQ(refused.data, saved);

    // Statistics and boards.
    EXPECT_TRUE(
        Await<backend::Status>(queue_, [&](auto cb) {
            client_.PostStatistics({{"Rank", 1200}, {"Team", 900}, {"Kill", 4}, {"Time", 60}}, cb);
        }).ok());
    auto top = Await<backend::LeaderboardResult>(
        queue_, [&](auto cb) { client_.LoadLeaderboard("Rank", 0, 10, cb); });
    ASSERT_EQ(top.rows.size(), 1u);
    EXPECT_EQ(top.name, "Rank");
    EXPECT_EQ(top.rows[0].display_name, "Me");
    EXPECT_EQ(top.rows[0].value, 1200);
    auto mine = Await<backend::LeaderboardResult>(
        queue_, [&](auto cb) { client_.LoadOwnLeaderboardRow("Team", cb); });
    ASSERT_EQ(mine.rows.size(), 1u);
    // Positions count from 0, so the sole row of a board is at 0, not 1.
    EXPECT_EQ(mine.rows[0].position, 0);
    EXPECT_TRUE(Await<backend::LeaderboardResult>(queue_, [&](auto cb) {
                    client_.LoadOwnLeaderboardRow("Zombie", cb);
                }).rows.empty());

    // News and time.
    auto news = Await<backend::NewsResult>(queue_, [&](auto cb) { client_.LoadNews(10, cb); });
    // Checked as well as the empty list, because a failed load also leaves the list empty.
    EXPECT_TRUE(news.status.ok());
    EXPECT_TRUE(news.news.empty());

    // Friends.
    EXPECT_TRUE(
        Await<backend::Status>(queue_, [&](auto cb) { client_.AddFriend("friend_01", cb); }).ok());
    auto friends = Await<backend::FriendsResult>(queue_, [&](auto cb) { client_.LoadFriends(cb); });
    ASSERT_EQ(friends.friends.size(), 1u);
    EXPECT_EQ(friends.friends[0].username, "friend_01");
    EXPECT_EQ(
        Await<backend::Status>(queue_, [&](auto cb) { client_.AddFriend("nobody_99", cb); }).code,
        code::kUnknownUser);
    // Friends are added by user name but removed by player id, which is why the id comes from the
    // loaded list.
    EXPECT_TRUE(Await<backend::Status>(queue_, [&](auto cb) {
                    client_.RemoveFriend(friends.friends[0].player_id, cb);
                }).ok());
    // A player id cannot reach another route.
    EXPECT_EQ(
        Await<backend::Status>(queue_, [&](auto cb) { client_.RemoveFriend("../../record", cb); })
            .code,
        code::kNotAFriend);
    // The slash stays part of the board name, so the server looks for a board called Rank/me and
    // does not serve the player's own Rank row.
    EXPECT_EQ(Await<backend::LeaderboardResult>(
                  queue_, [&](auto cb) { client_.LoadLeaderboard("Rank/me", 0, 10, cb); })
                  .status.code,
              code::kUnknownLeaderboard);

    // A relay ticket for the account's user name that the relay will accept.
    auto t =
        Await<backend::RelayTicketResult>(queue_, [&](auto cb) { client_.RequestRelayTicket(cb); });
    ASSERT_TRUE(t.status.ok()) << t.status.error;
    EXPECT_EQ(t.user_id, "me_1234");
    // The clock counts milliseconds and tickets count seconds: 1767225600000 / 1000 = 1767225600,
    // to which the lifetime in seconds is added.
    EXPECT_EQ(t.expires, kStartMs / 1000 + server_.settings().relay_ticket_lifetime_seconds);
    EXPECT_EQ(
        ticket::Check(*server_.settings().relay_ticket_key, t.user_id, t.ticket, kStartMs / 1000),
        ticket::Verdict::Valid);
}

// A guest has no user name, so its ticket is issued for the player id; the registered account
// above got one for me_1234. The check must use the same id, or the ticket does not match.
TEST_F(ClientTest, AGuestsRelayTicketNamesItsPlayerId) {
    auto guest = LoginGuest("device-0123456789abcdef");
    auto t =
        Await<backend::RelayTicketResult>(queue_, [&](auto cb) { client_.RequestRelayTicket(cb); });
    EXPECT_EQ(t.user_id, guest.player_id);
    EXPECT_EQ(
        ticket::Check(*server_.settings().relay_ticket_key, t.user_id, t.ticket, kStartMs / 1000),
        ticket::Verdict::Valid);
}

TEST_F(ClientTest, AnExpiredSessionReadsAsLoggedOut) {
    ASSERT_TRUE(LoginGuest("device-0123456789abcdef").status.ok());
    // Advances by exactly one lifetime, which tests the boundary: a session of that age has
    // already expired.
    server_.clock().Advance(backend::SessionTokens::kLifetimeMs);
    auto r = Await<backend::RecordResult>(queue_, [&](auto cb) { client_.ReadRecord(cb); });
    EXPECT_EQ(r.status.http_status, 401);
    EXPECT_EQ(r.status.code, code::kUnauthorized);
    EXPECT_FALSE(client_.IsLoggedIn());
    // The same client recovers by logging in again with the same id; it does not have to be
    // rebuilt.
    ASSERT_TRUE(LoginGuest("device-0123456789abcdef").status.ok());
    EXPECT_TRUE(
        Await<backend::RecordResult>(queue_, [&](auto cb) { client_.ReadRecord(cb); }).status.ok());
}

// A loopback port nobody listens on.
int UnusedPort() {
    // The zeroed address asks for port 0, so the system picks a free one, and getsockname reads it
    // back into `addr`. The socket never listens and is closed, so a connection to that port is
    // refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

TEST(ClientFailures, NoAnswerAndBadAnswersNeverReadAsSuccess) {
    engine::MainThreadQueue queue;
    int port = UnusedPort();
    Client down({"http://127.0.0.1:" + std::to_string(port), kTitle, 2000}, queue);
    auto login = Await<backend::LoginResult>(
        queue, [&](auto cb) { down.LoginWithCustomId("device-0123456789abcdef", true, cb); });
    EXPECT_FALSE(login.status.ok());
    // Status 0 means that no HTTP answer came at all, unlike the bad answers below, which keep the
    // status the server sent.
    EXPECT_EQ(login.status.http_status, 0);
    EXPECT_EQ(login.status.code, code::kTransportFailure);
    EXPECT_FALSE(down.IsLoggedIn());

    // A server that answers, but not as the API promises.
    httplib::Server odd;
    // Status 200 with a body that is not JSON.
    odd.Get("/v1/time", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    // Valid JSON with a field of the wrong type: the title is a number.
    odd.Get("/v1/news", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"news": [{"title": 5}]})", "application/json");
    });
    odd.Post("/v1/login/custom", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"player_id": "p", "created": true, "username": null, "email": null})",
                        "application/json");
    });
    // Valid JSON of the wrong shape: `data` is an array where a record has keys and values.
    odd.Get("/v1/record", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"data": ["save", "x"]})", "application/json");
    });
    odd.Post("/v1/account/register", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("<html>oops</html>", "text/html");
    });
    // Binding comes first, so the port is known here before the thread starts. listen_after_bind
    // blocks until stop() is called and therefore needs a thread of its own.
    int oddPort = odd.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { odd.listen_after_bind(); });
    while (!odd.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
        Client client({"http://127.0.0.1:" + std::to_string(oddPort), kTitle}, queue);
        auto time = Await<backend::TimeResult>(queue, [&](auto cb) { client.LoadServerTime(cb); });
        // The HTTP status stays 200 while the code reports the unreadable body, so callers have to
        // go by ok() or the code and not by the status alone.
        EXPECT_EQ(time.status.http_status, 200);
        EXPECT_EQ(time.status.code, code::kBadResponse);
        EXPECT_FALSE(time.status.ok());
        auto news = Await<backend::NewsResult>(queue, [&](auto cb) { client.LoadNews(10, cb); });
        EXPECT_EQ(news.status.code, code::kBadResponse);
        EXPECT_TRUE(news.news.empty());
        auto record = Await<backend::RecordResult>(queue, [&](auto cb) { client.ReadRecord(cb); });
        EXPECT_EQ(record.status.code, code::kBadResponse);
        EXPECT_TRUE(record.data.empty());
        // A login answer without a session token is no login.
        auto tokenless = Await<backend::LoginResult>(
            queue, [&](auto cb) { client.LoginWithCustomId("device-0123456789abcdef", true, cb); });
        EXPECT_EQ(tokenless.status.code, code::kBadResponse);
        EXPECT_FALSE(client.IsLoggedIn());
        // Registration reports 0 only for success: an error page is not 0.
        auto reg = Await<backend::Status>(
            queue, [&](auto cb) { client.Register("a@b.c", "alice_01", "secret1", cb); });
        // The HTML page holds no error code to pass on, so the code is kBadResponse while the
        // status stays 500.
        EXPECT_EQ(reg.http_status, 500);
        EXPECT_EQ(reg.code, code::kBadResponse);
    }
    // stop() makes listen_after_bind return, so it has to come before the join. By now the client
    // is gone, since its block has ended.
    odd.stop();
    serving.join();
}

TEST(ClientLifetime, DestroyingTheClientDropsPendingCallbacks) {
    TestServer server;
    engine::MainThreadQueue queue;
    int calls = 0;
    {
        // The queue is declared outside this block so that it outlives the client and can still be
        // drained afterwards.
        Client client({server.url(), kTitle}, queue);
        for (int i = 0; i < 20; ++i)
            client.LoadNews(10, [&](const backend::NewsResult&) { ++calls; });
        client.LoadServerTime([&](const backend::TimeResult&) { ++calls; });
        // Nothing is drained during this pause, so answers that arrive stay in the queue, and the
        // client is destroyed with callbacks still undelivered.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // If destruction left a callback in the queue, one of these drains would run it and raise
    // `calls`.
    for (int i = 0; i < 5; ++i) queue.Drain();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace backendtest
