// The time axis over the hour window, in its chart form (labels above ticks,
// seven-space prefix) and its histogram form (ticks above labels, under the
// histogram's vertical axis). With an empty log the axis is all a chart run
// writes, so these runs show the rows alone.
#include <gtest/gtest.h>

#include <string>

#include "support/report_check.h"

namespace {

struct AxisCase {
    const char* settings_line;
    const char* label_row;
    const char* tick_row;
};

// Every hour cell is slotsPerHour columns wide, whatever the width of its
// number, and the label row keeps the trailing spaces of its last cell.
const AxisCase kChartAxisCases[] = {
    // 24 hours, 3 columns each; the first label is "0", not "00".
    {"0,23,1", "       0  1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20 21 22 23 ",
     "       +--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--"},
    // 10 hours, 6 columns each; four spaces after "17".
    {"8,17,5", "       8     9     10    11    12    13    14    15    16    17    ",
     "       +-----+-----+-----+-----+-----+-----+-----+-----+-----+-----"},
    // 4 hours, 18 columns each: "9" and 17 spaces, then 16 after each two-digit hour.
    {"9,12,5", "       9                 10                11                12                ",
     "       +-----------------+-----------------+-----------------+-----------------"},
    // One hour of 72 columns, one-digit hour: the hour and 71 spaces.
    {"7,7,5", "       7                                                                       ",
     "       +-----------------------------------------------------------------------"},
    // Two hours of 36 columns across the step from 9 to 10.
    {"9,10,1", "       9                                   10                                  ",
     "       +-----------------------------------+-----------------------------------"},
};

TEST(AxisE2e, ChartFormIsTheWholeReportOfAnEmptyLog)
{
    for (const AxisCase& c : kChartAxisCases) {
        SCOPED_TRACE(c.settings_line);
        expect_report(run_on_log(c.settings_line, "", {}),
                      std::string(c.label_row) + "\n" + c.tick_row + "\n");
    }
}

TEST(AxisE2e, HistogramFormPutsTicksFirstUnderTheVerticalAxis)
{
    // "   ＋" is five bytes and five screen columns, as the five spaces before the labels.
    expect_report(run_on_log("8,17,5", "", {"-1"}),
                  sjis("   ↑\n"
                       "   ＋+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----\n"
                       "     8     9     10    11    12    13    14    15    16    17    \n"));
}

}  // namespace
