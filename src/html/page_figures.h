// What the page shows of the days as a whole and of stretches of them.
//
// PageFigures: the totals that the daily table's footer gives and, for each
// time slot, on how many days it was marked, as the usage histogram counts
// them. PeriodFigures: the days of a week, a month or a year summed up:
// days, records and serial-use units, and for each battery the lowest of the
// lows, the highest of the highs and the true mean of the records' averages
// (the sum of the days' sums over their records). MonthFigures: the months
// of the days in date order, as the month table and its CSV file show them.
#pragma once

#include <cstdint>
#include <vector>

#include "history/calendar.h"
#include "log/day_list.h"
#include "report/figures.h"
#include "settings/window.h"

struct PageFigures {
    UsageTotals totals;
    std::int64_t column_counts[kMaxChartWidth];  // days marked in each column
};

// The figures of the days of `list` in `window`.
PageFigures page_figures_of(const DayList& list, const WindowSettings& window);

struct PeriodFigures {
    std::int64_t days = 0;
    std::int64_t records = 0;
    std::int64_t serial_units = 0;
    BatteryFigures extremes = {};  // the highest highs and lowest lows; averages unused
    std::int64_t main_sum = 0;     // sums of the records' averages
    std::int64_t sub_sum = 0;
};

// Takes `day` into `period`.
void add_to_period(PeriodFigures& period, const DayEntry& day);

// The period's battery figures: its extremes and its weighted means, in
// millivolts, truncated toward zero. The period holds at least one day.
BatteryFigures battery_of(const PeriodFigures& period);

struct MonthFigures {
    std::int64_t month_index;  // as month_index_of gives it
    PeriodFigures figures;
};

// The months of `placed` (the days with a calendar date, in date order).
std::vector<MonthFigures> months_of(const std::vector<PlacedDay>& placed);
