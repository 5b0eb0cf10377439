// The page's day figures: the true means of the day's record averages (their
// sum over their count, truncated toward zero to a whole millivolt, so
// that it is written by the volts rule as every average is) in place of the
// running means that the text reports print, which truncate at every record
// and so lie below; the day's highest and lowest readings as they are.
#pragma once

#include <cstdint>

#include "log/day_list.h"
#include "log/record.h"

inline std::int16_t true_mean(std::int64_t sum, std::uint64_t count)
{
    return static_cast<std::int16_t>(sum / static_cast<std::int64_t>(count));
}

inline BatteryFigures page_battery_of(const DayEntry& day)
{
    BatteryFigures figures = day.battery;
    figures.main_average = true_mean(day.main_average_sum, day.record_count);
    figures.sub_average = true_mean(day.sub_average_sum, day.record_count);
    return figures;
}
