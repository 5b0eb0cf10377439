// What the page shows of the days besides their own figures: the totals
// over the whole log and, for each time slot, on how many days it was
// marked, from one walk over the days; and each day's mark in a slot.
#pragma once

#include <cstdint>
#include <deque>

#include "log/record.h"
#include "run/settings.h"

enum class CellMark { idle, running, serial };

// The mark of `day` in chart column `column` (0 to the chart width - 1).
inline CellMark cell_mark(const DayEntry& day, int column)
{
    char mark = day.chart_text[column];
    return mark == '.' ? CellMark::idle : mark == 'O' ? CellMark::serial : CellMark::running;
}

struct PageFigures {
    std::int64_t days = 0;
    std::int64_t record_total = 0;
    std::int64_t serial_units = 0;
    std::int64_t column_counts[kMaxChartWidth] = {};  // days marked in each column
};

// The figures of `days` in a window of `window`'s chart width.
PageFigures page_figures_of(const std::deque<DayEntry>& days, const WindowSettings& window);
