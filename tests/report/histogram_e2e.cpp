// The usage histogram (-1): for each time slot, on how many days the
// computer was running then, as bars of "*" standing on the time axis; one
// bar row per day, the top row first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/report_check.h"

namespace {

// With the interval 5 an hour takes six columns of ten minutes. The slots from 19:40 to 19:59 are
// shared by the three days and reach the top row; 19:30 to 20:19 has at least two days, hence five
// stars in the middle row.
TEST(HistogramE2e, ThreeEveningsInAFiveHourWindow)
{
    std::vector<LogRecordFields> records;
    // Day 1 runs 19:00 to 20:59, day 2 19:30 to 19:59 and 21:00 to 21:29,
    // day 3 19:40 to 20:19, a record every five minutes.
    append(records, records_every({.day = 1}, 19 * 60, 20 * 60 + 55, 5));
    append(records, records_every({.day = 2}, 19 * 60 + 30, 19 * 60 + 55, 5));
    append(records, records_every({.day = 2}, 21 * 60, 21 * 60 + 25, 5));
    append(records, records_every({.day = 3}, 19 * 60 + 40, 20 * 60 + 15, 5));

    expect_report(run_on_log("19,23,5", log_of(records), {"-1"}),
                  sjis("   ↑\n"
                       "   ｜    **                        \n"
                       "   ｜   *****                      \n"
                       "   ｜***************               \n"
                       "   ＋+-----+-----+-----+-----+-----\n"
                       "     19    20    21    22    23    \n"));
}

// The first record of a day marks no slot of its own: 19:00 leaves the first column blank, and
// 19:10 puts the star in the second. Day 2 has nothing after its first record, yet it still counts
// as a day and so adds an empty top row.
TEST(HistogramE2e, SingleRecordDayAddsNoBarButKeepsItsRow)
{
    const std::vector<LogRecordFields> records = {
        {.day = 1, .hour = 19},
        {.day = 1, .hour = 19, .minute = 10},
        {.day = 2, .hour = 19, .minute = 10},  // the only record of its day
    };
    expect_report(run_on_log("19,23,5", log_of(records), {"-1"}),
                  sjis("   ↑\n"
                       "   ｜                              \n"
                       "   ｜ *                            \n"
                       "   ＋+-----+-----+-----+-----+-----\n"
                       "     19    20    21    22    23    \n"));
}

// With the interval 1 an hour takes three columns of twenty minutes, 72 in all. The records at
// 0:10 fill the first column and those at 23:59 the last, on both days.
TEST(HistogramE2e, SlotOfEveryDayReachesTheTopRowInTheWidestWindow)
{
    std::vector<LogRecordFields> records;
    for (int day = 1; day <= 2; ++day) {
        records.push_back({.day = day, .hour = 0});
        records.push_back({.day = day, .hour = 0, .minute = 10});
        records.push_back({.day = day, .hour = 23, .minute = 59, .serial = 0x01});
    }
    // This record comes after 23:59 of the same day, out of time order, and still marks its slot:
    // column 36 + 1, counted from 0, on the bottom row only.
    records.push_back({.day = 2, .hour = 12, .minute = 20});
    expect_report(
        run_on_log("0,23,1", log_of(records), {"-1"}),
        sjis("   ↑\n"
             "   ｜*                                                                      *\n"
             "   ｜*                                    *                                 *\n"
             "   ＋+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--\n"
             "     0  1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20 21 22 23 \n"));
}

// Without days there are no bar rows at all, while the axis still follows the hours of the window.
TEST(HistogramE2e, EmptyLogGivesTheArrowAndTheAxisOnly)
{
    expect_report(run_on_log("19,23,5", "", {"-1"}), sjis("   ↑\n"
                                                          "   ＋+-----+-----+-----+-----+-----\n"
                                                          "     19    20    21    22    23    \n"));
}

}  // namespace
