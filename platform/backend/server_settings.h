#pragma once
// Everything the server can be told: the title it serves, the relay ticket
// key and the limits. Defaults suit a public server; a settings file (a JSON
// object, keys as below) changes any of them:
//
//   "title_id"                      text, 1-64 printable ASCII
//   "relay_ticket_key"              64 hex digits (a secret: never built in)
//   "relay_ticket_lifetime_seconds" 1 .. 86400
//   "max_body_bytes"                1024 .. 64 MiB
//   "rate_per_address"              {"per_second": n, "burst": n}  (0: off)
//   "rate_per_token"                {"per_second": n, "burst": n}  (0: off)
//   "password_hash"                 "interactive", "moderate", "minimum" or
//                                   {"ops_limit": n, "mem_limit": n}
//   "durability"                    "full" or "normal"
//   "worker_threads"                1 .. 256
//   "password_hash_threads"         1 .. 64
//   "max_connections"               1 .. 100000
//   "max_connections_per_address"   1 .. 100000
//   "request_timeout_seconds"       1 .. 600
//   "keep_alive_timeout_seconds"    1 .. 3600
//   "leaderboards"                  the boards kept, by name: a list of up to
//                                   64 names of 1-64 printable ASCII, no "/"

#include "platform/backend/database.h"
#include "platform/backend/password_hasher.h"
#include "platform/backend/rate_limiter.h"
#include "platform/ticket/relay_ticket.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ServerSettings {
    std::string title_id = "ashfallow";
    std::optional<ticket::Key> relay_ticket_key;
    int64_t relay_ticket_lifetime_seconds = 3600;
    size_t max_body_bytes = 1024 * 1024;
    RateLimit rate_per_address{50, 100};
    RateLimit rate_per_token{10, 30};
    PasswordHashCost password_hash = PasswordHashCost::Interactive();
    Durability durability = Durability::Full;
    size_t worker_threads = 16;  // requests that use the database, at once
    size_t password_hash_threads = 2;
    size_t max_connections = 1024;
    size_t max_connections_per_address = 256;
    // A request must arrive whole, and its answer be taken, within this.
    int64_t request_timeout_ms = 30000;
    // A connection with no request under way is closed after this.
    int64_t keep_alive_timeout_ms = 5000;
    // Statistics and boards of other names are refused; none by default
    // (the game's programs pass the game's names).
    std::vector<std::string> leaderboards;
};

// Applies the keys of a settings file's text over `settings`. An unknown key
// or a bad value throws SettingsError naming it; `settings` is then unchanged.
void ApplySettingsJson(std::string_view text, ServerSettings& settings);

bool IsValidTitleId(std::string_view id);

}  // namespace backend
