#pragma once
// A real backend server on a loopback port with a temporary database, a
// manual clock and seeded randomness, plus a raw HTTP caller for checking
// statuses and bodies exactly.

#include "platform/backend/clock.h"
#include "platform/backend/random_source.h"
#include "platform/backend/server.h"
#include "tests/support/temp_dir.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace backendtest {

using nlohmann::json;

struct Reply {
    int status = 0;
    json body;
    std::string raw;
    std::map<std::string, std::string> headers;
};

inline constexpr int64_t kStartMs = 1767225600000;  // 2026-01-01T00:00:00Z
inline constexpr char kTitle[] = "test-title";

class TestServer {
public:
    // `adjust` may change the settings before the server starts.
    explicit TestServer(std::function<void(backend::ServerSettings&)> adjust = {});
    ~TestServer();

    std::string url() const;
    int port() const { return port_; }
    backend::Server::Counters counters() const { return server_->counters(); }
    backend::ManualClock& clock() { return *clock_; }
    const std::filesystem::path& db_path() const { return db_path_; }
    backend::ServerSettings& settings() { return settings_; }

    Reply Call(const std::string& method, const std::string& path, const std::string& body = "",
               const std::string& token = "") const;
    Reply Call(const std::string& method, const std::string& path, const char* body,
               const std::string& token = "") const {
        return Call(method, path, std::string(body), token);
    }
    Reply Call(const std::string& method, const std::string& path, const json& body,
               const std::string& token = "") const {
        return Call(method, path, body.dump(), token);
    }

    // Logs in (creating the account) and returns {token, player_id}.
    std::pair<std::string, std::string> NewPlayer(const std::string& customId);
    // A new player with a registered user name; returns {token, player_id}.
    std::pair<std::string, std::string> NewRegisteredPlayer(const std::string& username);

    // Every row of every table, as text: equal snapshots mean nothing changed.
    std::string Snapshot() const;

    void Restart();

private:
    testsupport::TempDir dir_;
    std::filesystem::path db_path_;
    backend::ServerSettings settings_;
    std::shared_ptr<backend::ManualClock> clock_;
    std::unique_ptr<backend::Server> server_;
    int port_ = 0;
};

// The settings tests run with: cheap password hashes, no rate limits.
backend::ServerSettings TestSettings();

}  // namespace backendtest
