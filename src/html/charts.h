// The page's three charts, each one inline SVG element.
//
// - Battery chart: one panel per battery, each on its own volts scale with
//   labelled grid lines; per day (in log order) a band from the lowest to
//   the highest reading and a tick at the average, with a line through the
//   averages and a <title> with the day's date and figures; dates thinned
//   along the bottom.
// - Daily use: one row per day, one cell per time slot of the window,
//   coloured idle, running or serial use as battrep's daily chart marks
//   them, under a row of hour labels.
// - Hours of use: one bar per time slot, as high as the number of days on
//   which it was marked, on a labelled axis of days.
//
// Marks carry classes that say what they are (band, average, idle, running,
// serial, bar), one element per day or slot. Every chart needs at least one
// day.
#pragma once

#include <deque>

#include "html/page_figures.h"
#include "log/day_list.h"
#include "platform/output.h"
#include "settings/window.h"

void put_battery_chart(Output& out, const std::deque<DayEntry>& days);
void put_daily_use_chart(Output& out, const std::deque<DayEntry>& days,
                         const WindowSettings& window);
void put_hours_of_use_chart(Output& out, const PageFigures& figures, const WindowSettings& window);
