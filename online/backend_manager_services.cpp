// BackendManager: statistics and leaderboards, the server time, the news and
// the relay tickets.

#include <string>
#include <utility>

#include "foundation/strings/string_manager.h"
#include "online/backend_link.h"
#include "online/backend_manager.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {

// Reports scores and keeps local copies of what the backend publishes: ranks, top lists, the
// server time, news and relay tickets. The Load methods only send a request; its answer fills a
// static cache on a later frame, and the getters read that cache without waiting. A failed answer
// is logged and leaves the cached data as it was. Relay tickets differ in that the caller gets a
// callback, and they depend on the server time kept here to judge whether a cached ticket is still
// good.
constexpr int64_t kTicksPerSecond = 10'000'000;
// The backend's own default length of a top list and of the news.
constexpr int kTopListLength = 10;
constexpr int kNewsLength = 10;

}  // namespace

// ---------------------------------------------------------------- statistics

void BackendManager::SendScore(int single, int team, int kill, int64_t time) {
    // Being logged in implies an existing client, so Client() below needs no null check.
    if (!IsLoggedIn()) return;
    std::vector<backend::Statistic> list;
    // A negative value means "not to be reported": single -1 and team 3 send "Team", "Kill" and
    // "Time".
    if (single >= 0) list.push_back({"Rank", single});
    if (team >= 0) list.push_back({"Team", team});
    list.push_back({"Kill", kill});
    list.push_back({"Time", time});
    Client()->PostStatistics(list, [](const backend::Status& s) {
        if (s.ok())
            engine::Log::Debug("send score success");
        else
            FabError("send score", s.http_status, s.code, s.error);
    });
}

void BackendManager::SendZombieScore(int point) {
    if (!IsLoggedIn()) return;
    Client()->PostStatistics({{"Zombie", point}}, [](const backend::Status& s) {
        if (s.ok())
            engine::Log::Debug("send zombie score success");
        else
            FabError("send zombie score", s.http_status, s.code, s.error);
    });
}

void BackendManager::LoadRank(const std::string& leaderboardName) {
    if (!IsLoggedIn()) return;
    Client()->LoadOwnLeaderboardRow(leaderboardName, [](const backend::LeaderboardResult& r) {
        if (!r.status.ok()) {
            FabError("rank", r.status.http_status, r.status.code, r.status.error);
            return;
        }
        // Anything but exactly one row says nothing clear about the player, so the cached position
        // stays.
        if (r.rows.size() != 1) return;
        // Positions count from 0 in the answer and from 1 in the cache: the leader's 0 becomes 1.
        const int position = static_cast<int>(r.rows[0].position + 1);
        // Filed under the name in the answer, so answers for several boards may arrive in any
        // order.
        _rank.value()[r.name] = position;
        engine::Log::Debugf("rank {} : {}", r.name, position);
    });
}

int BackendManager::GetRank(const std::string& leaderboardName) {
    auto it = _rank->find(leaderboardName);
    return it == _rank->end() ? -1 : it->second;
}

std::string BackendManager::GetRankString(const std::string& leaderboardName) {
    int rank = GetRank(leaderboardName);
    return rank > 0 ? std::to_string(rank) : "-";
}

// Needs only a client, not a login, unlike LoadRank.
void BackendManager::LoadLeaderboard(const std::string& leaderboardName) {
    backend::Client* c = Client();
    if (!c) return;
    c->LoadLeaderboard(leaderboardName, 0, kTopListLength, [](const backend::LeaderboardResult& r) {
        if (!r.status.ok()) {
            FabError("leaderboard", r.status.http_status, r.status.code, r.status.error);
            return;
        }
        // The name is the cache key; without it the list could not be found again.
        if (r.name.empty()) {
            engine::Log::Error("a leaderboard answer without its name");
            return;
        }
        engine::Log::Debugf("leaderboard success : {}", r.name);
        // An empty answer does not clear a list that arrived earlier.
        if (r.rows.empty()) return;
        std::vector<RankerInfo> list;
        for (const backend::LeaderboardRow& row : r.rows) {
            RankerInfo info;
            info._nickName = row.display_name && !row.display_name->empty() ? *row.display_name
                                                                            : "Player_Unknown";
            info._score = row.value;
            list.push_back(std::move(info));
        }
        _rankerList.value()[r.name] = std::move(list);
    });
}

// The pointer leads into the cache. A later answer for the same board replaces the list's
// contents, so do not keep references to its rows across frames.
const std::vector<RankerInfo>* BackendManager::GetRankerList(const std::string& name) {
    auto it = _rankerList->find(name);
    return it == _rankerList->end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- server time

void BackendManager::LoadTime() {
    // Cleared before the login check, so a call while logged out also ends with "not
    // synchronised".
    _isNetworkSync = false;
    if (!IsLoggedIn()) return;
    Client()->LoadServerTime([](const backend::TimeResult& r) {
        if (!r.status.ok()) {
            FabError("time", r.status.http_status, r.status.code, r.status.error);
            return;
        }
        engine::Log::Debugf("Time : {}", r.time);
        // Marks the reference as set before the server time is stored; otherwise the first later
        // call would replace it with the device clock.
        EnsureTimeReference();
        _networkTime = engine::kTicksAtUnixEpoch + r.unix_ms * 10'000;
        // Must be taken together with _networkTime, as GetNetworkTime measures the time passed
        // from this moment.
        _networkLoadTime = DeviceTicks();
        _isNetworkSync = true;
    });
}

int64_t BackendManager::GetNetworkTime(bool addDeviceTime) {
    EnsureTimeReference();
    if (!addDeviceTime) return _networkTime / kTicksPerSecond;
    // Only the difference of two device readings counts, so a wrongly set device clock cancels
    // out. With 25,000,000 ticks passed, the server time moves on by 2.5 s before the division
    // drops the fraction.
    return (_networkTime + DeviceTicks() - _networkLoadTime) / kTicksPerSecond;
}

// ---------------------------------------------------------------- news

void BackendManager::LoadNews() {
    backend::Client* c = Client();
    if (!c) return;
    c->LoadNews(kNewsLength, [](const backend::NewsResult& r) {
        if (!r.status.ok()) {
            engine::Log::Debugf("news failed: status {} code {}", r.status.http_status,
                                r.status.code);
            return;
        }
        // Local time minus UTC, in seconds: positive where local time is ahead.
        const int64_t offsetSeconds =
            (engine::SystemClock::LocalTicks() - DeviceTicks()) / kTicksPerSecond;
        // Replaces the whole list, already filtered for this app version and the language at the
        // time of the answer. A later language change needs another LoadNews.
        _newsList = newsfilter::Filter(r.news, engine::Device::facts().appVersion,
                                       StringManager::GetLanguage(), offsetSeconds);
    });
}

// ---------------------------------------------------------------- relay tickets

void BackendManager::GetRelayTicket(TicketCallback callback) {
    Link& link = L();
    // GetNetworkTime counts from the year 1 and a ticket's expiry from the Unix epoch, so the
    // seconds between the two are taken off.
    const int64_t nowUnix = GetNetworkTime(true) - engine::kTicksAtUnixEpoch / kTicksPerSecond;
    // With expiry at 1000, a ticket is still handed out at 940 (60 s left) but not at 941.
    if (link.ticket && link.ticket->expires - nowUnix >= kTicketMarginSeconds) {
        // A copy, because Logout may clear the cached ticket before the posted answer runs.
        std::optional<RelayTicket> ticket = link.ticket;
        Later([callback, ticket] {
            if (callback) callback(ticket);
        });
        return;
    }
    link.ticket.reset();
    if (!IsLoggedIn()) {
        engine::Log::Error("no relay ticket while logged out");
        Later([callback] {
            if (callback) callback(std::nullopt);
        });
        return;
    }
    link.ticketWaiting.push_back(std::move(callback));
    if (link.ticketRequested) return;  // one request answers everyone waiting
    link.ticketRequested = true;
    Client()->RequestRelayTicket([](const backend::RelayTicketResult& r) {
        Link& l = L();
        // Cleared before the callbacks run, so one that asks again after a refusal can send a new
        // request.
        l.ticketRequested = false;
        std::optional<RelayTicket> ticket;
        if (r.status.ok()) {
            ticket = RelayTicket{r.user_id, r.ticket, r.expires};
            l.ticket = ticket;
        } else {
            FabError("relay ticket", r.status.http_status, r.status.code, r.status.error);
        }
        // Moved out first: a callback may call GetRelayTicket, which can append to the member list
        // while this loop is running.
        std::vector<TicketCallback> waiting = std::move(l.ticketWaiting);
        l.ticketWaiting.clear();
        for (TicketCallback& cb : waiting)
            if (cb) cb(ticket);
    });
}
