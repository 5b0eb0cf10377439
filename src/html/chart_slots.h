// The charts of the window's time slots, their columns one under the other:
//
// - Daily use: for the last days of the log, one row per calendar day, one
//   cell per time slot of the window, coloured idle, running or serial use
//   as battrep's daily chart marks them, between hour labels at its top and
//   bottom; a day missing from the log leaves its row empty.
// - Hours of use: one bar per time slot, as high as the number of days on
//   which it was marked, on a labelled axis of days.
#pragma once

#include "history/calendar.h"
#include "html/page_figures.h"
#include "platform/output.h"
#include "settings/window.h"

// Days the daily use chart shows unless the page is given a range.
constexpr int kDailyUseDays = 56;

// The daily use of the last `days` calendar days of `placed`; nothing when
// no day has a calendar date.
void put_daily_use_chart(Output& out, const PlacedDays& placed, const WindowSettings& window,
                         int days);

// The daily use chart's key: a swatch and a name for idle, running and
// serial use.
void put_daily_use_key(Output& out);

void put_hours_of_use_chart(Output& out, const PageFigures& figures, const WindowSettings& window);

// The hours of use as a table, the bars' figures for a reader who cannot
// hover: a row per hour of the window, a column per slot of an hour, the
// days on which the slot was marked.
void put_hours_of_use_table(Output& out, const PageFigures& figures, const WindowSettings& window);
