// Keeping the threads of a reading to processors of their own: the
// processors are those the thread may use, each once, and a thread kept to
// one runs there until it is let go to all of them again.
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#ifdef __linux__
#include <sched.h>

namespace {

cpu_set_t processors_of_this_thread()
{
    cpu_set_t set;
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    return set;
}

}  // namespace

TEST(ParallelTest, AThreadKeptToAProcessorRunsThereUntilLetGo)
{
    const cpu_set_t allowed = processors_of_this_thread();
    const std::vector<int> processors = processors_from_here();
    ASSERT_EQ(processors.size(), static_cast<std::size_t>(CPU_COUNT(&allowed)));
    EXPECT_EQ(std::set<int>(processors.begin(), processors.end()).size(), processors.size());
    int drops = 0;  // in order from the first and round: at most one step down
    for (std::size_t i = 0; i < processors.size(); ++i) {
        EXPECT_TRUE(CPU_ISSET(processors[i], &allowed)) << processors[i];
        drops += i > 0 && processors[i] < processors[i - 1];
    }
    EXPECT_LE(drops, 1);

    keep_on_processor(processors.back());
    EXPECT_EQ(sched_getcpu(), processors.back());
    cpu_set_t kept = processors_of_this_thread();
    EXPECT_EQ(CPU_COUNT(&kept), 1);

    run_on_processors(processors);
    cpu_set_t again = processors_of_this_thread();
    EXPECT_TRUE(CPU_EQUAL(&again, &allowed));
}

#else

TEST(ParallelTest, ThreadsAreLeftWhereTheSystemPutsThem)
{
    EXPECT_TRUE(processors_from_here().empty());
}

#endif
