#pragma once
// Group commit: the writes that arrive while a transaction is being committed
// wait together and then share the next transaction and its one sync, instead
// of paying a sync each.
//
// There is no writer thread. The first write to find nobody committing leads:
// it takes every write queued at that moment (its own first), runs them in
// one transaction on the writer connection, commits, and hands each its
// outcome. Writes arriving meanwhile queue for the next group, whose first
// member the leader wakes to lead it before it wakes the writers of its own
// group, so that the next commit does not wait for those. A group is never
// larger than the number of threads that write, so it needs no cap.
//
// Every write keeps its own outcome:
// - each runs inside its own savepoint; one that throws has its statements
//   undone and its exception rethrown to its caller, and the rest of the group
//   commits;
// - a write during which the whole transaction ended (SQLite rolls back the
//   transaction on some errors) fails;
// - when the shared transaction is lost (so ended, or its commit failed), the
//   group's writes that were waiting for it run again one per transaction, so
//   that a fault only one of them causes fails only that one.
// A caller returns only once its write committed (it is as durable as the
// connection's synchronous setting makes commits) or failed.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace backend {

class Connection;

class GroupCommit {
public:
    // `open` makes the writer connection; it is called again after a failure
    // left the connection unusable.
    explicit GroupCommit(std::function<std::unique_ptr<Connection>()> open);
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Runs `write` inside a transaction shared with the writes waiting beside
    // it and returns once that transaction committed. Rethrows what `write`
    // threw, or what made the commit fail. `write` may run more than once when
    // another write ended the shared transaction: only the run that committed
    // counts, so it must keep effects outside the database out of itself, and
    // it must neither commit nor roll back by itself.
    template <typename Write>
    void Run(Write& write) {
        Submit(&write, [](void* w, Connection& c) { (*static_cast<Write*>(w))(c); });
    }

    // Opens the writer connection now rather than at the first write. Throws
    // what `open` throws.
    void OpenWriter();

    // Writes queued behind the group under way (not counting that group).
    size_t Queued() const;

private:
    struct Job;
    struct Group;

    void Submit(void* write, void (*call)(void*, Connection&));
    void CommitGroup(std::vector<Job*>& group);
    void RunTogether(std::vector<Job*>& pending);
    void RunAlone(Job& job);
    Connection& Writer();
    void Abandon();

    std::function<std::unique_ptr<Connection>()> open_;
    std::unique_ptr<Connection> writer_;  // touched only by the leader

    mutable std::mutex mutex_;
    std::shared_ptr<Group> forming_;  // the next group, while it takes members
    bool leading_ = false;
};

}  // namespace backend
