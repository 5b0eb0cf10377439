// What the page shows of the days besides their own figures: the totals
// over the whole log and, for each time slot, on how many days it was
// marked, from one walk over the days.
#pragma once

#include <cstdint>
#include <deque>

#include "log/day_list.h"
#include "settings/window.h"

struct PageFigures {
    std::int64_t days = 0;
    std::int64_t record_total = 0;
    std::int64_t serial_units = 0;
    std::int64_t column_counts[kMaxChartWidth] = {};  // days marked in each column
};

// The figures of `days` in a window of `window`'s chart width.
PageFigures page_figures_of(const std::deque<DayEntry>& days, const WindowSettings& window);
