#include "platform/backend/group_commit.h"

#include "platform/backend/database.h"

#include <atomic>

namespace backend {

struct GroupCommit::Job {
    Job(void* w, void (*c)(void*, Connection&)) : write(w), call(c) {}

    void* write;
    void (*call)(void*, Connection&);
    std::exception_ptr error;
};

// The writes that will share one transaction. Its members wait on it, not on
// a lock: its first member for its turn to lead, the others for the commit,
// and one notification wakes all of those at once. Each member holds it, so
// it outlives every notification, while the jobs live on their callers'
// stacks and are touched only before `done` is set.
struct GroupCommit::Group {
    std::vector<Job*> jobs;
    // Words the size the operating system waits on directly: 0, then 1.
    std::atomic<int> lead{0};
    std::atomic<int> done{0};
};

GroupCommit::GroupCommit(std::function<std::unique_ptr<Connection>()> open)
    : open_(std::move(open)) {}

GroupCommit::~GroupCommit() = default;

void GroupCommit::OpenWriter() {
    std::lock_guard lock(mutex_);
    if (!leading_) Writer();
}

size_t GroupCommit::Queued() const {
    std::lock_guard lock(mutex_);
    return forming_ ? forming_->jobs.size() : 0;
}

void GroupCommit::Submit(void* write, void (*call)(void*, Connection&)) {
    Job job(write, call);
    std::shared_ptr<Group> group;
    bool first = false;
    bool leads = false;
    {
        std::lock_guard lock(mutex_);
        if (!forming_) forming_ = std::make_shared<Group>();
        group = forming_;
        first = group->jobs.empty();
        group->jobs.push_back(&job);
        if (!leading_) leading_ = leads = true;
    }
    if (first && !leads) {
        group->lead.wait(0);
        leads = true;
    }
    if (!leads) {
        group->done.wait(0);
    } else {
        {
            // Writes arriving from now on form the next group.
            std::lock_guard lock(mutex_);
            forming_.reset();
        }
        try {
            CommitGroup(group->jobs);
        } catch (...) {
            // Only bookkeeping can throw here (out of memory); the outcomes
            // not yet decided are failures, never successes.
            for (Job* j : group->jobs)
                if (!j->error) j->error = std::current_exception();
            Abandon();
        }
        // The next group starts before this one's writers are woken: its
        // commit need not wait for them.
        std::shared_ptr<Group> next;
        {
            std::lock_guard lock(mutex_);
            next = forming_;
            if (!next) leading_ = false;
        }
        if (next) {
            next->lead = 1;
            next->lead.notify_one();
        }
        group->done = 1;
        group->done.notify_all();
    }
    if (job.error) std::rethrow_exception(job.error);
}

void GroupCommit::CommitGroup(std::vector<Job*>& group) {
    // A write alone needs no savepoint: its failure undoes nobody else's.
    if (group.size() == 1) {
        RunAlone(*group.front());
        return;
    }
    try {
        Writer().Prepare("BEGIN IMMEDIATE").Run();
    } catch (...) {
        // Nothing ran: every write of the group meets the same failure
        // (another process holding the lock past the busy timeout, a
        // database that cannot be opened).
        for (Job* j : group) j->error = std::current_exception();
        Abandon();
        return;
    }
    std::vector<Job*> pending = group;
    try {
        RunTogether(pending);
        Writer().Prepare("COMMIT").Run();
    } catch (...) {
        // The shared transaction is lost, and with it the statements of every
        // write still pending: each of those runs again in a transaction of
        // its own, so that a fault only one of them causes fails only that one.
        Abandon();
        for (Job* j : pending) RunAlone(*j);
    }
}

void GroupCommit::RunTogether(std::vector<Job*>& pending) {
    Connection& c = Writer();
    std::vector<Job*> kept;  // ran without error so far
    kept.reserve(pending.size());
    for (size_t i = 0; i < pending.size(); ++i) {
        Job& job = *pending[i];
        c.Prepare("SAVEPOINT request").Run();
        try {
            job.call(job.write, c);
        } catch (...) {
            job.error = std::current_exception();
        }
        if (!c.InTransaction()) {
            // The transaction ended inside this write (SQLite rolls back the
            // whole transaction on some errors): this one fails, the others
            // are still pending.
            if (!job.error)
                job.error = std::make_exception_ptr(DatabaseError("a write ended its transaction"));
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            throw DatabaseError("the shared transaction ended");
        }
        if (job.error) {
            c.Prepare("ROLLBACK TO request").Run();
            c.Prepare("RELEASE request").Run();
        } else {
            c.Prepare("RELEASE request").Run();
            kept.push_back(&job);
        }
    }
    // Those that failed have their outcome; the rest wait for the commit.
    pending = std::move(kept);
}

void GroupCommit::RunAlone(Job& job) {
    job.error = nullptr;
    try {
        Connection& c = Writer();
        c.Prepare("BEGIN IMMEDIATE").Run();
        job.call(job.write, c);
        if (!c.InTransaction()) throw DatabaseError("a write ended its transaction");
        c.Prepare("COMMIT").Run();
    } catch (...) {
        job.error = std::current_exception();
        Abandon();
    }
}

Connection& GroupCommit::Writer() {
    if (!writer_) writer_ = open_();
    return *writer_;
}

void GroupCommit::Abandon() {
    if (!writer_) return;
    try {
        if (writer_->InTransaction()) writer_->Exec("ROLLBACK");
    } catch (...) {
        // A connection that cannot roll back is not reused.
        writer_.reset();
    }
}

}  // namespace backend
