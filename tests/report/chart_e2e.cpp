// The daily chart (the default report): the time axis, then one line per day
// with its number, month and day, and one character per time slot: "." idle,
// "*" running, "O" running with the serial port in use.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/report_check.h"

namespace {

// The window 8 to 17 has 10 hours of 6 columns, so a column stands for ten minutes and a day line
// has 60 of them. On the third day the six columns of 8 o'clock stay idle, 9:00 to 9:39 gives four
// "*", 9:40 gives the "O", and 9:50 to 10:29 gives four more "*".
TEST(ChartE2e, ThirdDayRunningFromNineToHalfPastTenWithSerialUseAtTwentyToTen)
{
    // These two dates have one record each, and the first record of a date marks nothing, so their
    // lines stay idle but still take the numbers 01 and 02.
    std::vector<LogRecordFields> records = {
        {.month = 3, .day = 31, .hour = 9},
        {.month = 4, .day = 1, .hour = 9},
    };
    // The bounds are minutes of the day and the step is five minutes. The record at 9:00 marks
    // nothing as the first of its date, yet its column is filled, because 9:05 falls into the same
    // ten minutes.
    std::vector<LogRecordFields> april_2 =
        records_every({.month = 4, .day = 2}, 9 * 60, 10 * 60 + 25, 5);
    // Index 8 is 8 * 5 = 40 minutes after 9:00. Both records of this slot need serial use: if 9:45
    // had none, it would turn the "O" back into "*".
    april_2[8].serial = 0x01;  // 9:40
    april_2[9].serial = 0x10;  // 9:45, the last record of the 9:40 slot
    append(records, april_2);

    expect_report(run_on_log("8,17,5", log_of(records), {}),
                  kChartAxis8To17 +
                      "01>0331............................................................\n"
                      "02>0401............................................................\n"
                      "03>0402......****O****.............................................\n");
}

// The number of hours decides how many columns an hour gets, from 72 for a single hour down to 3
// for 24 hours. Hours times columns is the length of the line, for example 13 * 5 = 65, and stays
// within 72. The division drops the remainder: in the one-hour window 12:59 gives 59 * 72 / 60 =
// 70, so column 71 stays idle even though the hour is used to its last minute.
struct WindowCase {
    // The first two numbers are the first and last hour of the window, both included, so "8,13,5"
    // covers six hours.
    const char* settings_line;
    // The leading {} record leaves its date at the defaults, which the chart shows as 0101. It
    // uses up the first place of that date, so the record at the start hour can mark column 0.
    std::vector<LogRecordFields> records;  // one day; the first record marks nothing
    // The whole report is given: the label row, the tick row and the line of the single day. A
    // wrong column width therefore shows in the axis as well as in the marks.
    const char* expected;
};

// A record's column is (hour - start hour) * slotsPerHour + minute *
// slotsPerHour / 60, so every minute of an hour stays in that hour's own
// columns; records before the start hour or after the end hour mark nothing.
// One window of each length class, with the axis it gets.
const WindowCase kWindowCases[] = {
    {"12,12,5",  // 1 hour, 72 columns: 12:01 -> 1, 12:30 -> 36, 12:59 -> 70
     {{},
      {.hour = 12},
      {.hour = 12, .minute = 1},
      {.hour = 12, .minute = 30, .serial = 0x01},
      {.hour = 12, .minute = 59},
      {.hour = 11, .minute = 59},
      {.hour = 13}},
     "       12                                                                      \n"
     "       +-----------------------------------------------------------------------\n"
     "01>0101**..................................O.................................*.\n"},
    {"10,11,5",  // 2 hours, 36 columns: 10:59 -> 35, 11:20 -> 48, 11:59 -> 71
     {{},
      {.hour = 10},
      {.hour = 10, .minute = 59},
      {.hour = 11, .minute = 20, .serial = 0x02},
      {.hour = 11, .minute = 59},
      {.hour = 9, .minute = 59},
      {.hour = 12}},
     "       10                                  11                                  \n"
     "       +-----------------------------------+-----------------------------------\n"
     "01>0101*..................................*............O......................*\n"},
    {"0,2,1",  // 3 hours, 24 columns: 1:30 -> 36, 2:59 -> 71
     {{},
      {.hour = 0},
      {.hour = 1, .minute = 30, .serial = 0x01},
      {.hour = 2, .minute = 59},
      {.hour = 3}},
     "       0                       1                       2                       \n"
     "       +-----------------------+-----------------------+-----------------------\n"
     "01>0101*...................................O..................................*\n"},
    {"20,23,5",  // 4 hours, 18 columns: 21:10 -> 21, 23:59 -> 71
     {{},
      {.hour = 20},
      {.hour = 21, .minute = 10},
      {.hour = 23, .minute = 59, .serial = 0x01},
      {.hour = 19, .minute = 59}},
     "       20                21                22                23                \n"
     "       +-----------------+-----------------+-----------------+-----------------\n"
     "01>0101*....................*.................................................O\n"},
    {"19,23,5",  // 5 hours, 6 columns, 30 in all: 21:35 -> 15, 23:59 -> 29
     {{},
      {.hour = 19},
      {.hour = 21, .minute = 35, .serial = 0x01},
      {.hour = 23, .minute = 59},
      {.hour = 18, .minute = 59}},
     "       19    20    21    22    23    \n"
     "       +-----+-----+-----+-----+-----\n"
     "01>0101*..............O.............*\n"},
    {"8,13,5",  // 6 hours, 12 columns: 10:27 -> 29, 13:55 -> 71
     {{},
      {.hour = 8},
      {.hour = 10, .minute = 27, .serial = 0x01},
      {.hour = 13, .minute = 55},
      {.hour = 7, .minute = 59},
      {.hour = 14}},
     "       8           9           10          11          12          13          \n"
     "       +-----------+-----------+-----------+-----------+-----------+-----------\n"
     "01>0101*............................O.........................................*\n"},
    {"9,15,5",  // 7 hours, 6 columns, 42 in all: 10:10 -> 7, 15:59 -> 41
     {{},
      {.hour = 9},
      {.hour = 10, .minute = 10, .serial = 0x01},
      {.hour = 15, .minute = 59},
      {.hour = 8, .minute = 59},
      {.hour = 16}},
     "       9     10    11    12    13    14    15    \n"
     "       +-----+-----+-----+-----+-----+-----+-----\n"
     "01>0101*......O.................................*\n"},
    {"12,23,1",  // 12 hours, 6 columns: 17:35 -> 33, 23:59 -> 71
     {{},
      {.hour = 12},
      {.hour = 17, .minute = 35, .serial = 0x01},
      {.hour = 23, .minute = 59},
      {.hour = 11, .minute = 59}},
     "       12    13    14    15    16    17    18    19    20    21    22    23    \n"
     "       +-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----+-----\n"
     "01>0101*................................O.....................................*\n"},
    {"8,20,5",  // 13 hours, 5 columns, 65 in all: 12:36 -> 23, 20:59 -> 64
     {{},
      {.hour = 8},
      {.hour = 12, .minute = 36, .serial = 0x01},
      {.hour = 20, .minute = 59},
      {.hour = 7, .minute = 59},
      {.hour = 21}},
     "       8    9    10   11   12   13   14   15   16   17   18   19   20   \n"
     "       +----+----+----+----+----+----+----+----+----+----+----+----+----\n"
     "01>0101*......................O........................................*\n"},
    {"6,23,1",  // 18 hours, 4 columns: 9:45 -> 15, 23:59 -> 71
     {{},
      {.hour = 6},
      {.hour = 9, .minute = 45, .serial = 0x01},
      {.hour = 23, .minute = 59},
      {.hour = 5, .minute = 59}},
     "       6   7   8   9   10  11  12  13  14  15  16  17  18  19  20  21  22  23  \n"
     "       +---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---+---\n"
     "01>0101*..............O.......................................................*\n"},
    {"5,23,5",  // 19 hours, 3 columns, 57 in all: 10:40 -> 17, 23:59 -> 56
     {{},
      {.hour = 5},
      {.hour = 10, .minute = 40, .serial = 0x01},
      {.hour = 23, .minute = 59},
      {.hour = 4, .minute = 59}},
     "       5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20 21 22 23 \n"
     "       +--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--\n"
     "01>0101*................O......................................*\n"},
    {"0,23,1",  // 24 hours, 3 columns: 12:20 -> 37, 23:59 -> 71
     {{}, {.hour = 0}, {.hour = 12, .minute = 20, .serial = 0x01}, {.hour = 23, .minute = 59}},
     "       0  1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18 19 20 21 22 23 \n"
     "       +--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--+--\n"
     "01>0101*....................................O.................................*\n"},
};

TEST(ChartE2e, EveryWindowLengthPlacesMinutesInTheirHoursColumns)
{
    for (const WindowCase& c : kWindowCases) {
        // All windows share one test, so the settings line is added to a failure message to tell
        // which of them failed.
        SCOPED_TRACE(c.settings_line);
        expect_report(run_on_log(c.settings_line, log_of(c.records), {}), c.expected);
    }
}

TEST(ChartE2e, FirstRecordOfADateMarksNothing)
{
    // Day 1 has nothing but its first record. On day 2 the record at 9:00 leaves column 6 idle in
    // spite of its serial use, while the one at 10:00 marks column (10 - 8) * 6 = 12.
    const std::vector<LogRecordFields> records = {
        {.day = 1, .hour = 9},
        {.day = 2, .hour = 9, .serial = 0x01},
        {.day = 2, .hour = 10},
    };
    expect_report(run_on_log("8,17,5", log_of(records), {}),
                  kChartAxis8To17 +
                      "01>0101............................................................\n"
                      "02>0102............*...............................................\n");
}

TEST(ChartE2e, LastRecordOfASlotDecidesBetweenRunningAndSerialUse)
{
    // The records at 8:00 come first on their dates, so that those at 9:40 can mark. All later
    // ones share a column: 9:40 gives 6 + 40 * 6 / 60 = 10, and 9:45 and 9:49 round down to 10 as
    // well. The two days hold the same pair in opposite order, which shows that the later record
    // wins and that serial use is not simply collected over the slot.
    const std::vector<LogRecordFields> records = {
        {.day = 1, .hour = 8},
        {.day = 1, .hour = 9, .minute = 40, .serial = 0x01},
        {.day = 1, .hour = 9, .minute = 45},  // turns the slot's "O" back into "*"
        {.day = 2, .hour = 8},
        {.day = 2, .hour = 9, .minute = 40},
        {.day = 2, .hour = 9, .minute = 49, .serial = 0x10},  // serial use in the high count
    };
    expect_report(run_on_log("8,17,5", log_of(records), {}),
                  kChartAxis8To17 +
                      "01>0101..........*.................................................\n"
                      "02>0102..........O.................................................\n");
}

// "NN>MMDD" and 30 dots: the line of a day with a single record in a
// five-hour window.
std::string unmarked_day_line(int number, int month, int day)
{
    char line[16];
    // %02d is a least width and cuts nothing off, so a number from 100 on would take three digits;
    // the array has room for that too.
    std::snprintf(line, sizeof line, "%02d>%02d%02d", number, month, day);
    // Five hours of 6 columns make the 30 dots, so this helper fits no other window length.
    return std::string(line) + std::string(30, '.') + "\n";
}

TEST(ChartE2e, HundredthDayPrintsThreeDigitsAndShiftsItsChart)
{
    // Days 1 to 25 fall in January, 26 to 50 in February, and so on; day
    // 101 is 1 May.
    std::vector<LogRecordFields> records;
    // With 25 days taken from each month the dates exist in any year. Number 25 gives (24 / 25) +
    // 1 = 1 and 24 % 25 + 1 = 25, which is 25 January, and number 26 gives 1 February. Each date
    // gets one record at 19:00, which opens its line without marking it.
    for (int number = 1; number <= 101; ++number)
        records.push_back(
            {.month = (number - 1) / 25 + 1, .day = (number - 1) % 25 + 1, .hour = 19});
    records.push_back({.month = 4, .day = 24, .hour = 19, .minute = 15});  // day 99
    records.push_back({.month = 4, .day = 25, .hour = 19, .minute = 5});   // day 100

    std::string expected = "       19    20    21    22    23    \n"
                           "       +-----+-----+-----+-----+-----\n";
    for (int number = 1; number <= 98; ++number)
        expected += unmarked_day_line(number, (number - 1) / 25 + 1, (number - 1) % 25 + 1);
    // Number 100 takes one character more than the prefix of the axis allows, so column 0 of that
    // line stands one place to the right of the first tick. The line is not shortened to make up
    // for it: it still has all 30 columns.
    expected += "99>0424.*............................\n"
                "100>0425*.............................\n"
                "101>0501..............................\n";
    expect_report(run_on_log("19,23,5", log_of(records), {}), expected);
}

}  // namespace
