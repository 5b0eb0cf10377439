// Figures of the days that more than one report shows, and the fields of a
// day's row.
//
// The totals and the histogram's column counts are worked out from the list
// of days; the field appenders write one field of a day's row into a Line,
// each in the width that the daily table gives it, so that every program
// that shows a day shows the same texts.
#pragma once

#include <cstdint>
#include <string_view>

#include "log/day_list.h"
#include "log/record.h"
#include "report/line.h"
#include "settings/window.h"

// Sums over all days of a list.
struct UsageTotals {
    std::int64_t days;
    std::int64_t record_total;  // records of the log
    std::int64_t serial_units;  // 20 seconds each
};

// The totals of the days of `list`; all 0 for an empty list.
UsageTotals usage_totals(const DayList& list);

// For each of the chartWidth columns of `window`, on how many days of `list`
// it is marked (running, with or without serial use), into `counts`.
void column_counts(const DayList& list, const WindowSettings& window,
                   std::int64_t counts[kMaxChartWidth]);

// Serial-use seconds of `units` units.
inline std::int64_t serial_seconds(std::int64_t units) { return units * kSerialUnitSeconds; }

// Appends `date` as year/month/day: "1997/05/12" ("%4d/%02d/%02d").
inline void append_date(Line& line, const Date& date)
{
    append_number(line, date.year, 4);
    append_text(line, "/");
    append_number(line, date.month, 2, Padding::zeros);
    append_text(line, "/");
    append_number(line, date.day, 2, Padding::zeros);
}

// Appends `separator` and the text of `value` in `unit`.
inline void append_volts_field(Line& line, std::string_view separator, std::int16_t value,
                               VoltsUnit unit)
{
    append_text(line, separator);
    append_volts_text(line, volts_text(value, unit));
}

// Appends the six battery figures in volts, each after `separator`: main
// average, highest and lowest, then the same for the sub battery. Inline,
// so that the separator is copied at its known size and each text stays in
// a register.
inline void append_battery_volts(Line& line, const BatteryFigures& battery,
                                 std::string_view separator)
{
    append_volts_field(line, separator, battery.main_average, VoltsUnit::millivolts);
    append_volts_field(line, separator, battery.main_highest, VoltsUnit::hundredths);
    append_volts_field(line, separator, battery.main_lowest, VoltsUnit::hundredths);
    append_volts_field(line, separator, battery.sub_average, VoltsUnit::millivolts);
    append_volts_field(line, separator, battery.sub_highest, VoltsUnit::hundredths);
    append_volts_field(line, separator, battery.sub_lowest, VoltsUnit::hundredths);
}

// Appends a record count right-aligned in four characters ("%4d").
inline void append_record_count(Line& line, std::int64_t count) { append_number(line, count, 4); }

// Appends the serial-use time of `units` as minutes, `minutes`, seconds and
// `seconds` ("%3d分%2d秒" with the units' texts given). Inline, so that the
// texts are copied at their known size.
inline void append_serial_time(Line& line, std::int64_t units, std::string_view minutes,
                               std::string_view seconds)
{
    std::int64_t total = serial_seconds(units);
    append_number(line, total / 60, 3);
    append_text(line, minutes);
    append_number(line, total % 60, 2);
    append_text(line, seconds);
}
