/*
 * Passes jobs between threads through one list that the mutex guards.
 */
#include "platform/core/main_thread_queue.h"

namespace engine {

void MainThreadQueue::Post(Job job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
}

size_t MainThreadQueue::Drain() {
    std::vector<Job> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(jobs_);
    }
    // The jobs run with the mutex released, so a job may itself call Post without deadlock.
    for (auto& job : batch) job();
    return batch.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
}

}  // namespace engine
