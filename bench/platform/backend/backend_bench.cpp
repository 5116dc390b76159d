// Backend throughput and latency against bare SQLite, side by side. Each case
// alternates, in rounds, between
//   - the bare rate: the rows the requests write, written with plain SQLite
//     calls from one thread (one transaction per request, same schema, WAL, the
//     server's synchronous setting): the most one connection does without
//     sharing commits;
//   - the server: the same requests over loopback HTTP from N clients,
// so that both meet the same load of the machine. Counters: requests per
// second of each, their ratio (target >= 0.5), the server's latency
// percentiles (target p99 < 10 ms at 16 and 64 clients) and, to tell a stall
// of the disk from one of the server, the p99 and the slowest of one bare
// transaction.

#include "platform/backend/account_store.h"
#include "platform/backend/database.h"
#include "platform/backend/random_source.h"
#include "platform/backend/server.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Enough requests that the 99th percentile at 64 clients rests on a few dozen
// samples, not on the two or three slowest.
constexpr int kRequests = 4000;
constexpr int kRounds = 8;
constexpr int kPerRound = kRequests / kRounds;
constexpr backend::Durability kDurability = backend::Durability::Full;
const std::string kSave(2048, 'S');  // about the size of a stored profile line

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
            throw std::runtime_error("bare open failed");
        Exec("PRAGMA journal_mode=WAL");
        Exec(kDurability == backend::Durability::Full ? "PRAGMA synchronous=FULL"
                                                      : "PRAGMA synchronous=NORMAL");
    }
    ~BareSqlite() {
        for (auto* s : stmts_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("bare ") + sql + " failed");
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error("bare prepare failed");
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

// The row a creating login writes: a player id and the custom id's hash, made
// as the server makes them (ids led by the time of creation, in the order of
// the inserts), so both sides fill the same indexes the same way.
class BareLogins {
public:
    explicit BareLogins(const std::filesystem::path& path) : db_(path) {
        backend::SeededRandom random(1);
        for (int i = 0; i < kRequests; ++i) {
            std::string id = LoginCustomId(i);
            unsigned char hash[crypto_generichash_BYTES];
            crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(id.data()),
                               id.size(), nullptr, 0);
            char hex[sizeof hash * 2 + 1];
            sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
            rows_.emplace_back(backend::accounts::NewPlayerId(i, random), hex);
        }
        insert_ = db_.Prepare(
            "INSERT INTO accounts (player_id, custom_id_hash, created_ms) VALUES (?, ?, ?)");
    }

    // Requests [first, first + count); returns the seconds taken.
    double Run(int first, int count) {
        auto start = Clock::now();
        for (int i = first; i < first + count; ++i) {
            auto t0 = Clock::now();
            db_.Exec("BEGIN IMMEDIATE");
            BareSqlite::Text(insert_, 1, rows_[static_cast<size_t>(i)].first);
            BareSqlite::Text(insert_, 2, rows_[static_cast<size_t>(i)].second);
            sqlite3_bind_int64(insert_, 3, i);
            BareSqlite::Step(insert_);
            db_.Exec("COMMIT");
            latencies_ms.push_back(Since(t0) * 1000);
        }
        return Since(start);
    }

    std::vector<double> latencies_ms;  // of each transaction

private:
    BareSqlite db_;
    std::vector<std::pair<std::string, std::string>> rows_;
    sqlite3_stmt* insert_ = nullptr;
};

class BareRecordWrites {
public:
    BareRecordWrites(const std::filesystem::path& path, int players)
        : db_(path), players_(players) {
        auto* account = db_.Prepare(
            "INSERT INTO accounts (player_id, custom_id_hash, created_ms) VALUES (?, ?, 0)");
        for (int p = 0; p < players; ++p) {
            BareSqlite::Text(account, 1, Hex32(p, 'p'));
            BareSqlite::Text(account, 2, Hex32(p, 'h'));
            BareSqlite::Step(account);
        }
        put_ = db_.Prepare(
            "INSERT INTO record_values (player_id, name, value) VALUES (?, ?, ?)"
            " ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value");
    }

    double Run(int first, int count) {
        auto start = Clock::now();
        for (int i = first; i < first + count; ++i) {
            auto t0 = Clock::now();
            std::string player = Hex32(i % players_, 'p');
            db_.Exec("BEGIN IMMEDIATE");
            for (auto& [k, v] : {std::pair<std::string, std::string>{"save", kSave},
                                 {"ver", "1.0.0"},
                                 {"session", "63900000000"},
                                 {"count", std::to_string(i)}}) {
                BareSqlite::Text(put_, 1, player);
                BareSqlite::Text(put_, 2, k);
                BareSqlite::Text(put_, 3, v);
                BareSqlite::Step(put_);
            }
            db_.Exec("COMMIT");
            latencies_ms.push_back(Since(t0) * 1000);
        }
        return Since(start);
    }

    std::vector<double> latencies_ms;  // of each transaction

private:
    BareSqlite db_;
    int players_;
    sqlite3_stmt* put_ = nullptr;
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

// What the clients saw over all rounds.
struct ServerTally {
    double seconds = 0;
    std::vector<double> latencies_ms;
};

// An HTTP/1.1 client on one kept-alive connection that does the least a
// client must: each request goes out in one write, as bytes made before the
// clock starts, and an answer is read by its Content-Length. (A general
// library sends the header and the body in two writes, which makes the
// server read twice, and parses every header into a map.)
class BenchClient {
public:
    struct Answer {
        int status = 0;  // 0: the connection failed
        std::string body;
    };

    explicit BenchClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) Close();
    }
    ~BenchClient() { Close(); }
    BenchClient(const BenchClient&) = delete;
    BenchClient& operator=(const BenchClient&) = delete;

    // `request`: the whole request, header and body.
    Answer Call(std::string_view request) {
        Answer answer;
        if (fd_ < 0) return answer;
        while (!request.empty()) {
            ssize_t n = ::send(fd_, request.data(), request.size(), MSG_NOSIGNAL);
            if (n <= 0) return Close(), answer;
            request.remove_prefix(static_cast<size_t>(n));
        }
        size_t end;
        while ((end = pending_.find("\r\n\r\n")) == std::string::npos)
            if (!Fill()) return answer;
        std::string header = pending_.substr(0, end + 2);
        for (char& c : header) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t length = header.find("\r\ncontent-length:");
        if (header.compare(0, 9, "http/1.1 ") != 0 || length == std::string::npos)
            return Close(), answer;
        size_t bodyBytes = std::stoul(header.substr(length + 17));
        while (pending_.size() < end + 4 + bodyBytes)
            if (!Fill()) return answer;
        answer.status = std::stoi(header.substr(9, 3));
        answer.body = pending_.substr(end + 4, bodyBytes);
        pending_.erase(0, end + 4 + bodyBytes);
        return answer;
    }

private:
    bool Fill() {
        char chunk[16 * 1024];
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return Close(), false;
        pending_.append(chunk, static_cast<size_t>(n));
        return true;
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    std::string pending_;
};

std::string Post(const char* path, const std::string& body, const std::string& token = "") {
    return std::string("POST ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           (token.empty() ? "" : "Authorization: Bearer " + token + "\r\n") +
           "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// Requests [first, first + count) shared by `clients` threads, each on its own
// kept-alive connection; `request(client, http, i)` makes request i and
// returns whether it succeeded.
using Request = std::function<bool(int, BenchClient&, int)>;

void RunClients(int port, int clients, int first, int count, const Request& request,
                ServerTally& tally) {
    std::vector<std::vector<double>> lat(static_cast<size_t>(clients));
    std::atomic<int> next{first}, failed{0};
    // The clients wait for one another asleep: 64 threads yielding in a loop
    // took CPU from the server and from every other process on the machine.
    std::latch ready(clients + 1);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            BenchClient http(port);
            // Connected before the clock starts.
            if (http.Call("GET /v1/time HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").status != 200)
                ++failed;
            ready.arrive_and_wait();
            for (int i; (i = next++) < first + count;) {
                auto t0 = Clock::now();
                if (!request(c, http, i)) ++failed;
                lat[static_cast<size_t>(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
        });
    }
    ready.arrive_and_wait();
    auto start = Clock::now();
    for (auto& t : threads) t.join();
    tally.seconds += Since(start);
    for (auto& l : lat) tally.latencies_ms.insert(tally.latencies_ms.end(), l.begin(), l.end());
    if (failed) throw std::runtime_error(std::to_string(failed.load()) + " requests failed");
}

// Rounds of bare and server work, in alternating order.
template <typename Bare>
void RunSideBySide(benchmark::State& state, Bare& bare, int port, int clients,
                   const Request& request) {
    double bareSeconds = 0;
    ServerTally tally;
    for (int round = 0; round < kRounds; ++round) {
        int first = round * kPerRound;
        if (round % 2 == 0) bareSeconds += bare.Run(first, kPerRound);
        RunClients(port, clients, first, kPerRound, request, tally);
        if (round % 2 == 1) bareSeconds += bare.Run(first, kPerRound);
    }
    auto percentile = [](std::vector<double>& l, double p) {
        std::sort(l.begin(), l.end());
        return l[std::min(l.size() - 1, static_cast<size_t>(p * static_cast<double>(l.size())))];
    };
    auto& l = tally.latencies_ms;
    double server = kRounds * kPerRound / tally.seconds;
    double sqlite = kRounds * kPerRound / bareSeconds;
    state.SetIterationTime(tally.seconds);
    state.counters["server_per_s"] = server;
    state.counters["sqlite_per_s"] = sqlite;
    state.counters["ratio"] = server / sqlite;
    state.counters["p50_ms"] = percentile(l, 0.50);
    state.counters["p90_ms"] = percentile(l, 0.90);
    state.counters["p99_ms"] = percentile(l, 0.99);
    state.counters["max_ms"] = l.back();
    // One bare transaction's p99 shows a disk that is slow throughout. A single
    // stalled sync shows only in the slowest: it costs one bare transaction,
    // but every request in flight waits for the one group commit it holds.
    state.counters["sqlite_p99_ms"] = percentile(bare.latencies_ms, 0.99);
    state.counters["sqlite_max_ms"] = bare.latencies_ms.back();  // sorted above
}

json LoginBody(const std::string& id) {
    return json{{"title_id", "bench"}, {"custom_id", id}, {"create", true}};
}

// The requests are encoded before the clock starts: encoding is the client's
// work, not the server's, and the bare side is handed its rows ready-made too.
void BM_CustomIdLogins(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    std::vector<std::string> requests;
    for (int i = 0; i < kRequests; ++i)
        requests.push_back(Post("/v1/login/custom", LoginBody(LoginCustomId(i)).dump()));
    for (auto _ : state) {
        ScratchDir dir;
        BareLogins bare(dir / "bare.db");
        auto server = StartServer(dir / "server.db", clients);
        RunSideBySide(state, bare, server->port(), clients,
                      [&requests](int, BenchClient& http, int i) {
                          return http.Call(requests[static_cast<size_t>(i)]).status == 200;
                      });
    }
}

void BM_RecordWrites(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    std::vector<std::string> bodies;
    for (int i = 0; i < kRequests; ++i)
        bodies.push_back(json{
            {"data",
             {{"save", kSave},
              {"ver", "1.0.0"},
              {"session", "63900000000"},
              {"count", std::to_string(i)}}},
            {"expected_session",
             "63900000000"}}.dump());
    for (auto _ : state) {
        ScratchDir dir;
        BareRecordWrites bare(dir / "bare.db", clients);
        auto server = StartServer(dir / "server.db", clients);
        std::vector<std::string> tokens;
        BenchClient login(server->port());
        for (int c = 0; c < clients; ++c) {
            auto res = login.Call(
                Post("/v1/login/custom",
                     LoginBody("bench-writer-" + std::to_string(c) + "-0123456789").dump()));
            if (res.status != 200) throw std::runtime_error("bench login failed");
            tokens.push_back(json::parse(res.body)["session_token"].get<std::string>());
        }
        // Framing a ready body with the client's token is a few copies.
        RunSideBySide(state, bare, server->port(), clients,
                      [&tokens, &bodies](int c, BenchClient& http, int i) {
                          return http.Call(Post("/v1/record", bodies[static_cast<size_t>(i)],
                                                tokens[static_cast<size_t>(c)]))
                                     .status == 200;
                      });
    }
}

BENCHMARK(BM_CustomIdLogins)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordWrites)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
