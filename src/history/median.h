// The median of a list of figures, as the history's analyses take it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The middle one of the values from `first` to `last`, or of the two
// middle ones their mean truncated toward zero; the values are reordered.
// REQUIRES: first != last.
inline std::int64_t median_of(std::int64_t* first, std::int64_t* last)
{
    std::int64_t* middle = first + (last - first) / 2;
    std::nth_element(first, middle, last);
    if ((last - first) % 2 == 1)
        return *middle;
    // nth_element leaves the largest of those before the middle below it.
    return (*std::max_element(first, middle) + *middle) / 2;
}

inline std::int64_t median_of(std::vector<std::int64_t>& values)
{
    return median_of(values.data(), values.data() + values.size());
}
