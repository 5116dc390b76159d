#pragma once
// The game's one client of its backend: the device's login identity and the
// login file, the guest and account logins, registration and display name,
// the cloud record with its session and version rules, statistics and
// leaderboards, the title news, the server time, and the relay tickets the
// match connection presents.
//
// Identity. An account is reached by its custom login id (_uniqueID), kept
// in the login file "save_info.dat" and in the profile. The first guest
// login creates the account. The id is a login secret: it, the session
// token, passwords, e-mail addresses and profile text are never logged.
//
// The cloud record holds the profile's stored line ("save"), the writer's
// version ("ver"), session ("session") and save count ("count"). Each run
// has its own random session; the start-up writes the record with it (the
// run now owns the record), and a checked save hands over to a newer owner:
// when another run's session is in the record, the record becomes the local
// profile, "other_device_error" shows and the game quits. A record written
// by a newer version stops the game at "low_version".
//
// Every request answers on the main thread on a later frame, once; a newer
// request of a kind replaces the older one's callback. Callbacks may be
// empty. One holder object "BackendManager" lives across scenes; the state
// is per client.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "online/news_filter.h"
#include "platform/core/component.h"
#include "platform/core/engine_local.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace backend {
class Client;
struct LoginResult;
struct RecordResult;
}  // namespace backend

// One row of a leaderboard's top list.
struct RankerInfo {
    std::string _nickName;
    int _score = 0;
};

// A ticket the relay accepts for this account; userId is what the relay
// knows the player by (its user name, or the account's player id).
struct RelayTicket {
    std::string userId;
    std::string ticket;
    int64_t expires = 0;  // unix seconds
};

class BackendManager : public engine::Behaviour {
public:
    using LoginCallback = std::function<void(bool success)>;
    // 0 on success, else the backend's error code.
    using RegisterCallback = std::function<void(int code)>;
    using SaveCallback = std::function<void(bool success)>;
    // (success, the record's "save", "count", "session").
    using LoadCallback =
        std::function<void(bool success, const std::string& data, int count, int64_t session)>;
    using TicketCallback = std::function<void(const std::optional<RelayTicket>&)>;

    static constexpr const char* SAVE_INFO_FILE = "save_info.dat";
    // A checked save that could not read or write the record tries again
    // this much later.
    static constexpr float kCheckRetrySeconds = 30.0f;
    // A cached relay ticket is used while it has at least this long left.
    static constexpr int64_t kTicketMarginSeconds = 60;

    // Finds the existing holder or creates one; only a created holder stamps
    // this run's session. Later calls do nothing.
    static void Initialize();

    // ---- identity and the login file ----
    // The custom login id of this device. The profile sets it on a reset and
    // a load and writes it on a save.
    static inline engine::EngineLocal<std::string> _uniqueID;
    static const std::string& GetUniqueID() { return _uniqueID; }
    // Reads the login file. False when it is absent, or when it holds no id
    // that can log in (a damaged file then counts as absent). A file with a
    // usable id but other faults is logged and counts as read.
    static bool LoadLoginInfo();
    // Sets the registered flag and replaces the login file; false (logged)
    // when it could not be written.
    static bool SaveLoginInfo(bool reg);
    static bool IsRegistered() { return _registerd; }
    static bool IsLoggedIn();
    static const std::optional<std::string>& GetEmail() { return _email; }
    // The account's user name; none before a login and for a guest account.
    static const std::optional<std::string>& GetUsername() { return _username; }
    // The backend's id of the logged-in account; empty before a login.
    static std::string GetPlayerId();

    // ---- logins ----
    // Guest login by the custom login id, creating the account when none
    // exists. Already logged in: nothing is sent and the callback is not
    // called.
    static void Login(LoginCallback callback);
    // Account login by user name and password. The user name is taken from
    // the server's answer once the login succeeds.
    static void Login(const std::string& id, const std::string& pw, LoginCallback callback);
    // Ends the session: pending answers are dropped and the next guest
    // login is sent.
    static void Logout();
    // Adds e-mail, user name and password to the logged-in account.
    static void Register(const std::string& email, const std::string& id, const std::string& pw,
                         RegisterCallback callback);
    // The display name that leaderboards show; no answer.
    static void SetNickname(const std::string& nickname);

    // ---- the cloud record ----
    // Writes the record with this run's session. None or empty data is
    // refused (false) without a request.
    static void Save(const std::optional<std::string>& data, int count, SaveCallback callback);
    // Reads the record: (true, "", 0, 0) when it has no "save"; (false, "",
    // 0, 0) when it could not be read. A record of a newer version shows
    // "low_version" and quits instead of answering.
    static void Load(LoadCallback callback);
    // Reads the record; when another run's session is in it, hands over
    // (see above). Otherwise writes it only if the record still holds this
    // run's session (or none), so a hand-over between the read and the write
    // is caught too. A failed read or write writes nothing and tries again
    // later; the callback hears the final outcome.
    static void SaveWithCheck(const std::optional<std::string>& data, int count,
                              SaveCallback callback);
    // This run's session: a random positive number made with the holder.
    static int64_t GetSession() { return _session; }

    // ---- statistics and leaderboards (nothing while logged out) ----
    // "Rank" and "Team" only when 0 or more, then "Kill" and "Time".
    static void SendScore(int single, int team, int kill, int64_t time);
    static void SendZombieScore(int point);
    // The player's own position on a board, into the cache.
    static void LoadRank(const std::string& leaderboardName);
    // Cached 1-based position, -1 when none.
    static int GetRank(const std::string& leaderboardName);
    // The cached position as text, "-" when 0 or less or none.
    static std::string GetRankString(const std::string& leaderboardName);
    // The top of a board, into the cache.
    static void LoadLeaderboard(const std::string& leaderboardName);
    // The cached top list; null when none arrived.
    static const std::vector<RankerInfo>* GetRankerList(const std::string& name);

    // ---- server time ----
    static void LoadTime();
    // A server time arrived since the latest LoadTime.
    static bool IsUpdateNetworkTime() { return _isNetworkSync; }
    // The server time in whole seconds since 0001-01-01 (UTC), as last
    // received; until one arrives, the device clock when the manager was
    // first used. With addDeviceTime it is advanced by the device time that
    // has passed since it arrived.
    static int64_t GetNetworkTime(bool addDeviceTime);

    // ---- news ----
    static void LoadNews();
    static const std::vector<NewsData>& GetNewsList() { return _newsList; }

    // ---- relay tickets ----
    // A ticket for the logged-in account: the cached one while it has time
    // left, else a fresh one from the backend; none while logged out or
    // when the backend refuses. Always answers, once.
    static void GetRelayTicket(TicketCallback callback);

private:
    struct Link;
    static Link& L();
    static backend::Client* Client();
    // Runs fn on a later frame (answers for requests that were never sent).
    static void Later(std::function<void()> fn);
    // Device clock in 100-nanosecond ticks since 0001-01-01 (UTC).
    static int64_t DeviceTicks();
    static void EnsureTimeReference();

    static void OnLoginSuccess(const backend::LoginResult& result, bool accountLogin);
    static void OnLoginFailure(const backend::LoginResult& result);
    static void LoadResult(const backend::RecordResult& result, const LoadCallback& callback);
    static void CheckCallback(bool success, const std::string& data, int count, int64_t session);
    static void CheckedWrite();
    static void CheckFailed(const char* what);
    static void OtherDevice(const std::string& data, int64_t session);
    engine::Sequence RetryCheck();
    static void OtherDevicePopup(int id, const std::string& button);
    static void ExitPopupCallback(int id, const std::string& button);
    static void FabError(const char* what, int httpStatus, int code, const std::string& error);

    static inline engine::EngineLocal<engine::Ref<BackendManager>> _instance;
    static inline engine::EngineLocal<int64_t> _session{0};
    static inline engine::EngineLocal<bool> _registerd{false};
    static inline engine::EngineLocal<std::optional<std::string>> _username;
    static inline engine::EngineLocal<std::optional<std::string>> _email;
    static inline engine::EngineLocal<LoginCallback> _loginSuccessCallback;
    static inline engine::EngineLocal<RegisterCallback> _registerCallback;
    // The pending checked save.
    static inline engine::EngineLocal<int> _checkCount{0};
    static inline engine::EngineLocal<std::optional<std::string>> _saveData;
    static inline engine::EngineLocal<SaveCallback> _saveCallback;
    static inline engine::EngineLocal<std::map<std::string, int>> _rank;
    static inline engine::EngineLocal<std::map<std::string, std::vector<RankerInfo>>> _rankerList;
    static inline engine::EngineLocal<bool> _isNetworkSync{false};
    static inline engine::EngineLocal<std::vector<NewsData>> _newsList;
    // Ticks of the latest server time, and the device ticks when it arrived.
    static inline engine::EngineLocal<bool> _hasTimeReference{false};
    static inline engine::EngineLocal<int64_t> _networkTime{0};
    static inline engine::EngineLocal<int64_t> _networkLoadTime{0};
};
