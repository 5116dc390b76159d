#pragma once
// The server's SQLite file: WAL mode, a pool of connections, and exactly one
// transaction per call of Read() or Write(). SQL runs only through prepared
// statements with bound parameters; statements are cached per connection.
//
// Writers are serialised inside the process before they ask SQLite for the
// write lock, so concurrent requests queue on a mutex instead of spinning in
// SQLite's busy handler. The busy timeout still covers other processes (the
// operator's `news add`).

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
    // Fixed statements without parameters (pragmas, transaction control).
    void Exec(const char* sql);

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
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
        return Run(false, std::forward<Work>(work));
    }
    // One immediate (write) transaction; an exception rolls everything back.
    template <typename Work>
    auto Write(Work&& work) {
        return Run(true, std::forward<Work>(work));
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::unique_ptr<Connection> Acquire();
    void Release(std::unique_ptr<Connection> connection);

    template <typename Work>
    auto Run(bool write, Work&& work) {
        std::unique_lock<std::mutex> writer(writer_, std::defer_lock);
        if (write) writer.lock();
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
        connection->Exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
        if constexpr (std::is_void_v<decltype(work(*connection))>) {
            work(*connection);
            connection->Exec("COMMIT");
            finish.open = false;
        } else {
            auto result = work(*connection);
            connection->Exec("COMMIT");
            finish.open = false;
            return result;
        }
    }

    std::filesystem::path path_;
    Durability durability_;
    std::mutex writer_;
    std::mutex pool_mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace backend
