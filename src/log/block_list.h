// A list that grows at its end, in blocks of kItemsABlock items that are
// never moved: an item's address lasts as long as the list. The day list
// keeps its days and their keys in such lists. A block is taken from memory
// only when the list needs it, and its memory is written only item by item,
// so that a list's memory grows with its items.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

// A power of two, so that finding an item is a shift and a mask.
constexpr std::size_t kItemsABlock = 4096;

template <typename Item>
struct BlockList {
    std::vector<std::unique_ptr<Item[]>> blocks;
    std::size_t count = 0;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    Item& operator[](std::size_t i) { return blocks[i / kItemsABlock][i % kItemsABlock]; }
    const Item& operator[](std::size_t i) const
    {
        return blocks[i / kItemsABlock][i % kItemsABlock];
    }
    Item& front() { return (*this)[0]; }
    const Item& front() const { return (*this)[0]; }
    Item& back() { return (*this)[count - 1]; }
    const Item& back() const { return (*this)[count - 1]; }

    // Adds `item` at the end. Throws std::bad_alloc, with the list as it
    // was, when a new block cannot be had.
    void push_back(const Item& item)
    {
        if (count == blocks.size() * kItemsABlock) {
            auto block = std::make_unique_for_overwrite<Item[]>(kItemsABlock);
            blocks.push_back(std::move(block));
        }
        blocks[count / kItemsABlock][count % kItemsABlock] = item;
        ++count;
    }

    // Takes the last item off (its block stays for the next).
    void pop_back() { --count; }

    // The items in order, for range-for loops.
    template <typename List, typename Reference>
    struct Walk {
        List* list;
        std::size_t at;
        Reference operator*() const { return (*list)[at]; }
        Walk& operator++()
        {
            ++at;
            return *this;
        }
        bool operator!=(const Walk& other) const { return at != other.at; }
    };
    using iterator = Walk<BlockList, Item&>;
    using const_iterator = Walk<const BlockList, const Item&>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, count}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count}; }
};
