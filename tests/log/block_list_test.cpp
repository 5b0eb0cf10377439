// The block list: items keep their places and their addresses as the list
// grows past its blocks, and are walked in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "log/block_list.h"

namespace {

// Three full blocks and one item more, the smallest count that makes the list open a fourth block.
constexpr std::size_t kThreeBlocksAndOne = 3 * kItemsABlock + 1;

// Item n holds 7 * n, so an item read from a wrong place shows a wrong value: item 3 is 21.
BlockList<std::uint32_t> list_of_numbers(std::size_t count)
{
    BlockList<std::uint32_t> list;
    for (std::size_t n = 0; n < count; ++n)
        list.push_back(static_cast<std::uint32_t>(n * 7));
    return list;
}

}  // namespace

TEST(BlockList, ItemsKeepTheirAddressesAsTheListGrows)
{
    BlockList<std::uint32_t> list;
    std::vector<const std::uint32_t*> addresses;
    for (std::size_t n = 0; n < kThreeBlocksAndOne; ++n) {
        list.push_back(static_cast<std::uint32_t>(n * 7));
        // The address is noted right after the push, while the item is the last one; a later move
        // of any item checked below would show as a different address.
        addresses.push_back(&list.back());
    }
    ASSERT_EQ(list.size(), kThreeBlocksAndOne);
    // These are the places next to block borders: the first item, the last of block one, the first
    // of blocks two and three, and the lone item of block four.
    for (std::size_t n : {std::size_t{0}, kItemsABlock - 1, kItemsABlock, 2 * kItemsABlock,
                          kThreeBlocksAndOne - 1}) {
        EXPECT_EQ(&list[n], addresses[n]) << n;
        EXPECT_EQ(list[n], n * 7) << n;
    }
}

TEST(BlockList, WalksItsItemsInOrder)
{
    // An empty list, a single item, a list that ends exactly at a block's end, and one that ends
    // just inside a new block.
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, kItemsABlock, kThreeBlocksAndOne}) {
        const BlockList<std::uint32_t> list = list_of_numbers(count);
        std::size_t walked = 0;
        for (std::uint32_t number : list)
            ASSERT_EQ(number, walked++ * 7) << "of " << count;
        EXPECT_EQ(walked, count);
        EXPECT_EQ(list.empty(), count == 0);
    }
}

TEST(BlockList, TakingTheLastOffAtABlocksStartKeepsTheItemsBefore)
{
    BlockList<std::uint32_t> list = list_of_numbers(kItemsABlock + 1);
    // The item taken off was the only one in the second block, so back() has to step across to the
    // first block, and the next push has to fill index kItemsABlock again.
    list.pop_back();
    ASSERT_EQ(list.size(), kItemsABlock);
    EXPECT_EQ(list.back(), (kItemsABlock - 1) * 7);
    list.push_back(5);
    list.push_back(6);
    EXPECT_EQ(list[kItemsABlock], 5u);
    EXPECT_EQ(list[kItemsABlock + 1], 6u);
    EXPECT_EQ(list.front(), 0u);
}
