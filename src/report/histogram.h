// The usage histogram: for each chart column, on how many days the computer
// was running then, as bars of "*" that stand on the time axis.
//
// An arrow line, then one bar row per day, top row first, then the axis in
// its histogram form. Bar row r (0 at the bottom) has "*" in column k exactly
// when column k was marked on more than r days. The rows are made as they
// are written, so the report needs no memory of its own. The vertical axis
// is drawn with the Japanese marks of a ReportTexts.
#pragma once

#include "log/day_list.h"
#include "platform/output.h"
#include "report/texts.h"
#include "settings/window.h"

// Writes the histogram of the days of `list` in `window`, its axis marked
// with `texts`. Stops after the row at which output is lost.
void print_usage_histogram(Output& out, const DayList& list, const WindowSettings& window,
                           const ReportTexts& texts);
