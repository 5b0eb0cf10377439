/*
 * Boils the log's days down to the figures the page prints. add_to_period folds one day at a time
 * into a running sum, and battery_of divides the finished sums, so a mean is rounded once and not
 * built from daily averages that were rounded already. months_of uses the same fold to build one
 * set of figures per month.
 */
#include "html/page_figures.h"

#include <algorithm>

PageFigures page_figures_of(const DayList& list, const WindowSettings& window)
{
    PageFigures figures;
    figures.totals = usage_totals(list);
    column_counts(list, window, figures.column_counts);
    return figures;
}

void add_to_period(PeriodFigures& period, const DayEntry& day)
{
    const BatteryFigures& b = day.battery;
    BatteryFigures& e = period.extremes;
    // Fields of an empty period are zero, and a zero low would stay the minimum, so the first
    // day's figures are taken whole.
    if (period.days == 0) {
        e = b;
    } else {
        e.main_highest = std::max(e.main_highest, b.main_highest);
        e.main_lowest = std::min(e.main_lowest, b.main_lowest);
        e.sub_highest = std::max(e.sub_highest, b.sub_highest);
        e.sub_lowest = std::min(e.sub_lowest, b.sub_lowest);
    }
    auto records = static_cast<std::int64_t>(day.record_count);
    ++period.days;
    period.records += records;
    period.serial_units += static_cast<std::int64_t>(day.serial_units);
    period.main_sum += day.main_average_sum;
    period.sub_sum += day.sub_average_sum;
}

BatteryFigures battery_of(const PeriodFigures& period)
{
    BatteryFigures figures = period.extremes;
    figures.main_average = static_cast<std::int16_t>(period.main_sum / period.records);
    figures.sub_average = static_cast<std::int16_t>(period.sub_sum / period.records);
    return figures;
}

std::vector<MonthFigures> months_of(const std::vector<PlacedDay>& placed)
{
    std::vector<MonthFigures> months;
    for (const PlacedDay& day : placed) {
        std::int64_t month = month_index_of(day.day->date);
        // Only the last month is compared, so days out of date order would give a month two
        // entries.
        if (months.empty() || months.back().month_index != month)
            months.push_back({month, {}});
        add_to_period(months.back().figures, *day.day);
    }
    return months;
}
