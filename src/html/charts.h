// The page's charts, each one or more inline SVG elements with role="img",
// a <title> and an aria-label that say what they show. The charts over
// days put each day at its date: the calendar is their axis, its ticks on
// month starts (year starts when months would crowd, days when the days
// hold fewer than two month starts), and a day missing from the log leaves
// its place empty. Days whose date is no calendar date are left out.
//
// - Battery chart: one panel per battery, each on its own volts scale with
//   labelled grid lines; per day a band from the lowest to the highest
//   reading and a tick at the average, with a line through the averages
//   that breaks where days are missing, and a <title> with the figures;
//   a line across a panel where a charge (a new sub battery) begins, on
//   weeks and months one for those begun one after another in a place.
//   Over more days than a panel can show, the panels show weeks or months
//   (lowest low, highest high, the averages' mean weighted by records),
//   and two more panels the last 60 days day by day.
// - Heat map: one SVG per year, weeks as columns and weekdays as rows, one
//   cell per day shaded by its running hours, months marked.
// - Daily use: for the last `days` calendar days of the log, one row per
//   day, one cell per time slot of the window, coloured idle, running or
//   serial use as battrep's daily chart marks them, between hour labels at
//   its top and bottom.
// - Hours of use: one bar per time slot, as high as the number of days on
//   which it was marked, on a labelled axis of days.
//
// Marks carry classes that say what they are (day, week, month, band,
// average, h0 to h4, idle, running, serial, bar).
#pragma once

#include <string_view>

#include "history/battery_history.h"
#include "history/calendar.h"
#include "html/page_figures.h"
#include "log/day_list.h"
#include "platform/output.h"
#include "settings/window.h"

// Days the daily use chart shows unless the page is given a range.
constexpr int kDailyUseDays = 56;

void put_battery_chart(Output& out, const PlacedDays& placed, const PeriodSpan& charges,
                       const PeriodSpan& sub_batteries);
void put_heat_map(Output& out, const PlacedDays& placed, const WindowSettings& window);
// The legend of the heat map's shades, as HTML.
void put_heat_map_key(Output& out);
void put_daily_use_chart(Output& out, const PlacedDays& placed, const WindowSettings& window,
                         int days);
void put_hours_of_use_chart(Output& out, const PageFigures& figures, const WindowSettings& window);
// One bar per charge, in order, as high as its running hours, numbered
// below; past 249 charges, where a bar would be narrower than 4 pixels,
// thin bars without titles, the strokes of one path.
void put_charge_hours_chart(Output& out, const PeriodSpan& charges, const WindowSettings& window);
