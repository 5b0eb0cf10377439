// The daily table (-2) with its totals footer, and the day listing (-4):
// each day's battery averages, highest and lowest readings, record count and
// serial-use time; the footer adds up the running time (records * interval)
// and the serial-use time (units * 20 seconds) of the whole log.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/report_check.h"

namespace {

const std::string kNoSerialUse = "|   シリアル使用時間：約   0 分    0 秒(     0 秒)      |\n";

// Records of one day every five minutes from `first` to `last` (hour * 60 +
// minute), with the readings of `base` but for four records early in the
// day that hold the day's highest and lowest readings.
std::vector<LogRecordFields> day_with_extremes(const LogRecordFields& base, int first, int last,
                                               const LogRecordFields& extremes)
{
    std::vector<LogRecordFields> records = records_every(base, first, last, 5);
    records[1].main_highest = extremes.main_highest;
    records[2].main_lowest = extremes.main_lowest;
    records[3].sub_highest = extremes.sub_highest;
    records[4].sub_lowest = extremes.sub_lowest;
    return records;
}

// Two days of May 1997. Reading bytes and the hundredths of a volt they give:
// 51 -> 297, 52 -> 299, 53 -> 302, 54 -> 305, 161 -> 599, 166 -> 612,
// 170 -> 623, 180 -> 651, 182 -> 656.
std::string two_days_of_may_1997()
{
    // 14 May: 96 records from 9:00 to 16:55, 25 serial-use units in one of them.
    std::vector<LogRecordFields> records = day_with_extremes(
        {.month = 5,
         .day = 14,
         .main_average = 6512,
         .sub_average = 3010,
         .main_highest = 170,
         .main_lowest = 170,
         .sub_highest = 53,
         .sub_lowest = 53},
        9 * 60, 16 * 60 + 55,
        {.main_highest = 182, .main_lowest = 166, .sub_highest = 54, .sub_lowest = 52});
    records[40].serial = 0xCD;  // 12 + 13 units

    // 15 May: 12 records from 9:00 to 9:55, no serial use.
    append(records,
           day_with_extremes(
               {.month = 5,
                .day = 15,
                .main_average = 6480,
                .sub_average = 3004,
                .main_highest = 170,
                .main_lowest = 170,
                .sub_highest = 52,
                .sub_lowest = 52},
               9 * 60, 9 * 60 + 55,
               {.main_highest = 180, .main_lowest = 161, .sub_highest = 53, .sub_lowest = 51}));
    return log_of(records);
}

// A reading byte moves the figure in steps of 1/63 of the span from 1.57 V
// to 3.3 V, so the highest and lowest readings of a log keep to those steps:
// 6.56 and 5.99 are in reach, 6.57 and 5.98 are not.
TEST(TableE2e, TwoDaysOfMay1997WithTheirTotals)
{
    expect_report(run_on_log("8,17,5", two_days_of_may_1997(), {"-2"}),
                  sjis(kTableHeader +
                       "|1997/05/14|6.51|6.56|6.12|3.01|3.05|2.99|  96|  8分20秒|\n"
                       "|1997/05/15|6.48|6.51|5.99|3.00|3.02|2.97|  12|  0分 0秒|\n" +
                       kTableRule +
                       "|   ＬＸ使用時間    ：約   9 時間  0 分(   540 分)      |\n"
                       "|   シリアル使用時間：約   8 分   20 秒(   500 秒)      |\n" +
                       kTotalsEnd));
}

TEST(TableE2e, DayListingOfTheSameTwoDays)
{
    expect_report(run_on_log("8,17,5", two_days_of_may_1997(), {"-4"}),
                  sjis("1997/05/14,6.51,6.56,6.12,3.01,3.05,2.99,  96,  8分20秒\n"
                       "1997/05/15,6.48,6.51,5.99,3.00,3.02,2.97,  12,  0分 0秒\n"));
}

TEST(TableE2e, EmptyLogGivesHeaderAndZeroTotals)
{
    expect_report(run_on_log("8,17,5", "", {"-2"}),
                  sjis(kTableHeader + kTableRule +
                       "|   ＬＸ使用時間    ：約   0 時間  0 分(     0 分)      |\n" +
                       kNoSerialUse + kTotalsEnd));
}

struct VoltsCase {
    std::uint16_t main_average;  // the 16-bit words of the log: 0x8000 and up are negative
    std::uint16_t sub_average;
    const char* row;
};

// Two-decimal volts: the quotient is taken to 16 significant digits first,
// then a third decimal of 5 goes up (away from zero below zero). From 8000 mV
// to 9999 mV the double quotient can fall below the 5: 8.0749999999999993.
// Ten volts and more, or a minus sign, widen the field and shift the row.
const VoltsCase kVoltsCases[] = {
    {2655, 6515, "|1997/01/01|2.66|1.57|1.57|6.52|1.57|1.57|   1|  0分 0秒|"},
    {1005, 8075, "|1997/01/02|1.01|1.57|1.57|8.07|1.57|1.57|   1|  0分 0秒|"},
    {6505, 6125, "|1997/01/03|6.51|1.57|1.57|6.13|1.57|1.57|   1|  0分 0秒|"},
    {static_cast<std::uint16_t>(-2655), static_cast<std::uint16_t>(-1),
     "|1997/01/04|-2.66|1.57|1.57|-0.00|1.57|1.57|   1|  0分 0秒|"},
    {0x8000, 32767, "|1997/01/05|-32.77|1.57|1.57|32.77|1.57|1.57|   1|  0分 0秒|"},
    {12345, 10000, "|1997/01/06|12.35|1.57|1.57|10.00|1.57|1.57|   1|  0分 0秒|"},
    {999, 0, "|1997/01/07|1.00|1.57|1.57|0.00|1.57|1.57|   1|  0分 0秒|"},
};

TEST(TableE2e, AveragesInVoltsWithTwoDecimals)
{
    std::vector<LogRecordFields> records;
    std::string rows;
    int day = 1;
    for (const VoltsCase& c : kVoltsCases) {
        records.push_back(
            {.day = day++, .main_average = c.main_average, .sub_average = c.sub_average});
        rows += std::string(c.row) + "\n";
    }
    expect_report(run_on_log("8,17,5", log_of(records), {"-2"}),
                  sjis(kTableHeader + rows + kTableRule +
                       "|   ＬＸ使用時間    ：約   0 時間 35 分(    35 分)      |\n" +
                       kNoSerialUse + kTotalsEnd));
}

// Copies of `base`, `count` of them, a minute apart from midnight on.
std::vector<LogRecordFields> records_of_day(const LogRecordFields& base, int count)
{
    std::vector<LogRecordFields> records(count, base);
    for (int i = 0; i < count; ++i) {
        records[i].hour = i / 60 % 24;
        records[i].minute = i % 60;
    }
    return records;
}

TEST(TableE2e, MoreRecordsThanSixteenBitsHoldShowTheirTrueCounts)
{
    std::vector<LogRecordFields> records = records_of_day({.day = 1}, 33000);
    append(records, records_of_day({.day = 2}, 7000));
    expect_report(run_on_log("0,23,1", log_of(records), {"-2"}),
                  sjis(kTableHeader +
                       "|1997/01/01|6.50|1.57|1.57|3.00|1.57|1.57|33000|  0分 0秒|\n"
                       "|1997/01/02|6.50|1.57|1.57|3.00|1.57|1.57|7000|  0分 0秒|\n" +
                       kTableRule + "|   ＬＸ使用時間    ：約  666 時間 40 分( 40000 分)      |\n" +
                       kNoSerialUse + kTotalsEnd));
}

TEST(TableE2e, DayWithManySerialUnitsShowsItsTrueTime)
{
    // 1100 records of 30 units and one of 1: 33001 units, 660020 seconds.
    std::vector<LogRecordFields> records = records_of_day({.serial = 0xFF}, 1100);
    records.push_back({.hour = 23, .serial = 0x01});
    expect_report(run_on_log("8,17,5", log_of(records), {"-2"}),
                  sjis(kTableHeader +
                       "|1997/01/01|6.50|1.57|1.57|3.00|1.57|1.57|1101|11000分20秒|\n" +
                       kTableRule +
                       "|   ＬＸ使用時間    ：約  91 時間 45 分(  5505 分)      |\n"
                       "|   シリアル使用時間：約 11000 分   20 秒( 660020 秒)      |\n" +
                       kTotalsEnd));
}

TEST(TableE2e, HundredHoursOfRunningTimeTakeThreeDigits)
{
    // Three days of 401 records at the interval 5: 6015 minutes.
    std::vector<LogRecordFields> records;
    for (int day = 1; day <= 3; ++day)
        append(records, records_of_day({.day = day}, 401));
    expect_report(run_on_log("8,17,5", log_of(records), {"-2"}),
                  sjis(kTableHeader +
                       "|1997/01/01|6.50|1.57|1.57|3.00|1.57|1.57| 401|  0分 0秒|\n"
                       "|1997/01/02|6.50|1.57|1.57|3.00|1.57|1.57| 401|  0分 0秒|\n"
                       "|1997/01/03|6.50|1.57|1.57|3.00|1.57|1.57| 401|  0分 0秒|\n" +
                       kTableRule + "|   ＬＸ使用時間    ：約  100 時間 15 分(  6015 分)      |\n" +
                       kNoSerialUse + kTotalsEnd));
}

}  // namespace
