// The daily chart: one line per day under the chart axis.
//
//   03>0402......****O****....
//   day number (two digits or more), ">", month and day of the month (two
//   digits each), then one character per column of the chart: "." idle,
//   "*" running, "O" running with serial use.
#pragma once

#include <cstdint>

#include "log/day_list.h"
#include "platform/output.h"

// Writes the chart line of `day`, the `day_number`th day of the list, with
// the first `width` columns of its chart.
void print_day_chart_line(Output& out, std::int64_t day_number, const DayEntry& day, int width);
