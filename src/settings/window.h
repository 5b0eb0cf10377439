// The hour window of the charts and the logging interval.
//
// A window runs from its start hour to its end hour, both included. Its
// hours share the chart's columns: slotsPerHour columns each, chartWidth in
// all, never more than kMaxChartWidth. The interval only turns a record
// count into running time. Everything that draws a chart or counts its
// columns takes a WindowSettings; the settings file is one way to get one.
#pragma once

#include <cstdint>

// Columns in the widest chart: 24 hours of 3 columns, or 1 to 18 hours of
// 72 / hours columns each.
constexpr int kMaxChartWidth = 72;

struct WindowSettings {
    std::int16_t start_hour;  // 0 to 23
    std::int16_t end_hour;    // start hour to 23, included
    std::int16_t interval;    // minutes between two records: 1 or 5
    std::int16_t slotsPerHour;
    std::int16_t chartWidth;  // hours in the window * slotsPerHour, <= kMaxChartWidth
};

// Chart columns per hour for a window of `hours` (1 to 24): 72 / hours,
// but 6 where that is above 6 and not a multiple of 6.
std::int16_t slots_per_hour(int hours);

// The window from `start_hour` to `end_hour` (0 <= start <= end <= 23) with
// its columns worked out.
WindowSettings window_of(int start_hour, int end_hour, int interval);
