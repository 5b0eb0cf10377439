/*
 * Divides the chart's fixed width among a window's hours.
 */
#include "settings/window.h"

std::int16_t slots_per_hour(int hours)
{
    int columns = kMaxChartWidth / hours;
    // 5 hours: 72 / 5 = 14, cut to 6; 6 hours: 12, kept.
    return static_cast<std::int16_t>(columns > 6 && columns % 6 != 0 ? 6 : columns);
}

WindowSettings window_of(int start_hour, int end_hour, int interval)
{
    // Without the + 1, a one-hour window would divide by 0.
    int hours = end_hour - start_hour + 1;
    std::int16_t slots = slots_per_hour(hours);
    return {static_cast<std::int16_t>(start_hour), static_cast<std::int16_t>(end_hour),
            static_cast<std::int16_t>(interval), slots, static_cast<std::int16_t>(hours * slots)};
}
