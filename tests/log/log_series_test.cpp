// Several logs read as one: the order they are read in, the records a log
// shares with those before it (found in one pass however long a run of
// equal records is), and the overlaps the summary warns of.
#include "log/log_series.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/window.h"
#include "support/log_builder.h"
#include "support/test_folder.h"

namespace fs = std::filesystem;

namespace {

DecodedRecord at_time(int day, int hour, int minute = 0)
{
    return decode_log_record(reinterpret_cast<const std::uint8_t*>(
        record_bytes({.year = 1997, .month = 5, .day = day, .hour = hour, .minute = minute})
            .data()));
}

// A log looked at: its records, first and last.
SeriesLog log_at(const char* path, std::uint64_t records, DecodedRecord first, DecodedRecord last)
{
    return {.path = path, .records = records, .first = first, .last = last};
}

std::vector<std::string> paths_of(const std::vector<SeriesLog>& logs)
{
    std::vector<std::string> paths;
    for (const SeriesLog& log : logs)
        paths.push_back(log.path);
    return paths;
}

}  // namespace

// By the first record's date and time; of two that begin at once, the one
// with fewer records; then as given; logs of no record last.
TEST(LogSeriesTest, LogsAreReadInTheOrderOfTheirFirstRecords)
{
    std::vector<SeriesLog> logs = {
        log_at("empty", 0, {}, {}),
        log_at("later copy", 30, at_time(12, 9), at_time(13, 9)),
        log_at("next day", 5, at_time(13, 8), at_time(13, 9)),
        log_at("earlier copy", 10, at_time(12, 9), at_time(12, 10)),
        log_at("same minute", 10, at_time(12, 9), at_time(12, 10)),
        log_at("earlier hour", 50, at_time(12, 8, 59), at_time(14, 9)),
        log_at("empty too", 0, {}, {}),
    };
    order_logs(logs);
    EXPECT_EQ(paths_of(logs),
              (std::vector<std::string>{"earlier hour", "earlier copy", "same minute", "later copy",
                                        "next day", "empty", "empty too"}));
}

// A later log's own records (after those it shares) against all of an
// earlier log's: an overlap from the later of the two starts to the earlier
// of the two ends, both included.
TEST(LogSeriesTest, OverlapsAreOfTheLaterLogsOwnRecords)
{
    std::vector<SeriesLog> logs = {
        log_at("a", 40, at_time(12, 8), at_time(13, 9)),
        log_at("copy", 50, at_time(12, 8), at_time(14, 9)),     // its own from 13 10:00
        log_at("inside", 3, at_time(12, 9), at_time(12, 10)),   // a stretch of "a" again
        log_at("touching", 3, at_time(14, 9), at_time(15, 9)),  // begins as "copy" ends
        log_at("all shared", 3, at_time(15, 8), at_time(15, 9)),
    };
    logs[1].shared = 40;
    logs[1].first_own = at_time(13, 10);
    logs[2].first_own = logs[2].first;
    logs[3].first_own = logs[3].first;
    logs[4].shared = 3;
    const std::vector<LogOverlap> overlaps = overlaps_of(logs);
    ASSERT_EQ(overlaps.size(), 3u);
    const struct {
        std::size_t earlier, later;
        int from_day, to_day;
    } expected[] = {{0, 2, 12, 12}, {1, 2, 12, 12}, {1, 3, 14, 14}};
    for (std::size_t i = 0; i < overlaps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(overlaps[i].earlier, expected[i].earlier);
        EXPECT_EQ(overlaps[i].later, expected[i].later);
        EXPECT_EQ(overlaps[i].from.day, expected[i].from_day);
        EXPECT_EQ(overlaps[i].to.day, expected[i].to_day);
    }
}

// Logs on disk, read as one.
class LogSeriesReadingTest : public testing::Test {
protected:
    void SetUp() override { folder_ = fresh_test_folder("battrep_series"); }
    void TearDown() override { fs::remove_all(folder_); }

    // Writes each log and reads them all, in the order given; returns them
    // as read, or nothing when a reading failed.
    std::vector<SeriesLog> read(const std::vector<std::string>& contents, DayList& days) const
    {
        std::vector<SeriesLog> logs;
        for (std::size_t i = 0; i < contents.size(); ++i) {
            const std::string path = (folder_ / (std::to_string(i) + ".log")).string();
            std::ofstream(path, std::ios::binary) << contents[i];
            logs.push_back({.path = path});
            EXPECT_EQ(look_at_log(logs.back()), LogLook::found);
        }
        order_logs(logs);
        std::size_t failed = 0;
        EXPECT_EQ(read_logs_days(logs, window_, days, nullptr, failed), LogReading::complete);
        return logs;
    }

    fs::path folder_;
    WindowSettings window_ = window_of(0, 23, 1);
};

// A run of equal records as long as the logs: the later log shares all but
// its last record, found without comparing the run again for every record
// of it that could begin the shared run.
TEST_F(LogSeriesReadingTest, ALongRunOfEqualRecordsIsSharedInOnePass)
{
    constexpr int kRun = 200000;
    const std::string x = record_bytes({.year = 1997, .month = 5, .day = 12, .hour = 9});
    const std::string y = record_bytes({.year = 1997, .month = 5, .day = 12, .hour = 10});
    std::string run;
    for (int i = 0; i < kRun; ++i)
        run += x;
    DayList days;
    const std::vector<SeriesLog> logs = read({run, run.substr(x.size()) + y}, days);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[1].shared, std::uint64_t{kRun - 1});
    ASSERT_EQ(days.days.size(), 1u);
    EXPECT_EQ(days.days.front().record_count, std::uint64_t{kRun + 1});
}

// What a log shares with those before it is the longest run of its first
// records that ends them, whichever logs those came from.
TEST_F(LogSeriesReadingTest, SharedRecordsAreTheLongestRunThatEndsTheLogsBefore)
{
    std::vector<std::string> r;
    for (int minute = 0; minute < 30; ++minute)
        r.push_back(
            record_bytes({.year = 1997, .month = 5, .day = 12, .hour = 9, .minute = minute}));
    auto log_of_range = [&](int first, int end) {
        std::string log;
        for (int i = first; i < end; ++i)
            log += r[static_cast<std::size_t>(i)];
        return log;
    };
    const struct {
        const char* name;
        std::vector<std::string> logs;
        std::vector<std::uint64_t> shared;  // in reading order
        std::uint64_t records;
    } cases[] = {
        {"apart", {log_of_range(0, 10), log_of_range(10, 30)}, {0, 0}, 30},
        {"a stretch", {log_of_range(0, 20), log_of_range(12, 30)}, {0, 8}, 30},
        {"a copy", {log_of_range(0, 20), log_of_range(0, 20)}, {0, 20}, 20},
        {"an earlier copy given last", {log_of_range(0, 30), log_of_range(0, 12)}, {0, 12}, 30},
        {"over two logs",
         {log_of_range(0, 10), log_of_range(5, 15), log_of_range(8, 30)},
         {0, 5, 7},
         30},
        {"inside, not at the end", {log_of_range(0, 20), log_of_range(5, 10)}, {0, 0}, 25},
        {"a gap", {log_of_range(0, 10), log_of_range(5, 9) + log_of_range(12, 30)}, {0, 0}, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DayList days;
        const std::vector<SeriesLog> logs = read(c.logs, days);
        std::vector<std::uint64_t> shared;
        for (const SeriesLog& log : logs)
            shared.push_back(log.shared);
        EXPECT_EQ(shared, c.shared);
        ASSERT_EQ(days.days.size(), 1u);
        EXPECT_EQ(days.days.front().record_count, c.records);
    }
}
