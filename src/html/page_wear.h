// The page's parts on how the main battery wears (history/wear.h):
//
// - the wear section's body: the wear chart, then the table by year (year,
//   complete charges begun in it, their median running time and median
//   fall per running hour, and the running and serial-use time of the
//   year's days), or a note where no charge is complete;
// - the summary's line: what a charge gives now against the first year, as
//   a time, the difference and a percentage (rounded to the nearest), or
//   that there are too few complete charges to say.
#pragma once

#include "history/calendar.h"
#include "history/wear.h"
#include "platform/output.h"
#include "settings/window.h"

void put_wear_body(Output& out, const Wear& wear, const PlacedDays& placed,
                   const WindowSettings& window);

// A term and its value of the summary's <dl>.
void put_wear_summary(Output& out, const Wear& wear);
