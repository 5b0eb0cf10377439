// The battery chart: one panel per battery, each an inline SVG on its own
// volts scale with labelled grid lines; per day a band from the lowest to
// the highest reading and a tick at the average, with a line through the
// averages that breaks where days are missing, and a <title> with the
// figures; a line across a panel where a charge (a new sub battery)
// begins, on weeks and months one for those begun one after another in a
// place. Over more days than a panel can show, the panels show weeks or
// months (lowest low, highest high, the averages' mean weighted by
// records), and two more panels the last 60 days day by day.
//
// The calendar is the panels' axis: each day stands at its date, the ticks
// on month starts (year starts when months would crowd, days when the days
// hold fewer than two month starts), and a day missing from the log leaves
// its place empty. Marks carry classes that say what they are (day, week,
// month, band, average).
#pragma once

#include "history/battery_periods.h"
#include "history/calendar.h"
#include "platform/output.h"

// The panels of the days of `placed`, with the marks of `charges` and
// `sub_batteries`, titled by the days they show: the whole log, or `range`
// when it has an end; nothing when no day has a calendar date.
void put_battery_chart(Output& out, const PlacedDays& placed, const DateRange& range,
                       const PeriodSpan& charges, const PeriodSpan& sub_batteries);

// When the panels show weeks, the weeks' figures that their titles hold,
// for a reader who cannot hover: a heading and a table of the weeks begun
// in each year, each in a fold, the last one open; nothing otherwise.
void put_battery_week_table(Output& out, const PlacedDays& placed);
