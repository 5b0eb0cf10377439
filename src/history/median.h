// The median of a list of figures, as the history's analyses take it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The middle one of `values`, or of the two middle ones their mean
// truncated toward zero; `values` is reordered. REQUIRES: values not empty.
inline std::int64_t median_of(std::vector<std::int64_t>& values)
{
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    // nth_element leaves the largest of those before the middle below it.
    return (*std::max_element(values.begin(), middle) + *middle) / 2;
}
