#pragma once
// The server's SQLite file: WAL mode, one transaction per call of Read() and
// one savepoint of a shared transaction per call of Write(). SQL runs only
// through prepared statements with bound parameters; statements are cached per
// connection.
//
// Reads run on a pool of connections and never wait for writes: each sees the
// last committed state. Writes go through group commit (group_commit.h): the
// writes waiting at one moment share one transaction and one sync, and each
// caller still returns only once its own write committed. The busy timeout
// covers other processes (the operator's `news add`).

#include "platform/backend/group_commit.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace backend {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Durability {
    Full,    // every commit reaches the disk before it is acknowledged
    Normal,  // a commit survives a crash of the process, not always a power cut
};

class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement();  // resets for reuse
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in SQL.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& BindNull(int index);

    // One more row? Throws DatabaseError on failure.
    bool Next();
    // Runs a statement that returns no rows.
    void Run();

    bool IsNull(int column) const;
    std::string Text(int column) const;
    int64_t Int(int column) const;
    std::optional<std::string> OptionalText(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class Connection {
public:
    Connection(const std::filesystem::path& path, Durability durability);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // `sql` must be a literal of the code: it is the cache key.
    Statement Prepare(const char* sql);
    int64_t Changes() const;
    // False once the transaction ended, also when SQLite rolled it back by itself.
    bool InTransaction() const;
    // Fixed statements without parameters (pragmas, transaction control).
    void Exec(const char* sql);

private:
    static constexpr size_t kAddressesKept = 256;

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    std::unordered_map<const char*, sqlite3_stmt*> by_address_;  // into cache_
};

class Database {
public:
    // Opens (and creates when missing, with permissions 0600) the file, sets WAL
    // mode and brings the schema up to date. Throws DatabaseError.
    Database(std::filesystem::path path, Durability durability);
    ~Database();

    // One deferred (read) transaction around `work(Connection&)`.
    template <typename Work>
    auto Read(Work&& work) {
        auto connection = Acquire();
        struct Finish {
            Database* self;
            std::unique_ptr<Connection>& connection;
            bool open = true;
            ~Finish() {
                if (open) {
                    try {
                        connection->Exec("ROLLBACK");
                    } catch (...) {
                        // The connection is unusable; drop it rather than reuse it.
                        connection.reset();
                    }
                }
                if (connection) self->Release(std::move(connection));
            }
        } finish{this, connection};
        connection->Prepare("BEGIN").Run();
        if constexpr (std::is_void_v<decltype(work(*connection))>) {
            work(*connection);
            connection->Prepare("COMMIT").Run();
            finish.open = false;
        } else {
            auto result = work(*connection);
            connection->Prepare("COMMIT").Run();
            finish.open = false;
            return result;
        }
    }

    // `work(Connection&)` as part of the next group's write transaction; returns
    // its result once that transaction committed. An exception from `work`
    // undoes its statements only and reaches the caller. `work` may run more
    // than once (see GroupCommit::Run): only the committed run's result is
    // returned.
    template <typename Work>
    auto Write(Work&& work) {
        using Result = std::invoke_result_t<Work&, Connection&>;
        if constexpr (std::is_void_v<Result>) {
            auto run = [&](Connection& c) { work(c); };
            writes_.Run(run);
        } else {
            std::optional<Result> result;
            auto run = [&](Connection& c) { result.emplace(work(c)); };
            writes_.Run(run);
            return std::move(*result);
        }
    }

    // Opens read connections until `count` are idle. A connection opened in
    // the middle of a burst of requests waits for the file behind them, so a
    // server opens one per request it serves at once before it serves any.
    void OpenReaders(size_t count);

    // Writes waiting behind the group being committed.
    size_t QueuedWrites() const { return writes_.Queued(); }

    const std::filesystem::path& path() const { return path_; }

private:
    std::unique_ptr<Connection> Acquire();
    void Release(std::unique_ptr<Connection> connection);

    std::filesystem::path path_;
    Durability durability_;
    std::mutex pool_mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;  // for reads
    GroupCommit writes_;
};

}  // namespace backend
