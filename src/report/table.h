// The daily table and the day listing: each day's figures as text rows.
//
// The table is a box 57 columns wide on a Shift-JIS screen: five header
// lines, one row per day, and a footer with the running time of LX (record
// total * interval) and the serial-use time (units * 20 s) over the whole
// log. The day listing has the same fields per day, separated by commas,
// with no header and no totals.
#pragma once

#include "log/day_list.h"
#include "platform/output.h"
#include "settings/window.h"

// Writes the daily table of the days of `list`, its totals at the interval
// of `window`. Stops after the row at which output is lost.
void print_daily_table(Output& out, const DayList& list, const WindowSettings& window);

// Writes the day listing of the days of `list`. Stops after the row at
// which output is lost.
void print_day_listing(Output& out, const DayList& list);
