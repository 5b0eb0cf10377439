// The daily chart: the time axis, then one line per day.
//
//   03>0402......****O****....
//   day number (two digits or more), ">", month and day of the month (two
//   digits each), then one character per column of the chart: "." idle,
//   "*" running, "O" running with serial use.
#pragma once

#include "log/day_list.h"
#include "platform/output.h"
#include "settings/window.h"

// Writes the daily chart of the days of `list` in `window`: the chart form
// of the axis, then the days in list order, numbered from 1. Stops after the
// line at which output is lost.
void print_daily_chart(Output& out, const DayList& list, const WindowSettings& window);
