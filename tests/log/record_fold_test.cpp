// A program's own fold of the records, read on any number of threads: each
// record is taken once, the parts come back in log order, and a fold that
// depends on the record before (a rise of the main average, counted across
// stretches) comes out as one pass over the records gives it. Also when
// stretches share dates, and the days are merged again record by record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "log/log_file.h"
#include "log/record.h"
#include "settings/window.h"
#include "support/log_builder.h"

namespace {

// A log file of this test process's own, so that test runs side by side
// (the presets' builds, several checkouts) never share one.
std::string temp_log_path(const std::string& name)
{
    const std::string file = name + "-" + std::to_string(getpid()) + ".log";
    return (std::filesystem::temp_directory_path() / file).string();
}

// Records taken, and the records whose main average rises by more than
// 100 mV over the record before (the first record of a log counts as one).
struct Rises {
    std::uint64_t records = 0;
    std::uint64_t rises = 0;
    bool any = false;
    std::int16_t first = 0;  // the main average of the first record taken
    std::int16_t last = 0;   // and of the last
};

constexpr int kRise = 100;

void take(Rises& r, const std::uint8_t* records, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::int16_t average = decode_log_record(records + i * kLogRecordSize).battery.main_average;
        if (!r.any || average - r.last > kRise)
            ++r.rises;
        if (!r.any)
            r.first = average;
        r.any = true;
        r.last = average;
        ++r.records;
    }
}

void merge_part(Rises& w, const Rises& p)
{
    if (!p.any)
        return;
    // The part counted its first record as the start of a log.
    std::uint64_t rises = p.rises - (w.any && p.first - w.last <= kRise ? 1 : 0);
    if (!w.any)
        w.first = p.first;
    w.records += p.records;
    w.rises += rises;
    w.any = true;
    w.last = p.last;
}

// The fold of rises into `whole`, its parts in `parts`.
RecordFold rises_fold(Rises& whole, std::vector<Rises>& parts)
{
    return {
        [&](std::size_t count) { parts.assign(count, Rises{}); },
        [&](std::size_t part, const std::uint8_t* records, std::size_t count) {
            take(part == 0 ? whole : parts[part - 1], records, count);
        },
        [&] {
            for (const Rises& part : parts)
                merge_part(whole, part);
            parts.clear();
        },
        [&] {
            parts.clear();
            whole = Rises{};
        },
    };
}

// Rises counted in one pass over the log's bytes.
Rises rises_of(const std::string& log)
{
    Rises r;
    take(r, reinterpret_cast<const std::uint8_t*>(log.data()), log.size() / kLogRecordSize);
    return r;
}

// A random log: runs of one of `dates` dates, averages that now and then
// jump up.
std::string random_log(std::mt19937& random, int dates, int runs)
{
    std::vector<LogRecordFields> records;
    for (int run = 0; run < runs; ++run) {
        LogRecordFields r{.year = 1997, .month = 5, .day = 1 + static_cast<int>(random() % dates)};
        int length = 1 + static_cast<int>(random() % 300);
        for (int i = 0; i < length; ++i) {
            r.minute = i % 60;
            r.main_average = static_cast<std::uint16_t>(6000 + random() % 400);
            records.push_back(r);
        }
    }
    return log_of(records);
}

Rises read_rises(const std::string& path, int threads, std::size_t& days)
{
    Rises whole;
    std::vector<Rises> parts;
    RecordFold fold = rises_fold(whole, parts);
    DayList list;
    EXPECT_EQ(
        read_log_days(std::fopen(path.c_str(), "rb"), window_of(0, 23, 1), list, threads, &fold),
        LogReading::complete);
    days = list.days.size();
    return whole;
}

}  // namespace

TEST(RecordFold, EveryThreadCountTakesTheRecordsAsOnePass)
{
    const std::string path = temp_log_path("battrep-record-fold");
    std::mt19937 random(3);
    for (int dates : {1, 3, 40}) {
        SCOPED_TRACE(std::to_string(dates) + " dates");
        const std::string log = random_log(random, dates, 400);
        std::ofstream(path, std::ios::binary) << log;
        const Rises expected = rises_of(log);
        for (int threads : {1, 2, 3, 7, 16}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            std::size_t days = 0;
            const Rises r = read_rises(path, threads, days);
            EXPECT_EQ(r.records, expected.records);
            EXPECT_EQ(r.rises, expected.rises);
            EXPECT_EQ(r.last, expected.last);
            EXPECT_EQ(days, static_cast<std::size_t>(dates));
        }
    }
    std::filesystem::remove(path);
}

namespace {

// The days of a log as a reading on `threads` threads makes them.
DayList days_read(const std::string& path, int threads)
{
    DayList list;
    EXPECT_EQ(read_log_days(std::fopen(path.c_str(), "rb"), window_of(0, 23, 1), list, threads),
              LogReading::complete);
    return list;
}

void expect_same_days(const DayList& expected, const DayList& actual)
{
    ASSERT_EQ(actual.days.size(), expected.days.size());
    for (std::size_t d = 0; d < expected.days.size(); ++d) {
        const DayEntry& e = expected.days[d];
        const DayEntry& a = actual.days[d];
        EXPECT_EQ(date_key(a.date), date_key(e.date)) << "day " << d;
        EXPECT_EQ(a.record_count, e.record_count) << "day " << d;
        EXPECT_EQ(a.serial_units, e.serial_units) << "day " << d;
        EXPECT_EQ(a.main_average_sum, e.main_average_sum) << "day " << d;
        EXPECT_EQ(a.battery.main_average, e.battery.main_average) << "day " << d;
        EXPECT_EQ(a.battery.sub_lowest, e.battery.sub_lowest) << "day " << d;
        EXPECT_EQ(std::memcmp(a.slot_marks, e.slot_marks, sizeof a.slot_marks), 0) << "day " << d;
    }
}

}  // namespace

// Wherever a short log is cut (at every record, and inside the last), its
// stretches start where they may on 2, 3 and 7 threads: the days and the
// fold come out as one thread makes them. The log's dates run 1 to 4
// records, and one date comes back, so that stretches start on the first
// record of a date, share a date, or find no change of date at all.
TEST(RecordFold, EveryCutOfAShortLogReadsAsOnePass)
{
    const std::string path = temp_log_path("battrep-record-fold-cut");
    std::vector<LogRecordFields> records;
    for (int n = 0; n < 12; ++n)
        for (int i = 0; i <= n % 4; ++i)
            records.push_back({.year = 1997,
                               .month = 5,
                               .day = n == 9 ? 2 : n + 1,
                               .minute = i * 10,
                               .main_average = static_cast<std::uint16_t>(6000 + (n * 7 + i) % 5 * 60),
                               .serial = static_cast<std::uint8_t>(i == 1 ? 0x11 : 0)});
    const std::string log = log_of(records);
    for (std::size_t cut = 0; cut <= log.size(); cut += cut % kLogRecordSize == 0 ? 7 : 13) {
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << log.substr(0, cut);
        const DayList expected = days_read(path, 1);
        const Rises expected_rises = rises_of(log.substr(0, cut / kLogRecordSize * kLogRecordSize));
        for (int threads : {2, 3, 7}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            expect_same_days(expected, days_read(path, threads));
            std::size_t days = 0;
            const Rises r = read_rises(path, threads, days);
            EXPECT_EQ(r.records, expected_rises.records);
            EXPECT_EQ(r.rises, expected_rises.rises);
            EXPECT_EQ(days, expected.days.size());
        }
    }
    std::filesystem::remove(path);
}

// Memory that runs out while a later stretch is taken into its part sends
// the reading back to one thread, which reads the whole log into the whole
// alone: the days and the fold come out as one pass makes them, on every
// number of threads, whichever stretch the memory ran out in.
TEST(RecordFold, MemoryRunningOutOnAStretchReadsTheLogAgainOnOneThread)
{
    const std::string path = temp_log_path("battrep-record-fold-memory");
    std::mt19937 random(11);
    const std::string log = random_log(random, 40, 400);
    std::ofstream(path, std::ios::binary) << log;
    const Rises expected = rises_of(log);
    const DayList expected_days = days_read(path, 1);
    for (int threads : {2, 3, 7}) {
        for (std::size_t failing_part = 1; failing_part <= 3; ++failing_part) {
            SCOPED_TRACE(std::to_string(threads) + " threads, part " +
                         std::to_string(failing_part) + " short of memory");
            Rises whole;
            std::vector<Rises> parts;
            RecordFold fold = rises_fold(whole, parts);
            std::atomic<bool> failed{false};
            auto take = fold.take;
            fold.take = [&](std::size_t part, const std::uint8_t* records, std::size_t count) {
                if (part == failing_part && !failed.exchange(true))
                    throw std::bad_alloc();
                take(part, records, count);
            };
            DayList list;
            EXPECT_EQ(read_log_days(std::fopen(path.c_str(), "rb"), window_of(0, 23, 1), list,
                                    threads, &fold),
                      LogReading::complete);
            EXPECT_TRUE(failed.load()) << "the log has no such stretch";
            EXPECT_EQ(whole.records, expected.records);
            EXPECT_EQ(whole.rises, expected.rises);
            expect_same_days(expected_days, list);
        }
    }
    std::filesystem::remove(path);
}
