/*
 * Sums a day list into totals and per-column day counts, afresh on each call.
 */
#include "report/figures.h"

#include <algorithm>

UsageTotals usage_totals(const DayList& list)
{
    UsageTotals totals = {static_cast<std::int64_t>(list.days.size()), 0, 0};
    for (const DayEntry& day : list.days) {
        totals.record_total += static_cast<std::int64_t>(day.record_count);
        totals.serial_units += static_cast<std::int64_t>(day.serial_units);
    }
    return totals;
}

void column_counts(const DayList& list, const WindowSettings& window,
                   std::int64_t counts[kMaxChartWidth])
{
    // Clears the whole array, also past chartWidth, so callers may pass it uninitialised.
    std::fill(counts, counts + kMaxChartWidth, 0);
    // Running and serial marks both add 1, idle adds 0.
    for (const DayEntry& day : list.days)
        for (int column = 0; column < window.chartWidth; ++column)
            counts[column] += slot_mark(day, column) != SlotMark::idle;
}
