#pragma once
// A fixed set of threads taking jobs from a bounded queue. The server keeps
// one for requests that use the database and one for password hashing, so
// that neither kind can take the threads of the other, and neither can hold
// up the answers the I/O threads give by themselves.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

class WorkPool {
public:
    WorkPool(size_t threads, size_t max_queued);
    // Runs the jobs already queued, then joins the threads.
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Queues `job`; false (and `job` dropped) when `max_queued` jobs wait
    // already. A job that throws is logged and the thread goes on.
    bool TryPost(std::function<void()> job);

private:
    void Run();

    size_t max_queued_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace backend
