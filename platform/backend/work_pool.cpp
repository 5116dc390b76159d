/*
 * Runs posted jobs on threads started by the constructor, each looping in Run. The queue and the
 * stop flag are shared under one mutex, and the condition variable wakes sleepers when either
 * changes.
 */
#include "platform/backend/work_pool.h"

#include "platform/backend/log_text.h"
#include "platform/core/log.h"

#include <exception>

namespace backend {

WorkPool::WorkPool(size_t threads, size_t max_queued) : max_queued_(max_queued) {
    for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkPool::~WorkPool() {
    {
        // Set under the lock, so a thread about to sleep cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

bool WorkPool::TryPost(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || jobs_.size() >= max_queued_) return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // An empty queue here means the pool is stopping; queued jobs are finished first.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The lock is released by now, so other threads can post and take jobs meanwhile.
        try {
            job();
        } catch (const std::exception& e) {
            engine::Log::Errorf("backend: a worker job failed: {}", ForLog(e.what()));
        }
    }
}

}  // namespace backend
