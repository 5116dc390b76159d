#pragma once
// Results of background work come back to the main thread through this queue.
// Workers Post() from any thread; the frame calls Drain() once, in its first
// step. A job posted while a drain runs waits for the next drain, so a result
// always arrives on a later frame than the one that asked for it.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Job = std::function<void()>;

    // Thread-safe.
    void Post(Job job);
    // Main thread: runs every job posted before this call, in posting order.
    // Returns how many ran.
    size_t Drain();
    // Thread-safe.
    size_t Pending() const;
    // Drops every pending job without running it (scene-independent reset).
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Job> jobs_;
};

}  // namespace engine
