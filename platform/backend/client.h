#pragma once
// The game's client of the backend. Every request runs on the client's own
// worker thread; its result comes back once, on the main thread, through the
// engine's main-thread queue, so always on a later frame than the request.
//
// One request per kind is pending at a time: a newer request of the same kind
// replaces the older one's callback, which is then never called. The older
// request still reaches the server (a statistics post is not lost because a
// second one followed); only its answer is dropped. Kinds: the two logins
// share one; each leaderboard name has its own for the top list and for the
// caller's row; friend add and friend remove are separate kinds.
//
// Callbacks may be empty. All methods are for the main thread. Destroying the
// client drops every pending callback.

#include "platform/backend/client_results.h"
#include "platform/core/main_thread_queue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend {

class Client {
public:
    struct Options {
        std::string base_url;  // "http://127.0.0.1:8080", no path
        std::string title_id;
        int timeout_ms = 10000;
    };

    template <typename Result>
    using Callback = std::function<void(const Result&)>;

    Client(Options options, engine::MainThreadQueue& queue);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // True from a successful login's delivery until a request is refused for a
    // missing or expired session.
    bool IsLoggedIn() const;
    // The account of the latest successful login; empty before.
    const std::string& player_id() const;

    void LoginWithCustomId(const std::string& customId, bool create, Callback<LoginResult> done);
    void LoginWithPassword(const std::string& username, const std::string& password,
                           Callback<LoginResult> done);
    // Status code 0 on success, else 1005-1010 and the other API codes.
    void Register(const std::string& email, const std::string& username,
                  const std::string& password, Callback<Status> done);
    void SetDisplayName(const std::string& displayName, Callback<Status> done);

    void ReadRecord(Callback<RecordResult> done);
    // Merges `data` into the record. With `expectedSession`, a record whose
    // stored "session" is another non-empty text is left alone and the result
    // is 409 / 1020 carrying the stored record.
    void WriteRecord(const CloudRecord& data, const std::optional<std::string>& expectedSession,
                     Callback<RecordResult> done);

    void PostStatistics(const std::vector<Statistic>& statistics, Callback<Status> done);
    void LoadLeaderboard(const std::string& name, int start, int max,
                         Callback<LeaderboardResult> done);
    // The caller's own row: no rows when the caller has no value on that board.
    void LoadOwnLeaderboardRow(const std::string& name, Callback<LeaderboardResult> done);

    void LoadNews(int max, Callback<NewsResult> done);
    void LoadServerTime(Callback<TimeResult> done);

    void LoadFriends(Callback<FriendsResult> done);
    void AddFriend(const std::string& username, Callback<Status> done);
    void RemoveFriend(const std::string& playerId, Callback<Status> done);

    void RequestRelayTicket(Callback<RelayTicketResult> done);

private:
    struct MainState;
    class Worker;

    template <typename Result, typename Perform>
    void Send(std::string kind, Perform perform, Callback<Result> done);

    std::shared_ptr<MainState> state_;
    engine::MainThreadQueue& queue_;
    std::unique_ptr<Worker> worker_;
    std::string title_id_;
};

}  // namespace backend
