/*
 * Folds made-up records one at a time into a DayFolder and compares the days that result with
 * values worked out by hand or by a plain formula. Small helpers turn a record's plain numbers
 * into a DecodedRecord, merge_day_entry puts it into the day of its date, and the day's marks are
 * read back as a string. The order of the records matters: a date's first record creates its day
 * and leaves no mark, and later ones change the means, ranges, counts and marks. The column rule
 * is tested first, without a list, since the merged charts rest on it. The last part measures how
 * far the index must search for each day.
 */
#include "log/day_list.h"

#include "log/record.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The window from 8:00 to 17:59: 6 columns of 10 minutes per hour.
const WindowSettings k8to17{8, 17, 5, 6, 60};

// The defaults make a complete, well-formed record, so a test sets only what it is about. The
// fields are plain int so that tests can pass computed values without casts; record_of does the
// narrowing.
struct RecordFields {
    int year = 1997, month = 4, day = 2, hour = 9, minute = 0;
    int main_average = 2600, sub_average = 3000;
    int main_highest = 266, main_lowest = 264, sub_highest = 294, sub_lowest = 291;
    int serial_units = 0;
};

// Nothing is checked on the way: a year must fit 16 signed bits, and a month or day must be 0 to
// 255, or the cast changes it. Malformed parts such as month 101 or day 165 fit and arrive as
// given.
DecodedRecord record_of(const RecordFields& r)
{
    // The empty braces zero whatever member is not set below, so no result depends on leftover
    // memory.
    DecodedRecord e{};
    e.date = {static_cast<std::int16_t>(r.year), static_cast<std::uint8_t>(r.month),
              static_cast<std::uint8_t>(r.day)};
    e.hour = static_cast<std::int16_t>(r.hour);
    e.minute = static_cast<std::int16_t>(r.minute);
    // These values go in by position: average, highest, lowest of the main battery, then the same
    // three of the sub battery. All six are cast to one type, so the compiler would not notice two
    // that changed places.
    e.battery = {
        static_cast<std::int16_t>(r.main_average), static_cast<std::int16_t>(r.main_highest),
        static_cast<std::int16_t>(r.main_lowest),  static_cast<std::int16_t>(r.sub_average),
        static_cast<std::int16_t>(r.sub_highest),  static_cast<std::int16_t>(r.sub_lowest)};
    e.serial_units = r.serial_units;
    return e;
}

// The date stays the default one, so records made here all fold into a single day.
RecordFields at(int hour, int minute, int serial_units = 0)
{
    RecordFields r;
    r.hour = hour;
    r.minute = minute;
    r.serial_units = serial_units;
    return r;
}

// The time stays 9:00 with no serial units, so a second record of the same date puts '*' in column
// 6 of the window from 8 to 17.
RecordFields on(int year, int month, int day)
{
    RecordFields r;
    r.year = year;
    r.month = month;
    r.day = day;
    return r;
}

// A failed ASSERT_TRUE leaves only this helper, not the test that called it; the test is marked as
// failed but runs on.
void merge(DayFolder& list, const RecordFields& r, const WindowSettings& window = k8to17)
{
    ASSERT_TRUE(merge_day_entry(list, record_of(r), window));
}

// The records are merged in the order given, which decides the order of the days, which record is
// a day's first, and how the means round.
DayFolder list_of(const std::vector<RecordFields>& records, const WindowSettings& window = k8to17)
{
    DayFolder list;
    for (const RecordFields& r : records)
        merge(list, r, window);
    return list;
}

// The day's chart as the daily chart shows it, `width` columns.
std::string chart_of(const DayEntry& day, int width = 60)
{
    // The mark's number picks the character: 0 is '.', an idle column, 1 is '*', a record without
    // serial units, and 2 is 'O', a record with some.
    std::string chart;
    for (int column = 0; column < width; ++column)
        chart += ".*O"[static_cast<int>(slot_mark(day, column))];
    return chart;
}

// An idle chart with `marks` put at their columns.
std::string chart_with(int width, const std::vector<std::pair<int, char>>& marks)
{
    // Each column must be below the width, as the write is not checked. If a column is given
    // twice, the later mark stays.
    std::string chart(width, '.');
    for (auto [column, mark] : marks)
        chart[column] = mark;
    return chart;
}

// The parts are printed without leading zeros and without a check, so a malformed date such as
// 1997-1-101 stays readable in a failure.
std::string date_of(const Date& d)
{
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

}  // namespace

TEST(SlotOfTime, RecordsOfTheWindowFrom8To17)
{
    struct Case {
        int hour, minute, slot;
    };
    // With 6 columns an hour, 9:40 gives 6 + 40 * 6 / 60 = 10. Just before the window, 7:59 gives
    // -6 + 5 = -1, and 17:165 gives 54 + 16 = 70, past the 60 columns; both must come out as -1.
    const Case cases[] = {
        {8, 0, 0},    {8, 9, 0},    {8, 10, 1},     {9, 40, 10},   {9, 49, 10}, {9, 50, 11},
        {17, 0, 54},  {17, 59, 59}, {7, 59, -1},    {0, 0, -1},    {18, 0, -1}, {22, 0, -1},
        {23, 59, -1}, {99, 0, -1},  {165, 165, -1}, {17, 165, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slot_of_time(c.hour, c.minute, k8to17), c.slot) << c.hour << ":" << c.minute;
}

TEST(SlotOfTime, LastMinutesOfWideAndShortWindows)
{
    struct Case {
        int start_hour, end_hour, hour, minute, slot;
    };
    // The minute's share is cut to a whole column, so with 72 columns an hour 8:59 gives 59 * 72 /
    // 60 = 70 and no proper minute reaches column 71. With 18 columns, 7:54 gives -18 + 16 = -2,
    // which must still be reported as -1.
    const Case cases[] =
        {
            {0, 23, 23, 59, 71},  // 3 columns of 20 minutes
            {0, 23, 0, 0, 0},    {0, 23, 24, 0, -1},
            {8, 13, 13, 55, 71},  // 12 columns of 5 minutes
            {8, 8, 8, 0, 0},      // one hour of 72 columns
            {8, 8, 8, 30, 36},   {8, 8, 8, 59, 70},
            {8, 8, 9, 0, -1},    {8, 8, 7, 59, -1},
            {8, 9, 7, 59, -1},  // 36 columns an hour: no minute spills into the window
            {8, 9, 8, 59, 35},   {8, 9, 9, 0, 36},
            {8, 9, 9, 59, 71},   {8, 10, 10, 59, 71},  // 24 columns an hour
            {8, 11, 7, 54, -1},                        // 18 columns an hour
            {8, 11, 11, 59, 71},
        };
    for (const Case& c : cases)
        EXPECT_EQ(slot_of_time(c.hour, c.minute, window_of(c.start_hour, c.end_hour, 5)), c.slot)
            << c.start_hour << "-" << c.end_hour << " at " << c.hour << ":" << c.minute;
}

// The column is the formula's for any hour and minute the bytes give,
// malformed or not; only a column outside the chart marks nothing.
TEST(SlotOfTime, MalformedTimesTakeTheFormulasColumn)
{
    struct Case {
        int start_hour, end_hour, hour, minute, slot;
    };
    // A minute above 59 runs on into the columns of the next hour. That can carry a time from
    // before the window into it, as 7:99 shows, so an hour outside the window is not reason enough
    // to drop a record.
    const Case cases[] = {
        {8, 17, 10, 75, 19},  // 12 + 7
        {8, 17, 7, 99, 3},    // -6 + 9
        {8, 17, 9, 60, 12},   // 6 + 6
        {8, 17, 7, 165, 10},  // -6 + 16
        {8, 17, 8, 99, 9},    {8, 17, 18, 0, -1},
        {8, 17, 7, 59, -1},   {8, 17, 17, 60, -1},  // 54 + 6 is past the last column
        {12, 12, 12, 99, -1},                       // 118 in a chart of 72
        {0, 1, 0, 60, 36},                          // 36 columns an hour
        {0, 1, 1, 60, -1},                          // 72
    };
    for (const Case& c : cases)
        EXPECT_EQ(slot_of_time(c.hour, c.minute, window_of(c.start_hour, c.end_hour, 5)), c.slot)
            << c.start_hour << "-" << c.end_hour << " at " << c.hour << ":" << c.minute;
}

// Every window of every length: each minute of a window hour falls into that
// hour's own columns, proportionally; any other hour falls outside.
TEST(SlotOfTime, EveryMinuteOfEveryWindow)
{
    // These loops pass through all 300 windows that lie within one day. Hours 24 and 25 are tried
    // as well, so that even a window ending at 23 has hours after it.
    for (int hours = 1; hours <= 24; ++hours) {
        for (int start = 0; start + hours <= 24; ++start) {
            const WindowSettings window = window_of(start, start + hours - 1, 5);
            const int slots = window.slotsPerHour;
            for (int hour = 0; hour <= 25; ++hour) {
                for (int minute = 0; minute < 60; ++minute) {
                    const int slot = slot_of_time(hour, minute, window);
                    const bool inside = hour >= start && hour < start + hours;
                    // A minute below 60 adds at most 59 * slots / 60, which is less than one
                    // hour's columns. An hour before the window therefore stays negative, and one
                    // after it stays at or past the chart's width.
                    const int expected = inside ? (hour - start) * slots + minute * slots / 60 : -1;
                    ASSERT_EQ(slot, expected) << "window " << start << "-" << start + hours - 1
                                              << " at " << hour << ":" << minute;
                    if (inside) {
                        ASSERT_GE(slot, (hour - start) * slots);
                        ASSERT_LT(slot, (hour - start + 1) * slots);
                        // The width belongs to the window and is not always the same: 60 columns
                        // for 8 to 17, but 72 for 0 to 23.
                        ASSERT_LT(slot, window.chartWidth);
                    }
                }
            }
        }
    }
}

// The column table that a long log's records find their column in is
// slot_of_time of the bytes' BCD values, for every pair of bytes in every
// window.
TEST(SlotOfTime, ColumnTableOfEveryWindowEqualsTheRule)
{
    for (int start = 0; start < 24; ++start) {
        for (int end = start; end < 24; ++end) {
            const WindowSettings window = window_of(start, end, 5);
            const ColumnTable table = column_table(window);
            // Bytes that are not proper BCD are included: 0xFF reads as 15 * 10 + 15 = 165, which
            // is where the 165s in the other tests come from. The table and the rule must agree
            // there too, or a malformed record would be marked differently depending on which of
            // them was used.
            for (int hour = 0; hour < 256; ++hour)
                for (int minute = 0; minute < 256; ++minute)
                    ASSERT_EQ(table.of_time_bytes[time_bytes(static_cast<std::uint8_t>(hour),
                                                             static_cast<std::uint8_t>(minute))],
                              slot_of_time(bcd_value(static_cast<std::uint8_t>(hour)),
                                           bcd_value(static_cast<std::uint8_t>(minute)), window))
                        << "window " << start << "-" << end << " at bytes " << hour << ","
                        << minute;
        }
    }
}

TEST(MergeDayEntry, FirstRecordBecomesTheList)
{
    // The units of the first record count towards the day's total, although the record itself
    // leaves no mark.
    RecordFields r = at(9, 40, 3);
    DayFolder list = list_of({r});
    ASSERT_EQ(list.list.days.size(), 1u);
    const DayEntry& day = list.list.days[0];
    EXPECT_EQ(date_of(day.date), "1997-4-2");
    EXPECT_EQ(day.battery.main_average, 2600);
    EXPECT_EQ(day.battery.sub_average, 3000);
    EXPECT_EQ(day.battery.main_highest, 266);
    EXPECT_EQ(day.battery.sub_lowest, 291);
    EXPECT_EQ(day.serial_units, 3);
    EXPECT_EQ(day.record_count, 1);
    EXPECT_EQ(chart_of(day), chart_with(60, {}));  // the first record marks nothing
}

TEST(MergeDayEntry, EveryNewDateStartsAnIdleChartOfTheWindowsWidth)
{
    for (int hours = 1; hours <= 24; ++hours) {
        const WindowSettings window = window_of(0, hours - 1, 5);
        // Two dates are used so that a day added to a list that already holds one is checked as
        // well as the very first day.
        DayFolder list = list_of({on(1997, 4, 2), on(1997, 4, 3)}, window);
        ASSERT_EQ(list.list.days.size(), 2u);
        // The chart is read over the greatest width, not the window's own, so the columns past a
        // narrower window must be idle too.
        EXPECT_EQ(chart_of(list.list.days[0], kMaxChartWidth), std::string(kMaxChartWidth, '.'))
            << hours << " hours";
        EXPECT_EQ(chart_of(list.list.days[1], kMaxChartWidth), std::string(kMaxChartWidth, '.'))
            << hours << " hours";
    }
}

TEST(MergeDayEntry, DaysStandInTheOrderTheirDatesFirstOccur)
{
    // The dates come as 3, 1, 3, 2, 1, 3: a repeated date adds to its day's count and never moves
    // the day, and nothing is sorted.
    DayFolder list = list_of({on(1997, 4, 3), on(1997, 4, 1), on(1997, 4, 3), on(1997, 4, 2),
                            on(1997, 4, 1), on(1997, 4, 3)});
    ASSERT_EQ(list.list.days.size(), 3u);
    EXPECT_EQ(date_of(list.list.days[0].date), "1997-4-3");
    EXPECT_EQ(date_of(list.list.days[1].date), "1997-4-1");
    EXPECT_EQ(date_of(list.list.days[2].date), "1997-4-2");
    EXPECT_EQ(list.list.days[0].record_count, 3);
    EXPECT_EQ(list.list.days[1].record_count, 2);
    EXPECT_EQ(list.list.days[2].record_count, 1);
}

// Dates that share a month and day, or that a packed number could confuse
// (month 1 day 101 against month 2 day 1), are different days.
TEST(MergeDayEntry, EveryPartOfTheDateCounts)
{
    // Nine records make eight days, since the last repeats the second date and must find that day
    // again. 16665-165-165 is the largest date that BCD bytes can give: 165 * 100 + 165, 165 and
    // 165.
    DayFolder list =
        list_of({on(1997, 1, 1), on(1998, 1, 1), on(1997, 1, 2), on(1997, 2, 1), on(1997, 1, 101),
                 on(1996, 101, 1), on(1997, 0, 0), on(16665, 165, 165), on(1998, 1, 1)});
    ASSERT_EQ(list.list.days.size(), 8u);
    const char* expected[] = {"1997-1-1",   "1998-1-1",   "1997-1-2", "1997-2-1",
                              "1997-1-101", "1996-101-1", "1997-0-0", "16665-165-165"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(date_of(list.list.days[i].date), expected[i]);
    EXPECT_EQ(list.list.days[1].record_count, 2);
}

TEST(MergeDayEntry, LaterRecordsMarkTheirSlots)
{
    // The first record, at 8:00, marks nothing; the 'O' in column 0 comes from the last one, at
    // the same time but with a serial unit.
    DayFolder list = list_of({at(8, 0), at(9, 40), at(9, 50, 2), at(17, 59), at(8, 0, 1)});
    EXPECT_EQ(chart_of(list.list.days[0]), chart_with(60, {{0, 'O'}, {10, '*'}, {11, 'O'}, {59, '*'}}));
}

TEST(MergeDayEntry, RecordsOutsideTheWindowAreCountedButMarkNothing)
{
    // Each of the three records outside the window has its own average and units, so leaving any
    // one of them out would change the mean or the total checked below.
    RecordFields before = at(7, 59, 2);
    before.main_average = 2610;
    RecordFields after = at(18, 0, 1);
    after.main_average = 2620;
    RecordFields malformed = at(99, 99, 1);
    malformed.main_average = 2630;
    DayFolder list = list_of({at(9, 0), before, after, malformed});
    const DayEntry& day = list.list.days[0];
    EXPECT_EQ(chart_of(day), chart_with(60, {}));
    EXPECT_EQ(day.record_count, 4);
    EXPECT_EQ(day.serial_units, 4);
    EXPECT_EQ(day.battery.main_average, 2615);  // 2605, then 7830 / 3 = 2610, then 10460 / 4 = 2615
}

TEST(MergeDayEntry, LastRecordOfASlotDecidesItsMark)
{
    struct Case {
        std::vector<int> serial_units;  // of the records after the day's first, all at 9:40
        char mark;
    };
    // A mark is overwritten, not raised: units of 3 and then 0 end as '*', although the day's
    // total still holds the 3.
    const Case cases[] = {
        {{0}, '*'},    {{1}, 'O'},          {{3, 0}, '*'},     {{0, 3}, 'O'},
        {{1, 0}, '*'}, {{2, 2, 0, 1}, 'O'}, {{15, 0, 0}, '*'},
    };
    for (const Case& c : cases) {
        // This record takes the place of the day's first, so all those at 9:40 can mark. Its 5
        // units must not show up in column 0.
        std::vector<RecordFields> records = {at(8, 0, 5)};
        for (int units : c.serial_units)
            records.push_back(at(9, 40, units));
        DayFolder list = list_of(records);
        EXPECT_EQ(chart_of(list.list.days[0]), chart_with(60, {{10, c.mark}}))
            << c.serial_units.size() << " records";
    }
}

TEST(MergeDayEntry, RunningMeansTruncateEachStep)
{
    struct Case {
        std::vector<int> averages;  // of the day's records in order
        std::vector<int> means;     // stored after each record
    };
    // Each step works from the stored, already cut mean: (2600 + 2605) / 2 = 2602, then (2602 * 2
    // + 2610) / 3 = 2604, while the exact mean of the three is 2605. Summing first and dividing
    // once would therefore give other results.
    const Case cases[] = {
        {{2600, 2605, 2610}, {2600, 2602, 2604}},
        {{3000, 3001, 3001}, {3000, 3000, 3000}},
        {{-2600, -2605}, {-2600, -2602}},                // toward zero, not down
        {{32767, 32767, 32767}, {32767, 32767, 32767}},  // no 16-bit overflow in the sums
        {{-32768, -32768}, {-32768, -32768}},
        {{32767, -32768}, {32767, 0}},
    };
    for (const Case& c : cases) {
        // The list is built here and not by list_of, because the mean has to be looked at after
        // every single record.
        DayFolder list;
        for (std::size_t i = 0; i < c.averages.size(); ++i) {
            RecordFields r = at(9, static_cast<int>(i));
            r.main_average = c.averages[i];
            r.sub_average = c.averages[i];
            merge(list, r);
            EXPECT_EQ(list.list.days[0].battery.main_average, c.means[i])
                << "record " << i << " of " << c.averages[0];
            EXPECT_EQ(list.list.days[0].battery.sub_average, c.means[i])
                << "record " << i << " of " << c.averages[0];
            EXPECT_EQ(list.list.days[0].record_count, static_cast<std::int64_t>(i + 1));
        }
    }
}

TEST(MergeDayEntry, MainAndSubMeansAreKeptApart)
{
    // The two batteries start far apart and both fall by 100, so a mean that mixed them would miss
    // 6450 and 2950 by a wide margin.
    RecordFields first = at(9, 0);
    first.main_average = 6500;
    first.sub_average = 3000;
    RecordFields second = at(9, 10);
    second.main_average = 6400;
    second.sub_average = 2900;
    DayFolder list = list_of({first, second});
    EXPECT_EQ(list.list.days[0].battery.main_average, 6450);
    EXPECT_EQ(list.list.days[0].battery.sub_average, 2950);
}

// Long days of averages near the mean, far from it and of either sign, each
// step against the formula worked out here.
TEST(MergeDayEntry, RunningMeansOfLongDaysFollowTheFormula)
{
    const int patterns[][4] = {{2600, 2601, 2599, 2600}, {2600, 2700, 2500, 2600}, {0, 1, 0, 2},
                               {-5, 3, -7, 4},           {32760, 0, -32760, 100},  {1, 0, 0, 0}};
    for (const auto& pattern : patterns) {
        DayFolder list;
        std::int64_t mean = 0;
        for (int n = 0; n < 3000; ++n) {
            // Every seventh record is shifted by -6 to 6, so the values do not simply repeat every
            // four records. The largest, 32760 + 6, still fits 16 bits.
            const int value = pattern[n % 4] + (n % 7 == 0 ? n % 13 - 6 : 0);
            RecordFields r = at(9, n % 60);
            r.main_average = value;
            merge(list, r);
            // The earlier mean stands for the n records before this one, so it is weighted by n.
            // The division cuts toward zero, also for negative sums.
            mean = n == 0 ? value : static_cast<std::int16_t>((mean * n + value) / (n + 1));
            ASSERT_EQ(list.list.days[0].battery.main_average, mean)
                << "record " << n << " of pattern " << pattern[0];
        }
    }
}

TEST(MergeDayEntry, HighestAndLowestReadings)
{
    RecordFields first = at(9, 0);
    first.main_highest = 266;
    first.main_lowest = 264;
    first.sub_highest = 300;
    first.sub_lowest = 290;
    RecordFields wider = at(9, 10);
    wider.main_highest = 270;
    wider.main_lowest = 262;
    wider.sub_highest = 299;  // the sub battery stays within its range
    wider.sub_lowest = 291;
    // This record lies inside the main battery's range but outside the sub battery's, the reverse
    // of the one before, so each range must widen without touching the other.
    RecordFields inside = at(9, 20);
    inside.main_highest = 265;
    inside.main_lowest = 265;
    inside.sub_highest = 310;
    inside.sub_lowest = 280;
    DayFolder list = list_of({first, wider});
    EXPECT_EQ(list.list.days[0].battery.main_highest, 270);
    EXPECT_EQ(list.list.days[0].battery.main_lowest, 262);
    EXPECT_EQ(list.list.days[0].battery.sub_highest, 300);
    EXPECT_EQ(list.list.days[0].battery.sub_lowest, 290);
    merge(list, inside);
    EXPECT_EQ(list.list.days[0].battery.main_highest, 270);
    EXPECT_EQ(list.list.days[0].battery.main_lowest, 262);
    EXPECT_EQ(list.list.days[0].battery.sub_highest, 310);
    EXPECT_EQ(list.list.days[0].battery.sub_lowest, 280);
}

TEST(MergeDayEntry, SerialUnitsAddUpAndMarkTheSlot)
{
    DayFolder list = list_of({at(8, 0, 3), at(9, 40, 2)});
    EXPECT_EQ(list.list.days[0].serial_units, 5);
    EXPECT_EQ(chart_of(list.list.days[0]), chart_with(60, {{10, 'O'}}));
}

TEST(MergeDayEntry, CountsDoNotWrapAtSixteenBits)
{
    // 40,000 records are more than a signed 16-bit count can hold (32,767), and 40,000 * 30 =
    // 1,200,000 units are more than an unsigned one can (65,535).
    DayFolder list;
    for (int i = 0; i < 40000; ++i)
        merge(list, at(9, i % 60, 30));
    EXPECT_EQ(list.list.days[0].record_count, 40000);
    EXPECT_EQ(list.list.days[0].serial_units, 1200000);
}

TEST(MergeDayEntry, MalformedTimesMarkTheirFormulasColumn)
{
    // By the formula 7:165 falls in column -6 + 16 = 10, 8:99 in column 9 and 9:10 in column 7.
    // 17:60 would be column 60, one past the end, so it is counted without a mark.
    DayFolder list = list_of({at(9, 0), at(7, 165), at(8, 99, 1), at(9, 10), at(17, 60, 1)});
    EXPECT_EQ(chart_of(list.list.days[0]), chart_with(60, {{7, '*'}, {9, 'O'}, {10, '*'}}));
    EXPECT_EQ(list.list.days[0].record_count, 5u);
}

TEST(MergeDayEntry, ShortWindowsMarkEveryMinuteInsideTheirHour)
{
    const WindowSettings one_hour = window_of(8, 8, 5);  // 72 columns of 50 seconds
    // The second 8:00 is there to mark column 0, as the first record cannot. 9:00 gives column 72
    // and 7:59 gives -72 + 70 = -2, both off the chart, yet both are counted.
    DayFolder list =
        list_of({at(8, 0), at(8, 0), at(8, 30, 1), at(8, 59), at(9, 0), at(7, 59)}, one_hour);
    EXPECT_EQ(chart_of(list.list.days[0], 72), chart_with(72, {{0, '*'}, {36, 'O'}, {70, '*'}}));
    EXPECT_EQ(list.list.days[0].record_count, 6);
}

// Dates scattered through a log of thousands of days each find their own day,
// which keeps its place.
TEST(MergeDayEntry, ScatteredDatesAmongThousandsOfDays)
{
    constexpr int kDays = 5000;
    // A year is taken as 12 months of 31 days, 372 in all, which gives a different date for every
    // i. Dates such as February 31 occur and are kept like any other.
    auto date = [](int i) { return on(1900 + i / 372, 1 + i % 372 / 31, 1 + i % 31); };
    DayFolder list;
    for (int i = 0; i < kDays; ++i)
        merge(list, date(i));
    for (int n = 0; n < kDays; ++n) {
        // 7919 and 5000 share no factor, so the products modulo 5000 hit each day exactly once, in
        // the order 0, 2919, 838 and so on.
        const int i = static_cast<int>(static_cast<long long>(n) * 7919 %
                                       kDays);  // every day once, scattered
        RecordFields r = date(i);
        // The hour and units follow from i, so each day's expected chart can be worked out again
        // below. Day 2919 gets hour 17 and 1 unit, an 'O' in column 54. A record put into the
        // wrong day would show in the count, the units or the mark.
        r.hour = 8 + i % 10;
        r.serial_units = i % 2;
        merge(list, r);
    }
    ASSERT_EQ(list.list.days.size(), static_cast<std::size_t>(kDays));
    for (int i = 0; i < kDays; ++i) {
        const DayEntry& day = list.list.days[i];
        ASSERT_EQ(date_of(day.date), date_of(record_of(date(i)).date)) << "day " << i;
        ASSERT_EQ(day.record_count, 2) << "day " << i;
        ASSERT_EQ(day.serial_units, i % 2) << "day " << i;
        ASSERT_EQ(chart_of(day), chart_with(60, {{i % 10 * 6, i % 2 ? 'O' : '*'}})) << "day " << i;
    }
}

TEST(MergeDayEntry, AlternatingDatesFoldIntoTheirOwnDays)
{
    std::vector<RecordFields> records;
    // Every record has another date than the one before it, so each must go back to a day that was
    // not the last one used.
    for (int i = 0; i < 100; ++i)
        records.push_back(on(1997, 4, 2 + i % 2));
    DayFolder list = list_of(records);
    ASSERT_EQ(list.list.days.size(), 2u);
    EXPECT_EQ(list.list.days[0].record_count, 50);
    EXPECT_EQ(list.list.days[1].record_count, 50);
}

namespace {

// The longest search is kept beside the mean because a few very long ones would hardly move the
// mean of many thousands of days.
struct ProbeCounts {
    std::size_t longest = 0;
    double mean = 0;
};

// The days of `dates`, one record each, and how many places of the index a
// search for each day looks at.
ProbeCounts probe_counts_of(const std::vector<Date>& dates)
{
    DayFolder list;
    // The dates must all be different, or there would be fewer days than dates and the size check
    // below would fail. At least one is needed, as the mean divides by the number of days.
    for (const Date& date : dates) {
        DecodedRecord record = record_of(on(date.year, date.month, date.day));
        EXPECT_TRUE(merge_day_entry(list, record, k8to17));
    }
    EXPECT_EQ(list.list.days.size(), dates.size());
    ProbeCounts counts;
    std::size_t total = 0;
    std::size_t unfound = 0;
    for (std::size_t day = 0; day < list.list.days.size(); ++day) {
        // A search that finds its day looks at one place or more; 0 means that the index does not
        // hold the day.
        std::size_t probes = index_probes(list, day);
        counts.longest = std::max(counts.longest, probes);
        total += probes;
        // Lost days are counted and reported once after the loop, not with a failure for each of
        // what may be hundreds of thousands.
        unfound += probes == 0;
    }
    EXPECT_EQ(unfound, 0u) << "days the index lost while it grew";
    counts.mean = static_cast<double>(total) / static_cast<double>(list.list.days.size());
    return counts;
}

// Month and day are cut to one byte, so callers keep them within 0 to 255.
Date date(int year, int month, int day)
{
    return {static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
            static_cast<std::uint8_t>(day)};
}

}  // namespace

// However regular the dates of a log, real or malformed, no search of the
// index looks at many places: the time to find a day never depends on the
// dates' pattern.
TEST(DayIndex, NoPatternOfDatesMakesLongSearches)
{
    struct Pattern {
        const char* name;
        std::vector<Date> dates;
    };
    std::vector<Pattern> patterns(5);
    patterns[0].name = "every month and day byte of four years";
    for (int year = 1997; year < 2001; ++year)
        for (int month = 0; month < 256; ++month)
            for (int day = 0; day < 256; ++day)
                patterns[0].dates.push_back(date(year, month, day));
    patterns[1].name = "days 0 to 99 of months 1 to 12 over 200 years";
    for (int year = 1900; year < 2100; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 0; day < 100; ++day)
                patterns[1].dates.push_back(date(year, month, day));
    patterns[2].name = "dates that differ only in the year";
    // The last two digits stop at 99, because 100 and more would repeat a year: 0 * 100 + 100 is
    // also 1 * 100 + 0. This gives 166 * 100 years with three days each, 49,800 dates.
    for (int hundreds = 0; hundreds <= 165; ++hundreds)
        for (int last_two = 0; last_two <= 99; ++last_two)
            for (int day : {1, 2, 31})
                patterns[2].dates.push_back(date(hundreds * 100 + last_two, 1, day));
    patterns[3].name = "real dates of 300 years";
    for (int year = 1800; year < 2100; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 28; ++day)
                patterns[3].dates.push_back(date(year, month, day));
    patterns[4].name = "random bytes";
    // The fixed seed lets a failing run be repeated with the same dates.
    std::mt19937 random(7);
    std::set<std::uint32_t> seen;
    while (patterns[4].dates.size() < 200000) {
        Date d = date(static_cast<int>(random() % 166) * 100 + static_cast<int>(random() % 166),
                      static_cast<int>(random() % 166), static_cast<int>(random() % 166));
        // Different bytes can give the same year, as 1 * 100 + 100 and 2 * 100 + 0 do, and a whole
        // date may be drawn twice. The set drops such repeats, so every date added here makes a
        // day of its own.
        if (seen.insert(date_key(d)).second)
            patterns[4].dates.push_back(d);
    }
    for (const Pattern& pattern : patterns) {
        ProbeCounts counts = probe_counts_of(pattern.dates);
        // An index at most two thirds full holds a mean of about 1.5 places
        // for dates that spread evenly.
        EXPECT_LE(counts.mean, 2.0) << pattern.name;
        // Among 262,144 days, one search of 1,000 places would raise the mean by less than 0.004,
        // so the longest search has its own bound.
        EXPECT_LE(counts.longest, 64u) << pattern.name;
    }
}
