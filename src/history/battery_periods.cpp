/*
 * Picks the battery periods that touch a date range, and works out how fast a charge falls and how
 * long the latest one may still last.
 */
#include "history/battery_periods.h"

#include <algorithm>

#include "history/median.h"

PeriodSpan periods_in(const std::vector<BatteryPeriod>& periods, const DateRange& range)
{
    std::size_t first = 0, end = periods.size();
    // Tests the last date, so a period reaching into the range stays.
    while (first < end && range.has_from &&
           date_key(periods[first].last.date) < date_key(range.from))
        ++first;
    while (end > first && range.has_to &&
           date_key(periods[end - 1].first.date) > date_key(range.to))
        --end;
    return {periods.data() + first, end - first, first + 1};
}

std::int64_t fall_per_hour_tenths(const BatteryPeriod& period, int interval)
{
    std::int64_t fall = period.first.battery.main_average - period.last.battery.main_average;
    // Times 10 for tenths and 60 for hours: 120 mV over 1200 minutes gives 72000 / 1200 = 60, or
    // 6.0 mV an hour.
    return fall * 600 / running_minutes(period, interval);
}

ChargeEstimate estimate_of(const std::vector<BatteryPeriod>& charges, int interval)
{
    // Four charges give three ended ones for the median; the last may still be running.
    if (charges.size() < 4)
        return {false, 0, 0};
    std::vector<std::int64_t> minutes;
    for (std::size_t i = 0; i + 1 < charges.size(); ++i)
        minutes.push_back(running_minutes(charges[i], interval));
    std::int64_t median = median_of(minutes);
    std::int64_t so_far = running_minutes(charges.back(), interval);
    return {true, median, std::max<std::int64_t>(median - so_far, 0)};
}
