// The page's tables, each a <table> with a <thead>, wrapped in a box of its
// own that scrolls sideways on a narrow screen; totals sit in a <tbody> of
// their own, not a <tfoot>, so that they print once.
//
// - The month table: one row per calendar month of the days (days, records,
//   running and serial-use time, each battery's lowest low, highest high
//   and the mean of the averages weighted by records), a line after each
//   year's months, a line for the days without a calendar date if any, and
//   the totals of all days.
// - The day table: every day in log order with the day listing's fields;
//   over more than a few months of days, one table per year (per run of
//   days of one year, in log order) in a <details> element, the last one
//   open; the totals once, after the last.
#pragma once

#include "history/calendar.h"
#include "html/page_figures.h"
#include "log/day_list.h"
#include "platform/output.h"
#include "settings/window.h"

// `placed`: the days of `list` placed on the calendar.
void put_month_table(Output& out, const DayList& list, const PlacedDays& placed,
                     const WindowSettings& window);
void put_day_table(Output& out, const DayList& list, const PageFigures& figures,
                   const WindowSettings& window);

// A total in sixtieths as the totals footer gives it: "約 141 時間 40 分
// (8500 分)" for running minutes, "約 398 分 0 秒 (23880 秒)" for seconds.
void put_running_time(Output& out, std::int64_t records, const WindowSettings& window);
void put_serial_time(Output& out, std::int64_t serial_units);
