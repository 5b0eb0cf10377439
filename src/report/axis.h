// The time axis that frames both charts: a row of hour labels and a row of
// ticks, one column per chart column after a prefix.
//
// Each hour of the window owns a cell of slotsPerHour columns; its label is
// the hour in decimal at the cell's start, its tick a "+" followed by "-".
// The daily chart writes labels then ticks after seven spaces; the histogram
// writes ticks after "   ＋" (a full-width plus sign, two columns wide, from
// a ReportTexts) and then labels after five spaces. Rows keep their
// trailing spaces.
#pragma once

#include <string_view>

#include "platform/output.h"
#include "report/line.h"
#include "report/texts.h"
#include "settings/window.h"

// The axis above the daily chart: label row, then tick row.
void print_chart_axis(Output& out, const WindowSettings& window);
// The axis below the usage histogram: tick row after the plus sign of
// `texts`, then label row.
void print_histogram_axis(Output& out, const WindowSettings& window, const ReportTexts& texts);
