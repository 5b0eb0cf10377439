// The block list when memory for a new block cannot be had: the push
// fails and leaves the list as it was, and the next one succeeds.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "log/block_list.h"
#include "support/failing_new.h"

TEST(BlockListAllocation, AFailingBlockLeavesTheListAsItWas)
{
    BlockList<std::uint32_t> list;
    for (std::size_t n = 0; n < kItemsABlock; ++n)
        list.push_back(static_cast<std::uint32_t>(n));
    for (long fail_at : {1L, 2L}) {  // the block, then the list of blocks
        SCOPED_TRACE(fail_at);
        start_failing_new(fail_at);
        bool threw = false;
        try {
            list.push_back(99);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        bool failed = failing_new_failed();
        stop_failing_new();
        if (!failed) {  // the list of blocks had room: the push took one allocation
            EXPECT_FALSE(threw);
            list.pop_back();
            continue;
        }
        EXPECT_TRUE(threw);
        ASSERT_EQ(list.size(), kItemsABlock);
        EXPECT_EQ(list.back(), kItemsABlock - 1);
    }
    list.push_back(99);
    EXPECT_EQ(list.size(), kItemsABlock + 1);
    EXPECT_EQ(list.back(), 99u);
    EXPECT_EQ(list[kItemsABlock - 1], kItemsABlock - 1);
}
