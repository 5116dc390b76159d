/*
 * Checks that queued jobs run in posting order when drained, that a job posted by a running job
 * waits for the next drain, and that several threads may post at once.
 */
#include "platform/core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(MainThreadQueue, RunsJobsInOrderAndDefersJobsPostedDuringADrain) {
    engine::MainThreadQueue q;
    std::vector<int> ran;
    q.Post([&] { ran.push_back(1); });
    q.Post([&] {
        ran.push_back(2);
        q.Post([&] { ran.push_back(3); });
    });
    EXPECT_EQ(q.Drain(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(q.Drain(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueue, AcceptsPostsFromWorkerThreads) {
    engine::MainThreadQueue q;
    int sum = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&q, &sum] {
            for (int i = 0; i < 250; ++i) q.Post([&sum] { ++sum; });
        });
    // Joined first, so all 4 * 250 jobs are queued. The plain int needs no lock, as only the
    // draining thread changes it.
    for (auto& w : workers) w.join();
    q.Drain();
    EXPECT_EQ(sum, 1000);
}

}  // namespace
