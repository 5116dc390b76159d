#pragma once
// What the backend client hands to its callbacks. Every result starts with a
// Status; only ok() means the request did what it asked. A failure always has
// a non-zero code: the server's (error_codes.h), or kTransportFailure when no
// answer came, or kBadResponse when the answer was not what the API promises.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace backend {

struct Status {
    int http_status = 0;  // 0 when no answer came
    int code = 0;
    std::string error;  // for logs; never carries a secret

    bool ok() const { return code == 0 && http_status == 200; }
};

struct LoginResult {
    Status status;
    std::string player_id;
    bool created = false;                 // custom-id login only
    std::optional<std::string> username;  // none for a guest account
    std::optional<std::string> email;     // custom-id login only
};

// The cloud record: "save", "ver", "session", "count" as far as present.
using CloudRecord = std::map<std::string, std::string>;

struct RecordResult {
    Status status;
    // Read: the record. Refused conditional write (409, code 1020): the record
    // as stored.
    CloudRecord data;
};

struct Statistic {
    std::string name;  // a board the server keeps
    int64_t value = 0;
};

struct LeaderboardRow {
    int64_t position = 0;  // from 0
    std::string player_id;
    std::optional<std::string> display_name;
    int32_t value = 0;
};

struct LeaderboardResult {
    Status status;
    std::string name;  // the board asked for
    std::vector<LeaderboardRow> rows;
};

struct NewsEntry {
    std::string news_id;
    std::string timestamp;  // ISO 8601, UTC
    std::string title;
    std::string body;  // JSON text, for the game to parse
};

struct NewsResult {
    Status status;
    std::vector<NewsEntry> news;  // newest first
};

struct TimeResult {
    Status status;
    std::string time;  // ISO 8601, UTC
    int64_t unix_ms = 0;
};

struct FriendEntry {
    std::string player_id;
    std::string username;
    std::optional<std::string> display_name;
};

struct FriendsResult {
    Status status;
    std::vector<FriendEntry> friends;
};

struct RelayTicketResult {
    Status status;
    std::string user_id;  // what to present to the relay with the ticket
    std::string ticket;
    int64_t expires = 0;  // unix seconds
};

}  // namespace backend
