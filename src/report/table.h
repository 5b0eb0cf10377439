// The daily table and the day listing: each day's figures as text rows.
//
// The table is a box 57 columns wide on screen (a Japanese character takes
// two columns, in Shift-JIS or UTF-8): five header lines, one row per day,
// and a footer with the running time of LX (record total * interval) and
// the serial-use time (units * 20 s) over the whole log. The day listing
// has the same fields per day, separated by commas, with no header and no
// totals. The Japanese texts come from a ReportTexts, in either set.
#pragma once

#include "log/day_list.h"
#include "platform/output.h"
#include "report/texts.h"
#include "settings/window.h"

// Writes the daily table of the days of `list`, its totals at the interval
// of `window`, with the Japanese of `texts`. Stops after the row at which
// output is lost.
void print_daily_table(Output& out, const DayList& list, const WindowSettings& window,
                       const ReportTexts& texts);

// Writes the day listing of the days of `list`, with the time units of
// `texts`. Stops after the row at which output is lost.
void print_day_listing(Output& out, const DayList& list, const ReportTexts& texts);
