// The pool's threads do every job of a run, whoever waits for it, and a job
// that throws neither ends a thread nor goes unheard: its waiter is told.

#include "platform/foundation/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vorn {

TEST(WorkerPool, AJobThatThrowsIsToldToItsWaiterAndTheOthersAreDone) {
    WorkerPool workers(3);
    std::vector<std::atomic<int>> done(40);
    const WorkerPool::Ticket run = workers.start(done.size(), [&](std::size_t i) {
        if (i == 7) throw std::runtime_error("band 7 ran out of memory");
        ++done[i];
    });
    EXPECT_EQ(workers.wait(run), "band 7 ran out of memory");
    for (std::size_t i = 0; i < done.size(); ++i) EXPECT_EQ(done[i], i == 7 ? 0 : 1) << i;
    // The pool goes on with the next run, and a run that went well says so.
    std::atomic<int> later{0};
    EXPECT_EQ(workers.wait(workers.start(10, [&](std::size_t) { ++later; })), "");
    EXPECT_EQ(later, 10);
}

TEST(WorkerPool, AJobThatThrowsSomethingElseIsToldAsAFailedJob) {
    WorkerPool workers(1);
    EXPECT_EQ(workers.wait(workers.start(2, [](std::size_t i) {
                  if (i == 1) throw 42;
              })),
              "a job failed");
}

TEST(WorkerPool, RunsEveryJobOnceFromSeveralCallers) {
    WorkerPool workers(3);
    EXPECT_EQ(workers.width(), 4u);
    for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(4), std::size_t(37)}) {
        std::vector<std::atomic<int>> done(count);
        workers.run(count, [&](std::size_t i) { done[i].fetch_add(1); });
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(done[i].load(), 1) << count << " jobs, job " << i;
    }
    // Two threads asking at once each get all their own jobs done.
    std::atomic<int> total{0};
    std::thread other([&] {
        for (int k = 0; k < 20; ++k) workers.run(9, [&](std::size_t) { total.fetch_add(1); });
    });
    for (int k = 0; k < 20; ++k) workers.run(7, [&](std::size_t) { total.fetch_add(1); });
    other.join();
    EXPECT_EQ(total.load(), 20 * 9 + 20 * 7);
}

// A run handed over only when the pool is free this moment either runs
// every job or, refused, none: a caller can then do the work itself. Done
// is told without waiting, also of a run of no jobs and of none at all.
TEST(WorkerPool, ARunTriedIsEitherDoneWholeOrNotStarted) {
    WorkerPool workers(2);
    EXPECT_TRUE(WorkerPool::done(nullptr));
    EXPECT_TRUE(WorkerPool::done(workers.start(0, [](std::size_t) {})));
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::vector<std::atomic<int>> ran(12);
        const WorkerPool::Ticket run = workers.tryStart(ran.size(), [&](std::size_t i) { ++ran[i]; });
        if (run) {
            EXPECT_EQ(workers.wait(run), "");
        }
        EXPECT_TRUE(WorkerPool::done(run));
        for (std::size_t i = 0; i < ran.size(); ++i) EXPECT_EQ(ran[i], run ? 1 : 0) << attempt << " job " << i;
    }
}

}  // namespace vorn
