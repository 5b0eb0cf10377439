#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "log/day_list.h"
#include "log/record.h"
#include "support/log_builder.h"

namespace {

// Windows of every length class: 1 to 4 hours, 5, 6, 7 to 12, 13 and 14,
// 15 to 18, 19 to 24.
const WindowSettings kWindows[] = {
    window_of(8, 8, 1),  window_of(8, 9, 1),   window_of(8, 11, 1), window_of(8, 12, 1),
    window_of(8, 13, 1), window_of(8, 17, 1),  window_of(6, 18, 1), window_of(3, 20, 1),
    window_of(0, 23, 1), window_of(23, 23, 1),
};

// The list as the records make it one by one: each decoded, then merged.
DayList merged_one_by_one(const std::string& log, const WindowSettings& window)
{
    DayFolder list;
    for (std::size_t at = 0; at + kLogRecordSize <= log.size(); at += kLogRecordSize)
        EXPECT_TRUE(merge_day_entry(
            list, decode_log_record(reinterpret_cast<const std::uint8_t*>(log.data() + at)),
            window));
    return std::move(list.list);
}

// The list as merge_log_records makes it from blocks of the given sizes (in
// records), the last block taking what is left.
DayList merged_in_blocks(const std::string& log, const std::vector<std::size_t>& blocks,
                         const WindowSettings& window)
{
    DayFolder list;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(log.data());
    std::size_t records = log.size() / kLogRecordSize, at = 0;
    for (std::size_t block : blocks) {
        std::size_t count = std::min(block, records - at);
        EXPECT_EQ(merge_log_records(list, bytes + at * kLogRecordSize, count, column_table(window)), count);
        at += count;
    }
    EXPECT_EQ(merge_log_records(list, bytes + at * kLogRecordSize, records - at, column_table(window)),
              records - at);
    return std::move(list.list);
}

void expect_same_days(const DayList& expected, const DayList& actual)
{
    ASSERT_EQ(actual.days.size(), expected.days.size());
    for (std::size_t i = 0; i < expected.days.size(); ++i) {
        const DayEntry& e = expected.days[i];
        const DayEntry& a = actual.days[i];
        SCOPED_TRACE("day " + std::to_string(i + 1));
        EXPECT_EQ(date_key(a.date), date_key(e.date));
        EXPECT_EQ(a.battery.main_average, e.battery.main_average);
        EXPECT_EQ(a.battery.main_highest, e.battery.main_highest);
        EXPECT_EQ(a.battery.main_lowest, e.battery.main_lowest);
        EXPECT_EQ(a.battery.sub_average, e.battery.sub_average);
        EXPECT_EQ(a.battery.sub_highest, e.battery.sub_highest);
        EXPECT_EQ(a.battery.sub_lowest, e.battery.sub_lowest);
        EXPECT_EQ(a.serial_units, e.serial_units);
        EXPECT_EQ(a.record_count, e.record_count);
        for (int column = 0; column < kMaxChartWidth; ++column)
            EXPECT_EQ(slot_mark(a, column), slot_mark(e, column)) << "column " << column;
    }
}

// A log in the way loggers write them, and worse: runs of records of one
// date, going back now and then to an earlier date, dates of three
// centuries that differ now and then only in the century, a month byte 0x1A among
// 0x20 (both month 20), hours and minutes of every byte value, averages near
// a level and anywhere, and serial use on some records.
std::string random_log(std::mt19937& random, int records)
{
    std::vector<LogRecordFields> specs;
    LogRecordFields r;
    int level = 6500;
    for (int i = 0; i < records; ++i) {
        unsigned pick = random() % 100;
        if (pick < 3) {  // a new date
            r.day = static_cast<int>(random() % 28 + 1);
            r.month = static_cast<int>(random() % 12 + 1);
            r.year = 1897 + 100 * static_cast<int>(random() % 3) + static_cast<int>(random() % 2);
            r.raw_month = {};
            level = static_cast<int>(random() % 9000);
        } else if (pick < 4) {  // the same day in another century
            r.year = 1897 + 100 * static_cast<int>(random() % 3) + r.year % 100;
        } else if (pick < 5) {  // month 20, written either way
            r.month = 20;
            r.raw_month = random() % 2 ? std::optional<std::uint8_t>(0x1A) : std::nullopt;
        }
        if (random() % 10 == 0) {
            r.raw_hour = static_cast<std::uint8_t>(random());
            r.raw_minute = static_cast<std::uint8_t>(random());
        } else {
            r.raw_hour = {};
            r.raw_minute = {};
            r.hour = static_cast<int>(random() % 24);
            r.minute = static_cast<int>(random() % 60);
        }
        bool anywhere = random() % 20 == 0;
        r.main_average =
            static_cast<std::uint16_t>(anywhere ? random() : level + random() % 40 - 20);
        r.sub_average = static_cast<std::uint16_t>(anywhere ? random() : 3000 + random() % 10);
        r.main_highest = static_cast<std::uint8_t>(random());
        r.main_lowest = static_cast<std::uint8_t>(random());
        r.sub_highest = static_cast<std::uint8_t>(random() % 8 + 50);
        r.sub_lowest = static_cast<std::uint8_t>(random() % 8 + 48);
        r.serial = static_cast<std::uint8_t>(random() % 6 == 0 ? random() : 0);
        specs.push_back(r);
    }
    return log_of(specs);
}

}  // namespace

TEST(MergeLogRecords, AnEmptyBlockTakesNothing)
{
    DayFolder list;
    EXPECT_EQ(merge_log_records(list, nullptr, 0, column_table(kWindows[0])), 0u);
    EXPECT_TRUE(list.list.days.empty());
}

TEST(MergeLogRecords, ALongDayEqualsMergingOneByOne)
{
    std::vector<LogRecordFields> specs;
    for (int minute = 0; minute < 24 * 60; ++minute)
        specs.push_back({.hour = minute / 60,
                         .minute = minute % 60,
                         .main_average = static_cast<std::uint16_t>(6500 - minute / 3),
                         .main_highest = static_cast<std::uint8_t>(minute % 200),
                         .main_lowest = static_cast<std::uint8_t>(200 - minute % 200),
                         .serial = static_cast<std::uint8_t>(minute % 17 == 0 ? 0x21 : 0)});
    std::string log = log_of(specs);
    for (const WindowSettings& window : kWindows)
        expect_same_days(merged_one_by_one(log, window), merged_in_blocks(log, {}, window));
}

TEST(MergeLogRecords, RandomLogsInRandomBlocksEqualMergingOneByOne)
{
    std::mt19937 random(20261220);
    for (const WindowSettings& window : kWindows)
        for (int round = 0; round < 20; ++round) {
            std::string log = random_log(random, 3000);
            std::vector<std::size_t> blocks;
            for (int b = 0; b < 6; ++b)
                blocks.push_back(random() % 3 == 0 ? 1 : random() % 700);
            SCOPED_TRACE("window " + std::to_string(window.start_hour) + "-" +
                         std::to_string(window.end_hour) + ", round " + std::to_string(round));
            expect_same_days(merged_one_by_one(log, window), merged_in_blocks(log, blocks, window));
        }
}

// Dates that differ only in their century byte are two days, on the way of
// a run of one date and on the way of merge_day_entry alike.
TEST(MergeLogRecords, TheCenturyByteAloneStartsANewDay)
{
    const LogRecordFields y1997{.year = 1997, .month = 1, .day = 1, .hour = 9, .minute = 0};
    LogRecordFields y2097 = y1997;
    y2097.year = 2097;
    const std::string log = log_of({y1997, y1997, y1997, y2097, y2097, y1997});
    for (const DayList& list :
         {merged_one_by_one(log, kWindows[5]), merged_in_blocks(log, {}, kWindows[5])}) {
        ASSERT_EQ(list.days.size(), 2u);
        EXPECT_EQ(list.days[0].date.year, 1997);
        EXPECT_EQ(list.days[0].record_count, 4u);
        EXPECT_EQ(list.days[1].date.year, 2097);
        EXPECT_EQ(list.days[1].record_count, 2u);
    }
}

// Reading bytes at both ends of their range: the lowest and highest
// readings a day can hold, 1.57 V and 8.57 V.
TEST(MergeLogRecords, DaysOfReadingBytesAllZeroOrAll255)
{
    struct Case {
        std::uint8_t byte;
        std::int16_t reading;
    };
    for (const Case c : {Case{0, 157}, Case{255, 857}}) {
        std::vector<LogRecordFields> records;
        for (int minute = 0; minute < 30; ++minute)
            records.push_back({.hour = 9,
                               .minute = minute,
                               .main_highest = c.byte,
                               .main_lowest = c.byte,
                               .sub_highest = c.byte,
                               .sub_lowest = c.byte});
        DayList list = merged_in_blocks(log_of(records), {7}, kWindows[5]);
        ASSERT_EQ(list.days.size(), 1u);
        const BatteryFigures& b = list.days[0].battery;
        EXPECT_EQ(b.main_highest, c.reading);
        EXPECT_EQ(b.main_lowest, c.reading);
        EXPECT_EQ(b.sub_highest, c.reading);
        EXPECT_EQ(b.sub_lowest, c.reading);
    }
}
