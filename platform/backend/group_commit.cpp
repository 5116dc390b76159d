#include "platform/backend/group_commit.h"

#include "platform/backend/database.h"

namespace backend {

struct GroupCommit::Job {
    enum class State { Queued, Leading, Done };

    Job(void* w, void (*c)(void*, Connection&)) : write(w), call(c) {}

    // Hands the job its new state. The lock is held while notifying: the job
    // lives on its caller's stack and may be gone as soon as its caller sees
    // the change, which it can only see once the lock is released.
    void Become(State s) {
        std::lock_guard lock(mutex);
        state = s;
        wake.notify_one();
    }

    // Returns once the job is no longer queued: whether it leads.
    bool AwaitTurn() {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return state != State::Queued; });
        return state == State::Leading;
    }

    void* write;
    void (*call)(void*, Connection&);
    std::exception_ptr error;
    // Each waiting job has its own lock, so that waking a group of them does
    // not make them queue for the lock that new writes take.
    std::mutex mutex;
    std::condition_variable wake;
    State state = State::Queued;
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
    return queue_.size();
}

void GroupCommit::Submit(void* write, void (*call)(void*, Connection&)) {
    Job job(write, call);
    bool leads = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&job);
        if (!leading_) leading_ = leads = true;
    }
    if (!leads) leads = job.AwaitTurn();
    if (leads) {
        std::vector<Job*> group;
        {
            std::lock_guard lock(mutex_);
            group.swap(queue_);  // this job is its first member
        }
        try {
            CommitGroup(group);
        } catch (...) {
            // Only bookkeeping can throw here (out of memory); the outcomes
            // not yet decided are failures, never successes.
            for (Job* j : group)
                if (!j->error) j->error = std::current_exception();
            Abandon();
        }
        // The next group starts before this one's writers are woken: its
        // commit need not wait for them.
        Job* next = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty())
                leading_ = false;
            else
                next = queue_.front();
        }
        if (next) next->Become(Job::State::Leading);
        for (Job* j : group)
            if (j != &job) j->Become(Job::State::Done);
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
