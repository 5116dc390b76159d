// Backend throughput against bare SQLite. Each case runs in one go:
//   1. the bare rate: the rows the requests write, inserted with plain SQLite
//      calls (one transaction per request, same schema, WAL, same durability);
//   2. the server rate: the same requests over loopback HTTP from N clients.
// Counters: requests per second of each, their ratio (target >= 0.5) and the
// server's latency percentiles.

#include "platform/backend/database.h"
#include "platform/backend/random_source.h"
#include "platform/backend/schema.h"
#include "platform/backend/server.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sodium.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kRequests = 1200;
constexpr backend::Durability kDurability = backend::Durability::Full;
const std::string kSave(2048, 'S');  // about the size of a stored profile line

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ashfallow-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Plain SQLite: the file the server would have, written without the server.
class BareSqlite {
public:
    explicit BareSqlite(const std::filesystem::path& path) {
        { backend::Database schema(path, kDurability); }  // same tables and pragmas
        sqlite3_open(path.c_str(), &db_);
        Exec("PRAGMA journal_mode=WAL");
        Exec(kDurability == backend::Durability::Full ? "PRAGMA synchronous=FULL"
                                                      : "PRAGMA synchronous=NORMAL");
    }
    ~BareSqlite() {
        for (auto* s : stmts_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        stmts_.push_back(s);
        return s;
    }
    static void Text(sqlite3_stmt* s, int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    static void Step(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error("bare insert failed");
        sqlite3_reset(s);
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> stmts_;
};

std::string Hex32(int n, char tag) {
    std::string s(32, '0');
    s[0] = tag;
    std::string d = std::to_string(n);
    std::copy(d.begin(), d.end(), s.end() - static_cast<long>(d.size()));
    return s;
}

std::string LoginCustomId(int i) {
    return "bench-device-" + std::to_string(i) + "-0123456789";
}

// The row a creating login writes: a random player id and the custom id's hash,
// as the server makes them, so both sides fill the same indexes the same way.
double BareLogins(const std::filesystem::path& path) {
    BareSqlite db(path);
    backend::SeededRandom random(1);
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < kRequests; ++i) {
        std::string id = LoginCustomId(i);
        unsigned char hash[crypto_generichash_BYTES];
        crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(id.data()),
                           id.size(), nullptr, 0);
        char hex[sizeof hash * 2 + 1];
        sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
        rows.emplace_back(random.Hex(16), hex);
    }
    auto* insert =
        db.Prepare("INSERT INTO accounts (player_id, custom_id_hash, created_ms) VALUES (?, ?, ?)");
    auto start = Clock::now();
    for (int i = 0; i < kRequests; ++i) {
        db.Exec("BEGIN IMMEDIATE");
        BareSqlite::Text(insert, 1, rows[static_cast<size_t>(i)].first);
        BareSqlite::Text(insert, 2, rows[static_cast<size_t>(i)].second);
        sqlite3_bind_int64(insert, 3, i);
        BareSqlite::Step(insert);
        db.Exec("COMMIT");
    }
    return kRequests / std::chrono::duration<double>(Clock::now() - start).count();
}

double BareRecordWrites(const std::filesystem::path& path, int players) {
    BareSqlite db(path);
    auto* account =
        db.Prepare("INSERT INTO accounts (player_id, custom_id_hash, created_ms) VALUES (?, ?, 0)");
    for (int p = 0; p < players; ++p) {
        BareSqlite::Text(account, 1, Hex32(p, 'p'));
        BareSqlite::Text(account, 2, Hex32(p, 'h'));
        BareSqlite::Step(account);
    }
    auto* put = db.Prepare(
        "INSERT INTO record_values (player_id, name, value) VALUES (?, ?, ?)"
        " ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value");
    auto start = Clock::now();
    for (int i = 0; i < kRequests; ++i) {
        std::string player = Hex32(i % players, 'p');
        db.Exec("BEGIN IMMEDIATE");
        for (auto& [k, v] : {std::pair<std::string, std::string>{"save", kSave},
                             {"ver", "1.0.0"},
                             {"session", "63900000000"},
                             {"count", std::to_string(i)}}) {
            BareSqlite::Text(put, 1, player);
            BareSqlite::Text(put, 2, k);
            BareSqlite::Text(put, 3, v);
            BareSqlite::Step(put);
        }
        db.Exec("COMMIT");
    }
    return kRequests / std::chrono::duration<double>(Clock::now() - start).count();
}

struct ServerRun {
    double per_second = 0;
    double seconds = 0;
    std::vector<double> latencies_ms;
};

std::unique_ptr<backend::Server> StartServer(const std::filesystem::path& db, int clients) {
    backend::ServerSettings s;
    s.relay_ticket_key = ticket::RandomKey();
    s.title_id = "bench";
    s.durability = kDurability;
    s.rate_per_address = {0, 0};
    s.rate_per_token = {0, 0};
    s.worker_threads = static_cast<size_t>(std::max(8, clients + 2));
    auto server = std::make_unique<backend::Server>(backend::ServerOptions{db, s, {}, {}});
    server->Start("127.0.0.1", 0);
    return server;
}

// `clients` threads share kRequests requests; `request(client, http, i)` makes
// request i and returns whether it succeeded.
template <typename Setup, typename Request>
ServerRun RunClients(int port, int clients, Setup setup, Request request) {
    std::vector<std::vector<double>> lat(static_cast<size_t>(clients));
    std::atomic<int> next{0}, failed{0}, ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            auto state = setup(c, http);
            ++ready;
            while (!go) std::this_thread::yield();
            for (int i; (i = next++) < kRequests;) {
                auto t0 = Clock::now();
                if (!request(state, http, i)) ++failed;
                lat[static_cast<size_t>(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
        });
    }
    while (ready < clients) std::this_thread::yield();
    auto start = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    ServerRun run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.per_second = kRequests / run.seconds;
    for (auto& l : lat) run.latencies_ms.insert(run.latencies_ms.end(), l.begin(), l.end());
    std::sort(run.latencies_ms.begin(), run.latencies_ms.end());
    if (failed) throw std::runtime_error(std::to_string(failed.load()) + " requests failed");
    return run;
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1,
                           static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}

void Report(benchmark::State& state, double bare, const ServerRun& run) {
    state.SetIterationTime(run.seconds);
    state.counters["server_per_s"] = run.per_second;
    state.counters["sqlite_per_s"] = bare;
    state.counters["ratio"] = run.per_second / bare;
    state.counters["p50_ms"] = Percentile(run.latencies_ms, 0.50);
    state.counters["p90_ms"] = Percentile(run.latencies_ms, 0.90);
    state.counters["p99_ms"] = Percentile(run.latencies_ms, 0.99);
}

json LoginBody(const std::string& id) {
    return json{{"title_id", "bench"}, {"custom_id", id}, {"create", true}};
}

void BM_CustomIdLogins(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ScratchDir dir;
        double bare = BareLogins(dir / "bare.db");
        auto server = StartServer(dir / "server.db", clients);
        ServerRun run = RunClients(
            server->port(), clients, [](int, httplib::Client&) { return 0; },
            [](int, httplib::Client& http, int i) {
                auto res = http.Post("/v1/login/custom", LoginBody(LoginCustomId(i)).dump(),
                                     "application/json");
                return res && res->status == 200;
            });
        Report(state, bare, run);
    }
}

void BM_RecordWrites(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ScratchDir dir;
        double bare = BareRecordWrites(dir / "bare.db", clients);
        auto server = StartServer(dir / "server.db", clients);
        ServerRun run = RunClients(
            server->port(), clients,
            [](int c, httplib::Client& http) {
                auto res =
                    http.Post("/v1/login/custom",
                              LoginBody("bench-writer-" + std::to_string(c) + "-0123456789").dump(),
                              "application/json");
                if (!res || res->status != 200) throw std::runtime_error("bench login failed");
                return httplib::Headers{
                    {"Authorization",
                     "Bearer " + json::parse(res->body)["session_token"].get<std::string>()}};
            },
            [](const httplib::Headers& auth, httplib::Client& http, int i) {
                json body{{"data",
                           {{"save", kSave},
                            {"ver", "1.0.0"},
                            {"session", "63900000000"},
                            {"count", std::to_string(i)}}},
                          {"expected_session", "63900000000"}};
                auto res = http.Post("/v1/record", auth, body.dump(), "application/json");
                return res && res->status == 200;
            });
        Report(state, bare, run);
    }
}

BENCHMARK(BM_CustomIdLogins)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordWrites)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
