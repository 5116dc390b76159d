// The database's write groups: writes waiting together share a transaction
// yet keep their own outcomes, and reads never wait for a write.

#include "platform/backend/database.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace backendtest {
namespace {

using backend::Connection;
using backend::Database;
using backend::DatabaseError;
using namespace std::chrono_literals;

class DatabaseTest : public ::testing::Test {
protected:
    DatabaseTest() : db_(dir_ / "b.db", backend::Durability::Normal) {
        db_.Write([](Connection& c) {
            c.Exec("CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER NOT NULL)");
            // A deferred foreign key: its violation shows only at the commit.
            c.Exec(
                "CREATE TABLE child (k TEXT PRIMARY KEY,"
                " parent TEXT REFERENCES t (k) DEFERRABLE INITIALLY DEFERRED)");
        });
    }

    static void Put(Connection& c, const std::string& k, int64_t v) {
        c.Prepare("INSERT INTO t (k, v) VALUES (?, ?)").Bind(1, k).Bind(2, v).Run();
    }

    // Every key of `t`, in order.
    std::string Keys() {
        return db_.Read([](Connection& c) {
            std::string keys;
            backend::Statement s = c.Prepare("SELECT k FROM t ORDER BY k");
            while (s.Next()) keys += s.Text(0) + " ";
            return keys;
        });
    }

    // Waits until `n` writes queue behind the group under way.
    bool AwaitQueued(size_t n) {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (db_.QueuedWrites() < n)
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                std::this_thread::yield();
        return true;
    }

    testsupport::TempDir dir_;
    Database db_;
};

// One of three writes queued together fails in each way a write can; the other
// two still commit and return their results, and nothing of the failed one
// stays.
TEST_F(DatabaseTest, AFailingWriteInAGroupUndoesOnlyItself) {
    struct Case {
        const char* what;
        std::function<void(Connection&)> fail;
    } cases[] = {
        {"throws after writing",
         [](Connection& c) {
             Put(c, "c", 3);
             throw std::runtime_error("refused");
         }},
        {"breaks a constraint after writing",
         [](Connection& c) {
             Put(c, "c", 3);
             Put(c, "a", 3);  // committed by the group before
         }},
        {"ends the shared transaction",
         [](Connection& c) {
             Put(c, "c", 3);
             c.Exec("ROLLBACK");
         }},
        {"fails only at the commit",
         [](Connection& c) {
             Put(c, "c", 3);
             c.Prepare("INSERT INTO child (k, parent) VALUES ('x', 'nobody')").Run();
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        db_.Write([](Connection& c) { c.Exec("DELETE FROM t"); });

        // The first write holds its group open until the other three queue
        // behind it, so that those three form the next group together.
        std::promise<void> leading;
        std::thread first([&] {
            db_.Write([&](Connection& c) {
                Put(c, "a", 1);
                leading.set_value();
                EXPECT_TRUE(AwaitQueued(3));
            });
        });
        leading.get_future().wait();
        auto good = [&](const std::string& k, int64_t v) {
            return std::async(std::launch::async, [&, k, v] {
                return db_.Write([&](Connection& c) {
                    Put(c, k, v);
                    return v * 10;
                });
            });
        };
        auto b = good("b", 2);
        auto bad = std::async(std::launch::async, [&] { db_.Write(test.fail); });
        auto d = good("d", 4);
        first.join();

        EXPECT_EQ(b.get(), 20);
        EXPECT_EQ(d.get(), 40);
        EXPECT_ANY_THROW(bad.get());
        EXPECT_EQ(Keys(), "a b d ");
        EXPECT_EQ(db_.Read([](Connection& c) {
            backend::Statement s = c.Prepare("SELECT COUNT(*) FROM child");
            return s.Next() ? s.Int(0) : -1;
        }),
                  0);
    }
}

// Read-modify-write from many threads at once: each write sees the writes
// committed or grouped before it, so no increment is lost.
TEST_F(DatabaseTest, ConcurrentWritesSeeEachOtherAndLoseNothing) {
    db_.Write([](Connection& c) { Put(c, "n", 0); });
    constexpr int kThreads = 16, kEach = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                db_.Write(
                    [](Connection& c) { c.Prepare("UPDATE t SET v = v + 1 WHERE k = 'n'").Run(); });
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(db_.Read([](Connection& c) {
        backend::Statement s = c.Prepare("SELECT v FROM t WHERE k = 'n'");
        return s.Next() ? s.Int(0) : -1;
    }),
              kThreads * kEach);
}

// A read made while a write holds its transaction open neither waits for it
// nor sees its uncommitted rows.
TEST_F(DatabaseTest, ReadsDoNotWaitForAWriteUnderWay) {
    std::promise<std::string> seen;
    auto read = seen.get_future();
    std::thread reader;
    db_.Write([&](Connection& c) {
        Put(c, "w", 1);
        reader = std::thread([&] { seen.set_value(Keys()); });
        // Should the read wait for this write, it would not finish in time.
        EXPECT_EQ(read.wait_for(10s), std::future_status::ready);
    });
    reader.join();
    EXPECT_EQ(read.get(), "");
    EXPECT_EQ(Keys(), "w ");
}

// Statements are cached by the text's address, but a text that changed at
// the same address is still its own statement.
TEST_F(DatabaseTest, StatementsFollowTheirTextNotItsAddress) {
    db_.Write([](Connection& c) {
        Put(c, "a", 1);
        Put(c, "b", 2);
    });
    char sql[64] = "SELECT v FROM t WHERE k = 'a'";
    // On the one writer connection, so each call meets the same cache.
    auto value = [&] {
        return db_.Write([&](Connection& c) -> int64_t {
            backend::Statement s = c.Prepare(sql);
            return s.Next() ? s.Int(0) : -1;
        });
    };
    EXPECT_EQ(value(), 1);
    sql[27] = 'b';
    EXPECT_EQ(value(), 2);
    EXPECT_EQ(value(), 2);
}

}  // namespace
}  // namespace backendtest
