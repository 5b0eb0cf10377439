// The daily chart: one line per day under the chart axis.
//
//   03>0402......****O****....
//   day number (two digits or more), ">", month and day of the month (two
//   digits each), then the day's chart text of chartWidth characters.
#pragma once

#include <cstdint>

#include "log/record.h"
#include "platform/output.h"

// Writes the chart line of `day`, the `day_number`th day of the list.
void print_day_chart_line(Output& out, std::int64_t day_number, const DayEntry& day);
