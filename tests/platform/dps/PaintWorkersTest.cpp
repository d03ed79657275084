// The paint threads do every job of a run, whoever waits for it, and a job
// that throws neither ends a thread nor goes unheard: its waiter is told.

#include "platform/dps/PaintWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace vorn {

TEST(PaintWorkers, AJobThatThrowsIsToldToItsWaiterAndTheOthersAreDone) {
    PaintWorkers workers(3);
    std::vector<std::atomic<int>> done(40);
    const PaintWorkers::Ticket run = workers.start(done.size(), [&](std::size_t i) {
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

TEST(PaintWorkers, AJobThatThrowsSomethingElseIsToldAsAFailedPainting) {
    PaintWorkers workers(1);
    EXPECT_EQ(workers.wait(workers.start(2, [](std::size_t i) {
                  if (i == 1) throw 42;
              })),
              "painting failed");
}

}  // namespace vorn
