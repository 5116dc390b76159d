/*
 * Runs backend requests on one worker thread and brings their results back through the main-thread
 * queue. A public method builds its JSON body or path, then hands Send a function that makes the
 * call and parses the answer. Send numbers the request, pushes it to the Worker, and later posts a
 * job that updates the login state and runs the callback. Requests of the same kind replace one
 * another: each is still sent, but just the newest one's callback runs. The state behind this has
 * no lock, so the client belongs to the main thread.
 */
#include "platform/backend/client.h"

#include "platform/backend/client_transport.h"
#include "platform/backend/error_codes.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace backend {
namespace {

using nlohmann::json;

// A null value gives nullopt, but a missing key throws, which Parse reports as a bad answer.
std::optional<std::string> OptText(const json& j, const char* key) {
    const json& v = j.at(key);
    if (v.is_null()) return std::nullopt;
    return v.get<std::string>();
}

// Reads the fields a result promises; an answer without them is a failure,
// never a success with blanks.
template <typename Result, typename Read>
Result Parse(Exchange&& x, Read read) {
    Result r;
    r.status = std::move(x.status);
    if (!r.status.ok()) return r;
    try {
        read(x.body, r);
    } catch (const json::exception& e) {
        // Starts from a fresh result so that fields read before the exception do not reach the
        // caller. The HTTP status is kept, so a bad answer can carry status 200 together with
        // kBadResponse.
        Result bad;
        bad.status = Status{r.status.http_status, code::kBadResponse,
                            std::string("unexpected answer from the backend: ") + e.what()};
        return bad;
    }
    return r;
}

Status StatusOnly(Exchange&& x) {
    return std::move(x.status);
}

CloudRecord ReadRecordData(const json& body) {
    const json& data = body.at("data");
    // Thrown as a json exception because that is the type Parse and WriteRecord catch.
    if (!data.is_object()) throw json::type_error::create(302, "\"data\" is not an object", &data);
    CloudRecord record;
    // A value that is not a string throws here and fails the whole record.
    for (auto& [k, v] : data.items()) record[k] = v.get<std::string>();
    return record;
}

LeaderboardResult ParseBoard(Exchange&& x, const std::string& name) {
    auto r = Parse<LeaderboardResult>(std::move(x), [](const json& body, LeaderboardResult& out) {
        for (const json& row : body.at("rows")) {
            // The row holds 32 bits, so larger values are pinned rather than wrapped:
            // 3,000,000,000 becomes 2,147,483,647.
            int64_t value = std::clamp<int64_t>(row.at("value").get<int64_t>(),
                                                std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
            out.rows.push_back(LeaderboardRow{
                row.at("position").get<int64_t>(), row.at("player_id").get<std::string>(),
                OptText(row, "display_name"), static_cast<int32_t>(value)});
        }
    });
    // Set after parsing so that a failed result also says which board it was for.
    r.name = name;
    return r;
}

// Lets Send read the status of either kind of result: a bare Status, or a struct with a `status`
// field.
template <typename Result>
const Status& StatusOf(const Result& r) {
    if constexpr (std::is_same_v<Result, Status>)
        return r;
    else
        return r.status;
}

}  // namespace

// Main-thread state, shared with the jobs posted to the main-thread queue so
// that they can tell whether the client still exists.
struct Client::MainState {
    // Cleared by the destructor; jobs still waiting in the main-thread queue test it before doing
    // anything else.
    bool alive = true;
    bool logged_in = false;
    std::string player_id;
    // One counter serves all kinds, so a number is not used twice and comparing for equality is
    // enough.
    uint64_t next_seq = 0;
    std::unordered_map<std::string, uint64_t> latest;  // kind -> newest request
};

// Owns the transport and the thread that uses it. Jobs run one at a time in the order pushed, so a
// request queued after a login is made after the login has stored its token.
class Client::Worker {
public:
    using Job = std::function<void(ClientTransport&)>;

    Worker(const Options& options)
        : transport_(options.base_url, options.timeout_ms), thread_([this] { Run(); }) {}

    // Drops the jobs not yet begun, so their callbacks do not run, then waits for the one in
    // progress. The flag is set under the lock so the thread cannot miss it between testing the
    // condition and going to sleep.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_one();
        // Called while a job may be inside the transport, so that the join need not wait for that
        // request's normal end.
        transport_.Abort();
        thread_.join();
    }

    void Push(Job job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void Run() {
        while (true) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                // The condition is tested before sleeping and after each wake, so a job pushed
                // early is not missed and a spurious wake does no harm.
                wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                // Stopping takes precedence over queued work.
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Run without the lock, so Push on the main thread does not wait for a network call.
            job(transport_);
        }
    }

    ClientTransport transport_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts after everything it uses
};

Client::Client(Options options, engine::MainThreadQueue& queue)
    : state_(std::make_shared<MainState>()),
      queue_(queue),
      worker_(std::make_unique<Worker>(options)),
      title_id_(std::move(options.title_id)) {}

Client::~Client() {
    // Must come before the worker is stopped: a job that is just finishing can still post its
    // result, and that result has to find the client gone. The queue must therefore outlive this
    // destructor.
    state_->alive = false;
    worker_.reset();
}

bool Client::IsLoggedIn() const {
    return state_->logged_in;
}
const std::string& Client::player_id() const {
    return state_->player_id;
}

// Runs `perform` on the worker thread and `done` on the thread that drains the main-thread queue.
// `kind` decides which requests replace each other, so requests whose answers are wanted side by
// side need different kinds.
template <typename Result, typename Perform>
void Client::Send(std::string kind, Perform perform, Callback<Result> done) {
    uint64_t seq = ++state_->next_seq;
    state_->latest[kind] = seq;
    // The job captures the shared state and the queue pointer instead of `this`, because the
    // posted part can run after the Client is destroyed.
    auto state = state_;
    engine::MainThreadQueue* queue = &queue_;
    worker_->Push([=, kind = std::move(kind), done = std::move(done)](ClientTransport& t) mutable {
        Result result = perform(t);
        queue->Post([state, kind, seq, done = std::move(done), result = std::move(result)] {
            if (!state->alive) return;
            const Status& status = StatusOf(result);
            // Done before the test for replacement: a replaced login has already changed the
            // worker's token, so the login state must follow even though its callback is skipped.
            if constexpr (std::is_same_v<Result, LoginResult>) {
                if (status.ok()) {
                    state->logged_in = true;
                    state->player_id = result.player_id;
                }
            }
            // Both the status and the code must match, so a 401 with another code leaves the login
            // state alone. The player id is kept either way.
            if (status.http_status == 401 && status.code == code::kUnauthorized)
                state->logged_in = false;
            // With two "news" requests numbered 4 and 5, the answer to 4 finds 5 stored and is
            // dropped; the answer to 5 matches and is delivered.
            auto it = state->latest.find(kind);
            if (it == state->latest.end() || it->second != seq) return;  // replaced
            // Erased before the callback, which may send the same kind again; erasing afterwards
            // could remove that new request's entry.
            state->latest.erase(it);
            if (done) done(result);
        });
    });
}

namespace {

// Both logins answer with a session token, which the worker keeps for the
// requests after it.
template <typename Read>
LoginResult Login(ClientTransport& t, const char* path, const json& body, Read read) {
    Exchange x = t.Call("POST", path, body, false);
    // Read out first, because Parse takes over the exchange. A missing or non-text token leaves
    // this empty and fails the length check below.
    std::string token;
    if (x.status.ok() && x.body.contains("session_token") && x.body["session_token"].is_string())
        token = x.body["session_token"].get<std::string>();
    auto r = Parse<LoginResult>(std::move(x), [&](const json& b, LoginResult& out) {
        // Thrown inside the reader so that Parse turns it into kBadResponse like any other
        // malformed answer.
        if (token.size() != 64) throw json::other_error::create(501, "no session token", &b);
        read(b, out);
    });
    // Stored once the whole answer has been read, so a failed or malformed login leaves the
    // earlier token in use.
    if (r.status.ok()) t.SetToken(token);
    return r;
}

}  // namespace

// Shares the kind "login" with LoginWithPassword, so whichever is called later gets its callback.
// The body is captured by value because the job runs after this method has returned.
void Client::LoginWithCustomId(const std::string& customId, bool create,
                               Callback<LoginResult> done) {
    json body{{"title_id", title_id_}, {"custom_id", customId}, {"create", create}};
    Send<LoginResult>(
        "login",
        [body](ClientTransport& t) {
            return Login(t, "/v1/login/custom", body, [](const json& b, LoginResult& out) {
                out.player_id = b.at("player_id").get<std::string>();
                out.created = b.at("created").get<bool>();
                out.username = OptText(b, "username");
                out.email = OptText(b, "email");
            });
        },
        std::move(done));
}

void Client::LoginWithPassword(const std::string& username, const std::string& password,
                               Callback<LoginResult> done) {
    json body{{"title_id", title_id_}, {"username", username}, {"password", password}};
    Send<LoginResult>(
        "login",
        [body](ClientTransport& t) {
            return Login(t, "/v1/login/password", body, [](const json& b, LoginResult& out) {
                out.player_id = b.at("player_id").get<std::string>();
                // Required here, whereas the custom id login accepts null for an account without a
                // user name.
                out.username = b.at("username").get<std::string>();
            });
        },
        std::move(done));
}

// Reports the status alone and ignores the returned fields. The stored player id stays as it was,
// since registering keeps the account's id.
void Client::Register(const std::string& email, const std::string& username,
                      const std::string& password, Callback<Status> done) {
    json body{{"email", email}, {"username", username}, {"password", password}};
    Send<Status>(
        "register",
        [body](ClientTransport& t) {
            return StatusOnly(t.Call("POST", "/v1/account/register", body, true));
        },
        std::move(done));
}

void Client::SetDisplayName(const std::string& displayName, Callback<Status> done) {
    json body{{"display_name", displayName}};
    Send<Status>(
        "display-name",
        [body](ClientTransport& t) {
            return StatusOnly(t.Call("POST", "/v1/account/display-name", body, true));
        },
        std::move(done));
}

void Client::ReadRecord(Callback<RecordResult> done) {
    Send<RecordResult>(
        "record-read",
        [](ClientTransport& t) {
            return Parse<RecordResult>(
                t.Call("GET", "/v1/record", nullptr, true),
                [](const json& b, RecordResult& out) { out.data = ReadRecordData(b); });
        },
        std::move(done));
}

void Client::WriteRecord(const CloudRecord& data, const std::optional<std::string>& expectedSession,
                         Callback<RecordResult> done) {
    json body{{"data", json(data)}};
    // Left out entirely when the caller gives none, rather than sent as null.
    if (expectedSession) body["expected_session"] = *expectedSession;
    Send<RecordResult>(
        "record-write",
        [body](ClientTransport& t) {
            // Handled without Parse, which would return on the failed status before reading the
            // record a conflict carries. On success `data` is left unfilled.
            Exchange x = t.Call("POST", "/v1/record", body, true);
            RecordResult r;
            if (x.status.code == code::kRecordConflict) {
                // The refusal carries the record as stored; the caller adopts it.
                try {
                    r.data = ReadRecordData(x.body);
                } catch (const json::exception&) {
                    // An unreadable record must not look like a conflict, or the caller would
                    // adopt an empty one.
                    x.status.code = code::kBadResponse;
                }
            }
            r.status = std::move(x.status);
            return r;
        },
        std::move(done));
}

void Client::PostStatistics(const std::vector<Statistic>& statistics, Callback<Status> done) {
    json list = json::array();
    for (const Statistic& s : statistics)
        list.push_back(json{{"name", s.name}, {"value", s.value}});
    json body{{"statistics", list}};
    Send<Status>(
        "statistics",
        [body](ClientTransport& t) {
            return StatusOnly(t.Call("POST", "/v1/statistics", body, true));
        },
        std::move(done));
}

// The board's name is part of the kind, so different boards load side by side. The range is not:
// asking for the same board from 0 and then from 50 delivers just the second.
void Client::LoadLeaderboard(const std::string& name, int start, int max,
                             Callback<LeaderboardResult> done) {
    // The name is encoded so that it stays one segment of the path.
    std::string path = "/v1/leaderboards/" + EncodePathSegment(name) +
                       "?start=" + std::to_string(start) + "&max=" + std::to_string(max);
    Send<LeaderboardResult>(
        "leaderboard:" + name,
        [path, name](ClientTransport& t) {
            return ParseBoard(t.Call("GET", path, nullptr, false), name);
        },
        std::move(done));
}

void Client::LoadOwnLeaderboardRow(const std::string& name, Callback<LeaderboardResult> done) {
    std::string path = "/v1/leaderboards/" + EncodePathSegment(name) + "/me";
    // Its own prefix keeps this from replacing a LoadLeaderboard request for the same board.
    Send<LeaderboardResult>(
        "leaderboard-me:" + name,
        [path, name](ClientTransport& t) {
            return ParseBoard(t.Call("GET", path, nullptr, true), name);
        },
        std::move(done));
}

void Client::LoadNews(int max, Callback<NewsResult> done) {
    std::string path = "/v1/news?max=" + std::to_string(max);
    Send<NewsResult>(
        "news",
        [path](ClientTransport& t) {
            return Parse<NewsResult>(t.Call("GET", path, nullptr, false), [](const json& b,
                                                                             NewsResult& out) {
                // One entry with a missing or mistyped field fails the whole list, because Parse
                // then discards the entries read so far.
                for (const json& n : b.at("news"))
                    out.news.push_back(NewsEntry{
                        n.at("news_id").get<std::string>(), n.at("timestamp").get<std::string>(),
                        n.at("title").get<std::string>(), n.at("body").get<std::string>()});
            });
        },
        std::move(done));
}

// Delivers the same moment as text and as Unix milliseconds; both must be present.
void Client::LoadServerTime(Callback<TimeResult> done) {
    Send<TimeResult>(
        "time",
        [](ClientTransport& t) {
            return Parse<TimeResult>(t.Call("GET", "/v1/time", nullptr, false),
                                     [](const json& b, TimeResult& out) {
                                         out.time = b.at("time").get<std::string>();
                                         out.unix_ms = b.at("unix_ms").get<int64_t>();
                                     });
        },
        std::move(done));
}

void Client::LoadFriends(Callback<FriendsResult> done) {
    Send<FriendsResult>(
        "friends",
        [](ClientTransport& t) {
            return Parse<FriendsResult>(
                t.Call("GET", "/v1/friends", nullptr, true), [](const json& b, FriendsResult& out) {
                    // The display name may be null, but a friend without a user name fails the
                    // answer.
                    for (const json& f : b.at("friends"))
                        out.friends.push_back(FriendEntry{f.at("player_id").get<std::string>(),
                                                          f.at("username").get<std::string>(),
                                                          OptText(f, "display_name")});
                });
        },
        std::move(done));
}

// The kind does not include the name: two quick calls send both requests, but the first callback
// is dropped if its answer has not been delivered by then.
void Client::AddFriend(const std::string& username, Callback<Status> done) {
    json body{{"username", username}};
    Send<Status>(
        "friend-add",
        [body](ClientTransport& t) {
            return StatusOnly(t.Call("POST", "/v1/friends", body, true));
        },
        std::move(done));
}

void Client::RemoveFriend(const std::string& playerId, Callback<Status> done) {
    std::string path = "/v1/friends/" + EncodePathSegment(playerId);
    Send<Status>(
        "friend-remove",
        [path](ClientTransport& t) { return StatusOnly(t.Call("DELETE", path, nullptr, true)); },
        std::move(done));
}

// Sends an empty object as the body, since the backend takes the player from the session.
void Client::RequestRelayTicket(Callback<RelayTicketResult> done) {
    Send<RelayTicketResult>(
        "relay-ticket",
        [](ClientTransport& t) {
            return Parse<RelayTicketResult>(
                t.Call("POST", "/v1/relay-ticket", json::object(), true),
                [](const json& b, RelayTicketResult& out) {
                    // The user name, or the player id for a guest; the ticket is issued for
                    // exactly this id.
                    out.user_id = b.at("user_id").get<std::string>();
                    out.ticket = b.at("ticket").get<std::string>();
                    // In Unix seconds, unlike the milliseconds of LoadServerTime.
                    out.expires = b.at("expires").get<int64_t>();
                });
        },
        std::move(done));
}

}  // namespace backend
