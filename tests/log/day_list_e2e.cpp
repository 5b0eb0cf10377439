// How the records of the log are grouped into days, seen through the daily
// chart and the day listing: one day per date, in the order in which the
// dates first occur, each day's figures brought up to date by every later
// record of its date.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/report_check.h"

namespace {

// The first record of a date opens its day and leaves no mark, so 05/05 shows only its 10:00
// record, at column (10 - 8) * 6 = 12. On 05/04 the 9:30 record lands at 6 + 3 = 9, as O because
// it carries serial use.
TEST(DayListE2e, DaysKeepTheOrderOfFirstOccurrenceAndGatherScatteredRecords)
{
    const std::vector<LogRecordFields> records = {
        {.month = 5, .day = 5, .hour = 9},
        {.month = 5, .day = 4, .hour = 9},
        {.month = 5, .day = 5, .hour = 10},
        {.month = 5, .day = 3, .hour = 9},
        {.month = 5, .day = 4, .hour = 9, .minute = 30, .serial = 0x01},
    };
    const std::string log = log_of(records);
    expect_report(run_on_log("8,17,5", log, {}),
                  kChartAxis8To17 +
                      "01>0505............*...............................................\n"
                      "02>0504.........O..................................................\n"
                      "03>0503............................................................\n");
    // The listing keeps the same order, with the record counts 2, 2 and 1. The single serial unit
    // of 05/04 reads as 20 seconds.
    expect_report(run_on_log("8,17,5", log, {"-4"}),
                  sjis("1997/05/05,6.50,1.57,1.57,3.00,1.57,1.57,   2,  0分 0秒\n"
                       "1997/05/04,6.50,1.57,1.57,3.00,1.57,1.57,   2,  0分20秒\n"
                       "1997/05/03,6.50,1.57,1.57,3.00,1.57,1.57,   1,  0分 0秒\n"));
}

// The chart labels a row with month and day alone, so both rows read 0101 and only the marks tell
// them apart: 11:00 at column 18 for 1997, 12:00 at column 24 for 1998. The listing prints the
// year and settles which is which.
TEST(DayListE2e, SameMonthAndDayInTwoYearsAreTwoDays)
{
    const std::vector<LogRecordFields> records = {
        {.year = 1997, .hour = 9},
        {.year = 1998, .hour = 9},
        {.year = 1997, .hour = 11},
        {.year = 1998, .hour = 12},
    };
    const std::string log = log_of(records);
    expect_report(run_on_log("8,17,5", log, {}),
                  kChartAxis8To17 +
                      "01>0101..................*.........................................\n"
                      "02>0101........................*...................................\n");
    expect_report(run_on_log("8,17,5", log, {"-4"}),
                  sjis("1997/01/01,6.50,1.57,1.57,3.00,1.57,1.57,   2,  0分 0秒\n"
                       "1998/01/01,6.50,1.57,1.57,3.00,1.57,1.57,   2,  0分 0秒\n"));
}

// A month of 0 or 165 is neither rejected nor corrected: it is part of the date like any other
// value. The two 0xFF records share a day, whose second record at 9:10 marks column 7, and the
// plain January record does not join either malformed day.
TEST(DayListE2e, MalformedMonthsMakeDaysOfTheirOwn)
{
    const std::vector<LogRecordFields> records = {
        {.hour = 9, .raw_month = 0x00},
        {.hour = 9, .raw_month = 0xFF},  // BCD digits of 15: month 165
        {.hour = 9, .minute = 10, .raw_month = 0xFF},
        {.hour = 9},
    };
    const std::string log = log_of(records);
    expect_report(run_on_log("8,17,5", log, {}),
                  kChartAxis8To17 +
                      "01>0001............................................................\n"
                      "02>16501.......*....................................................\n"
                      "03>0101............................................................\n");
    expect_report(run_on_log("8,17,5", log, {"-4"}),
                  sjis("1997/00/01,6.50,1.57,1.57,3.00,1.57,1.57,   1,  0分 0秒\n"
                       "1997/165/01,6.50,1.57,1.57,3.00,1.57,1.57,   2,  0分 0秒\n"
                       "1997/01/01,6.50,1.57,1.57,3.00,1.57,1.57,   1,  0分 0秒\n"));
}

// Seven records reach the day and one mark results, 9:10 at column 7. By the column formula 7:59
// gives -6 + 5 = -1, 18:00 gives 60, hour 20 gives 72 and hour 22 gives 84, all off the 60
// columns.
TEST(DayListE2e, RecordsOutsideTheWindowMarkNothingButCount)
{
    const std::vector<LogRecordFields> records = {
        {.hour = 9},
        {.hour = 9, .minute = 10},
        {.hour = 7, .minute = 59},     // before the start hour
        {.hour = 18, .serial = 0x03},  // after the end hour
        {.hour = 22},                  // past the 80 chart positions
        {.raw_hour = 0x99},            // hour 99
        {.raw_hour = 0x1A},            // BCD digit above 9: hour 20
    };
    const std::string log = log_of(records);
    expect_report(run_on_log("8,17,5", log, {}),
                  kChartAxis8To17 +
                      "01>0101.......*....................................................\n");
    // Records without a mark still enter the totals: the 3 serial units of the 18:00 record make
    // the 60 seconds, and 7 records at 5 minutes each make the 35 minutes.
    expect_report(run_on_log("8,17,5", log, {"-2"}),
                  sjis(kTableHeader +
                       "|1997/01/01|6.50|1.57|1.57|3.00|1.57|1.57|   7|  1分 0秒|\n" + kTableRule +
                       "|   ＬＸ使用時間    ：約   0 時間 35 分(    35 分)      |\n"
                       "|   シリアル使用時間：約   1 分    0 秒(    60 秒)      |\n" +
                       kTotalsEnd));
}

TEST(DayListE2e, RunningMeansTruncateTowardZeroAtEveryStep)
{
    // Main battery 2600, 2605, 2610 mV: the mean is stored as 2602, then
    // 2604, shown 2.60 where the exact mean 2605 would show 2.61. The sub
    // battery takes the same figures below zero: -2602, then -2604.
    std::vector<LogRecordFields> records;
    // The steps are (2600 + 2605) / 2 = 2602, then (2602 * 2 + 2610) / 3 = 7814 / 3 = 2604. The
    // cast of the negated value keeps its 16-bit pattern, which the program reads back as a signed
    // number. Rounding down instead of toward zero would end at -2606 and print -2.61.
    for (int millivolts : {2600, 2605, 2610})
        records.push_back({.hour = 9,
                           .main_average = static_cast<std::uint16_t>(millivolts),
                           .sub_average = static_cast<std::uint16_t>(-millivolts)});
    expect_report(run_on_log("8,17,5", log_of(records), {"-4"}),
                  sjis("1997/01/01,2.60,1.57,1.57,-2.60,1.57,1.57,   3,  0分 0秒\n"));
}

// One day of generated records. The averages are functions of the record's index, so hundreds of
// values need no table; the lambdas capture nothing and therefore convert to plain function
// pointers.
struct AverageSeries {
    int records;
    int (*main_average)(int i);  // millivolts of record i
    int (*sub_average)(int i);
};

// Each step truncates the mean so far, so over a long day the stored mean
// drifts well below the exact one: day 1 ends at 6009 and -3008 mV (exact
// 6050.0 and -3047.6), day 2 at 4936 and 330 (4959.6 and 330.5), day 3 at
// 6804 and -1595 (6953.5 and -1744.5).
const AverageSeries kLongDays[] = {
    {200, [](int i) { return 6000 + i * 37 % 101; }, [](int i) { return -(3000 + i * 53 % 97); }},
    {99, [](int i) { return i % 2 == 0 ? 1000 : 9000; },
     [](int i) { return i % 2 == 0 ? 32767 : -32768; }},
    {300, [](int i) { return 8000 - i * 7; }, [](int i) { return -100 - i * 11; }},
};

// The stored means appear rounded to two places: 6009 as 6.01, 4936 as 4.94, 6804 as 6.80. Day 2
// swings its sub battery between the two ends of the signed 16-bit range, so sums kept in 16 bits
// would go wrong there.
TEST(DayListE2e, RunningMeansOfLongDaysKeepEveryTruncation)
{
    std::vector<LogRecordFields> records;
    int day = 1;
    for (const AverageSeries& series : kLongDays) {
        // One record a minute from midnight: even 300 records end at 4:59, so minutes stay valid.
        // These times lie before the window's start, which changes neither the means nor the
        // counts.
        for (int i = 0; i < series.records; ++i)
            records.push_back({.day = day,
                               .hour = i / 60,
                               .minute = i % 60,
                               .main_average = static_cast<std::uint16_t>(series.main_average(i)),
                               .sub_average = static_cast<std::uint16_t>(series.sub_average(i))});
        // Each series gets a date of its own, so its mean starts afresh and its line in the
        // listing follows the order of kLongDays.
        ++day;
    }
    expect_report(run_on_log("8,17,5", log_of(records), {"-4"}),
                  sjis("1997/01/01,6.01,1.57,1.57,-3.01,1.57,1.57, 200,  0分 0秒\n"
                       "1997/01/02,4.94,1.57,1.57,0.33,1.57,1.57,  99,  0分 0秒\n"
                       "1997/01/03,6.80,1.57,1.57,-1.60,1.57,1.57, 300,  0分 0秒\n"));
}

// After each average the listing prints the highest and then the lowest reading. For the main
// battery both come from the second record, 41 and 38, giving 2.69 and 2.61. For the sub battery
// the first record already holds both, 54 and 51, and the narrower second record must not change
// them.
TEST(DayListE2e, HighestAndLowestReadingsFollowTheRecords)
{
    // Reading bytes: 38 -> 261, 39 -> 264, 40 -> 266, 41 -> 269 hundredths;
    // 51 -> 297, 52 -> 299, 53 -> 302, 54 -> 305.
    const std::vector<LogRecordFields> records = {
        {.hour = 9, .main_highest = 40, .main_lowest = 39, .sub_highest = 54, .sub_lowest = 51},
        {.hour = 10, .main_highest = 41, .main_lowest = 38, .sub_highest = 53, .sub_lowest = 52},
        {.hour = 11, .main_highest = 40, .main_lowest = 40, .sub_highest = 54, .sub_lowest = 51},
    };
    expect_report(run_on_log("8,17,5", log_of(records), {"-4"}),
                  sjis("1997/01/01,6.50,2.69,2.61,3.00,3.05,2.97,   3,  0分 0秒\n"));
}

// The units of the day's first record count although it marks nothing: 3 + 2 = 5 units of 20
// seconds are 1 minute 40. The O at column 8 comes from the 9:20 record alone.
TEST(DayListE2e, SerialUnitsAddUpOverTheDay)
{
    const std::vector<LogRecordFields> records = {
        {.hour = 9, .serial = 0x21},                // 3 units
        {.hour = 9, .minute = 20, .serial = 0x02},  // 2 more
    };
    const std::string log = log_of(records);
    expect_report(run_on_log("8,17,5", log, {}),
                  kChartAxis8To17 +
                      "01>0101........O...................................................\n");
    expect_report(run_on_log("8,17,5", log, {"-4"}),
                  sjis("1997/01/01,6.50,1.57,1.57,3.00,1.57,1.57,   2,  1分40秒\n"));
}

}  // namespace
