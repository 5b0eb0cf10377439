// Volts, durations and months as the page and its CSV files write them:
// volts by the text reports' volts rule, running time in hours and minutes,
// serial use in minutes and seconds, and a month as its year and month,
// with a slash on the page ("1997/05", as its dates) and ISO in the CSV
// files ("1997-05").
#pragma once

#include <cstdint>
#include <string_view>

#include "log/record.h"
#include "platform/output.h"
#include "report/line.h"
#include "report/volts.h"

// Writes `value` in volts by the volts rule, "6.75"; `unit` says what it
// counts.
void put_volts(Output& out, std::int16_t value, VoltsUnit unit);

// The order of a battery's three figures: the day listing's (average,
// highest, lowest) or the month table's (lowest, highest, average).
enum class BatteryOrder { average_first, lowest_first };

// Writes the six figures of `battery` in volts, each after `separator`: the
// main battery's three in `order`, then the sub battery's.
void put_battery_volts(Output& out, const BatteryFigures& battery, BatteryOrder order,
                       std::string_view separator);

// Writes `minutes` as hours and minutes, "141 時間 40 分".
void put_hours_and_minutes(Output& out, std::int64_t minutes);

// Writes `seconds` as minutes and seconds, "398 分 0 秒".
void put_minutes_and_seconds(Output& out, std::int64_t seconds);

enum class MonthStyle {
    page,  // "1997/05" ("%4d/%02d")
    iso,   // "1997-05" ("%04d-%02d")
};

// Appends month `month` of `year` in `style`.
void append_year_month(Line& line, std::int64_t year, int month, MonthStyle style);

// Writes the month of `month_index` (as month_index_of gives it) in `style`.
void put_year_month(Output& out, std::int64_t month_index, MonthStyle style);
