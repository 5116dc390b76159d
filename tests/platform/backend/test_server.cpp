/*
 * Runs a real server in the test process and talks to it over loopback HTTP. The constructor
 * settles the settings and then starts the server through Restart, which can be called again on
 * the same database. Call sends one request, and the player helpers are built on it; they throw
 * when setup fails, so a test does not go on with an unusable token. Snapshot bypasses the server
 * and reads the database file itself, to show what a request really changed.
 */
#include "tests/platform/backend/test_server.h"

#include <httplib.h>
#include <sqlite3.h>

#include <stdexcept>

namespace backendtest {

backend::ServerSettings TestSettings() {
    backend::ServerSettings s;
    s.title_id = kTitle;
    // The key is optional, so it must hold a value before fill can write into it.
    s.relay_ticket_key = ticket::Key{};
    s.relay_ticket_key->fill(7);
    s.password_hash = backend::PasswordHashCost::Minimum();
    s.rate_per_address = {0, 0};
    s.rate_per_token = {0, 0};
    s.durability = backend::Durability::Normal;
    s.worker_threads = 8;
    s.leaderboards = {"Rank", "Team", "Kill", "Time", "Zombie"};
    return s;
}

// The path can be built from the directory because dir_ is declared first. It also means the
// server is destroyed before the directory its database lies in.
TestServer::TestServer(std::function<void(backend::ServerSettings&)> adjust)
    : db_path_(dir_ / "backend.db"),
      settings_(TestSettings()),
      clock_(std::make_shared<backend::ManualClock>(kStartMs)) {
    // An empty function would throw if called. The change has to come before Restart, which hands
    // the settings to the server.
    if (adjust) adjust(settings_);
    Restart();
}

TestServer::~TestServer() = default;

void TestServer::Restart() {
    // The old server must be gone before a new one opens the same database. The clock is shared
    // and keeps its time, while the random source starts again from seed 42. Port 0 lets the
    // system choose, so the port and url may differ afterwards.
    server_.reset();
    server_ = std::make_unique<backend::Server>(backend::ServerOptions{
        db_path_, settings_, clock_, std::make_shared<backend::SeededRandom>(42)});
    port_ = server_->Start("127.0.0.1", 0);
}

std::string TestServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

Reply TestServer::Call(const std::string& method, const std::string& path, const std::string& body,
                       const std::string& token) const {
    httplib::Client client("127.0.0.1", port_);
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    httplib::Request req;
    req.method = method;
    req.path = path;
    req.headers = headers;
    req.body = body;
    if (!body.empty()) req.set_header("Content-Type", "application/json");
    auto res = client.send(req);
    if (!res) throw std::runtime_error("no answer from the test server");
    Reply r;
    r.status = res->status;
    r.raw = res->body;
    // With exceptions off, a body that is not JSON gives a discarded value instead of throwing;
    // raw still has the text.
    r.body = json::parse(res->body, nullptr, false);
    // Only the first of several headers with the same name is kept.
    for (auto& [name, value] : res->headers) r.headers.try_emplace(name, value);
    return r;
}

std::pair<std::string, std::string> TestServer::NewPlayer(const std::string& customId) {
    Reply r = Call("POST", "/v1/login/custom",
                   json{{"title_id", kTitle}, {"custom_id", customId}, {"create", true}});
    if (r.status != 200) throw std::runtime_error("login failed: " + r.raw);
    return {r.body["session_token"], r.body["player_id"]};
}

std::pair<std::string, std::string> TestServer::NewRegisteredPlayer(const std::string& username) {
    // Registration is done with the token from this login, and that same token is returned.
    auto player = NewPlayer("device-of-" + username + "-0123456789");
    Reply r = Call("POST", "/v1/account/register",
                   json{{"email", username + "@example.com"},
                        {"username", username},
                        {"password", "secret-" + username}},
                   player.first);
    if (r.status != 200) throw std::runtime_error("register failed: " + r.raw);
    return player;
}

std::string TestServer::Snapshot() const {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(db_path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the test database");
    std::string out;
    // The fixed order makes two snapshots of equal data compare equal as text.
    for (const char* sql :
         {"SELECT * FROM accounts ORDER BY player_id", "SELECT * FROM record_values ORDER BY 1, 2",
          "SELECT * FROM statistics ORDER BY 1, 2", "SELECT * FROM friends ORDER BY 1, 2",
          "SELECT * FROM news ORDER BY 1"}) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                auto* text = sqlite3_column_text(stmt, i);
                // NULL is written out so that it differs from an empty string. The pointer is
                // copied at once, as SQLite may free it on the next step.
                out += text ? reinterpret_cast<const char*>(text) : "<null>";
                out += '|';
            }
            out += '\n';
        }
        sqlite3_finalize(stmt);
        out += "--\n";
    }
    sqlite3_close(db);
    return out;
}

}  // namespace backendtest
