// What the page shows of the days as a whole: the totals that the daily
// table's footer gives and, for each time slot, on how many days it was
// marked, as the usage histogram counts them.
#pragma once

#include <cstdint>

#include "log/day_list.h"
#include "report/figures.h"
#include "settings/window.h"

struct PageFigures {
    UsageTotals totals;
    std::int64_t column_counts[kMaxChartWidth];  // days marked in each column
};

// The figures of the days of `list` in `window`.
PageFigures page_figures_of(const DayList& list, const WindowSettings& window);
