// A program's own fold of the records, read on any number of threads: each
// record is taken once, the parts come back in log order, and a fold that
// depends on the record before (a rise of the main average, counted across
// stretches) comes out as one pass over the records gives it. Also when
// stretches share dates, and the days are merged again record by record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include "log/log_file.h"
#include "log/record.h"
#include "settings/window.h"
#include "support/log_builder.h"

namespace {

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

void take(void* part, const std::uint8_t* records, std::size_t count)
{
    auto& r = *static_cast<Rises*>(part);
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

void merge(void* whole, void* const* parts, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k)
        merge_part(*static_cast<Rises*>(whole), *static_cast<const Rises*>(parts[k]));
}

void* new_part(void*) { return new Rises; }
void free_part(void* part) { delete static_cast<Rises*>(part); }
void clear(void* whole) { *static_cast<Rises*>(whole) = Rises{}; }

// Rises counted in one pass over the log's bytes.
Rises rises_of(const std::string& log)
{
    Rises r;
    take(&r, reinterpret_cast<const std::uint8_t*>(log.data()), log.size() / kLogRecordSize);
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
    RecordFold fold{&whole, new_part, take, merge, free_part, clear};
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
    const std::string path =
        (std::filesystem::temp_directory_path() / "battrep-record-fold.log").string();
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

#ifdef __linux__
// The reading's threads keep to processors of their own, this one too while
// it folds: afterwards it may run on every processor it could before.
TEST(RecordFold, TheReadingThreadGetsItsProcessorsBack)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / "battrep-record-fold-cores.log").string();
    std::mt19937 random(5);
    std::ofstream(path, std::ios::binary) << random_log(random, 3, 100);
    cpu_set_t before, after;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    std::size_t days = 0;
    read_rises(path, 2, days);
    ASSERT_EQ(sched_getaffinity(0, sizeof after, &after), 0);
    EXPECT_TRUE(CPU_EQUAL(&before, &after));
    std::filesystem::remove(path);
}
#endif
