// Running work on threads: every thread asked for runs it, the calling one
// among them, and all have returned when run_on_threads does.
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

TEST(ParallelTest, WorkRunsOnEveryThreadAskedForAndHasEndedOnReturn)
{
    for (int count : {1, 2, 7}) {
        std::atomic<int> runs{0};
        std::atomic<int> on_caller{0};
        const std::thread::id caller = std::this_thread::get_id();
        int ran = run_on_threads(count, [&] {
            runs.fetch_add(1);
            on_caller.fetch_add(std::this_thread::get_id() == caller ? 1 : 0);
        });
        EXPECT_EQ(ran, count);
        EXPECT_EQ(runs.load(), count);
        EXPECT_EQ(on_caller.load(), 1);
    }
}
