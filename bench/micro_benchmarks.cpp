// Micro-benchmarks of the per-record and per-line work: decoding a record,
// finding its day, writing volts and writing one record line.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "log/day_list.h"
#include "log/record.h"
#include "log/record_encoder.h"
#include "platform/output.h"
#include "report/record_line.h"
#include "report/volts.h"
#include "settings/settings.h"

namespace {

constexpr int kDays = 3000;
constexpr int kRecordsPerDay = 24;  // enough that days repeat; few enough to stay in cache

// The raw bytes of `count` records: every month has 28 days here, which is
// all a benchmark needs of a calendar. The figures vary from record to record
// so that no branch is always taken.
std::vector<std::uint8_t> raw_records(int count)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kLogRecordSize);
    for (int i = 0; i < count; ++i) {
        int day = i / kRecordsPerDay;
        int minute_of_day = 8 * 60 + (i % kRecordsPerDay) * 5;
        auto figure = [](int value) { return static_cast<std::int16_t>(value); };
        bool serial = i % 7 == 0;
        RecordContents contents{
            .date = {figure(1997 + day / (12 * 28)), static_cast<std::uint8_t>(day / 28 % 12 + 1),
                     static_cast<std::uint8_t>(day % 28 + 1)},
            .hour = figure(minute_of_day / 60),
            .minute = figure(minute_of_day % 60),
            .second = figure(i % 60),
            .battery = {figure(6000 + i % 800), figure(596 + i % 80), figure(569 + i % 80),
                        figure(2950 + i % 100), figure(300 + i % 8), figure(294 + i % 8)},
            .serial_low = static_cast<std::uint8_t>(serial ? 1 : 0),
            .serial_high = static_cast<std::uint8_t>(serial ? 2 : 0)};
        encode_log_record(contents, bytes.data() + static_cast<std::size_t>(i) * kLogRecordSize);
    }
    return bytes;
}

std::vector<DecodedRecord> decoded_records(int count)
{
    std::vector<std::uint8_t> bytes = raw_records(count);
    std::vector<DecodedRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back(
            decode_log_record(bytes.data() + static_cast<std::size_t>(i) * kLogRecordSize));
    return records;
}

// The window 8 to 20 at 5 minutes: 5 columns an hour, 65 in all.
WindowSettings sample_window() { return window_of(8, 20, 5); }

void BM_decode_log_record(benchmark::State& state)
{
    constexpr int kCount = 4096;
    std::vector<std::uint8_t> bytes = raw_records(kCount);
    int i = 0;
    for (auto _ : state) {
        DecodedRecord record =
            decode_log_record(bytes.data() + static_cast<std::size_t>(i) * kLogRecordSize);
        benchmark::DoNotOptimize(record);
        i = (i + 1) % kCount;
    }
}
BENCHMARK(BM_decode_log_record);

// A list of 3000 days that already holds every date, so each merge folds.
DayFolder list_of_all_days(const std::vector<DecodedRecord>& records, const WindowSettings& window)
{
    DayFolder list;
    for (std::size_t i = 0; i < records.size(); i += kRecordsPerDay)
        merge_day_entry(list, records[i], window);
    return list;
}

// Records in file order: a day's records come together, and now and then
// one of another day comes between them (state.range(0) in a thousand).
void BM_merge_day_entry(benchmark::State& state)
{
    std::vector<DecodedRecord> records = decoded_records(kDays * kRecordsPerDay);
    WindowSettings window = sample_window();
    DayFolder list = list_of_all_days(records, window);
    std::vector<std::size_t> order(records.size());
    std::uint64_t mix = 12345;
    for (std::size_t i = 0; i < order.size(); ++i) {
        mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
        bool stray = static_cast<std::int64_t>(mix >> 33) % 1000 < state.range(0);
        order[i] = stray ? static_cast<std::size_t>(mix >> 40) % records.size() : i;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(merge_day_entry(list, records[order[i]], window));
        i = i + 1 == order.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_merge_day_entry)->Arg(0)->Arg(10)->Arg(1000);

// Whole blocks of log records as the driver hands them over: runs of a
// day's records folded straight from their bytes. Counted per record.
void BM_merge_log_records(benchmark::State& state)
{
    constexpr int kBlockRecords = 6553;  // about 128 KiB, as the driver reads
    std::vector<std::uint8_t> bytes = raw_records(kDays * kRecordsPerDay);
    WindowSettings window = sample_window();
    DayFolder list;
    const ColumnTable columns = column_table(window);
    merge_log_records(list, bytes.data(), kDays * kRecordsPerDay, columns);
    std::size_t at = 0, records = bytes.size() / kLogRecordSize;
    std::int64_t merged = 0;
    for (auto _ : state) {
        std::size_t count = std::min<std::size_t>(kBlockRecords, records - at);
        benchmark::DoNotOptimize(
            merge_log_records(list, bytes.data() + at * kLogRecordSize, count, columns));
        merged += static_cast<std::int64_t>(count);
        at = at + count == records ? 0 : at + count;
    }
    state.SetItemsProcessed(merged);
}
BENCHMARK(BM_merge_log_records);

void BM_format_volts(benchmark::State& state)
{
    VoltsUnit unit = state.range(0) == 0 ? VoltsUnit::millivolts : VoltsUnit::hundredths;
    char text[kVoltsTextSize];
    std::int16_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(format_volts(value, unit, text));
        value = static_cast<std::int16_t>(value + 7);
    }
}
BENCHMARK(BM_format_volts)->Arg(0)->Arg(1);

// Values of one battery, as a log has them: the cache stays warm.
void BM_volts_text(benchmark::State& state)
{
    VoltsUnit unit = state.range(0) == 0 ? VoltsUnit::millivolts : VoltsUnit::hundredths;
    int value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(volts_text(static_cast<std::int16_t>(6000 + value), unit));
        value = (value + 7) % 900;
    }
}
BENCHMARK(BM_volts_text)->Arg(0)->Arg(1);

void BM_print_record_line(benchmark::State& state)
{
    constexpr int kCount = 4096;
    std::vector<std::uint8_t> records = raw_records(kCount);
    static Output out;  // its buffer is large, so not on the stack
    std::string captured;
    capture_output(out, &captured);
    std::int64_t bytes_written = 0;
    int i = 0;
    for (auto _ : state) {
        print_record_line(out, records.data() + static_cast<std::size_t>(i) * kLogRecordSize);
        i = (i + 1) % kCount;
        if (captured.size() > (1 << 22)) {
            bytes_written += static_cast<std::int64_t>(captured.size());
            captured.clear();
        }
    }
    flush_output(out);
    state.SetBytesProcessed(bytes_written + static_cast<std::int64_t>(captured.size()));
}
BENCHMARK(BM_print_record_line);

}  // namespace

BENCHMARK_MAIN();
