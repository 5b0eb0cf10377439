#include "log/log_series.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "platform/files.h"
#include "platform/parallel.h"

namespace {

// The date and time of a record as one number (an hour, a minute and a
// second are at most 165, a byte each), so that two compare in one step.
std::uint64_t time_key(const DecodedRecord& record)
{
    return std::uint64_t{date_key(record.date)} << 24 |
           static_cast<std::uint64_t>(record.hour) << 16 |
           static_cast<std::uint64_t>(record.minute) << 8 |
           static_cast<std::uint64_t>(record.second);
}

// Reads the `count` records from record `first` on into `records`; false
// unless all of them were there.
bool read_records(std::FILE* stream, std::uint64_t first, std::size_t count, std::uint8_t* records)
{
    std::optional<std::size_t> got =
        read_at(stream, first * kLogRecordSize, records, count * kLogRecordSize);
    return got && *got == count * kLogRecordSize;
}

bool read_decoded(std::FILE* stream, std::uint64_t at, DecodedRecord& record)
{
    std::uint8_t bytes[kLogRecordSize];
    if (!read_records(stream, at, 1, bytes))
        return false;
    record = decode_log_record(bytes);
    return true;
}

bool same_record(const std::uint8_t* a, const std::uint8_t* b)
{
    return std::memcmp(a, b, kLogRecordSize) == 0;
}

// The records of `pattern` matched after one more record, when `matched`
// of its first records were matched by the records before that one: the
// longest run of its first records that ends with it. `borders` says, for
// each run of first records, its longest proper prefix that is also its
// suffix.
std::size_t match_next(const std::vector<std::uint8_t>& pattern,
                       const std::vector<std::size_t>& borders, std::size_t matched,
                       const std::uint8_t* record)
{
    if (matched * kLogRecordSize == pattern.size())
        matched = borders[matched - 1];
    while (matched > 0 && !same_record(&pattern[matched * kLogRecordSize], record))
        matched = borders[matched - 1];
    return same_record(&pattern[matched * kLogRecordSize], record) ? matched + 1 : 0;
}

// [i]: the longest proper prefix of the first i + 1 records of `pattern`
// that is also their suffix.
std::vector<std::size_t> borders_of(const std::vector<std::uint8_t>& pattern)
{
    std::vector<std::size_t> borders(pattern.size() / kLogRecordSize);
    for (std::size_t i = 1; i < borders.size(); ++i)
        borders[i] = match_next(pattern, borders, borders[i - 1], &pattern[i * kLogRecordSize]);
    return borders;
}

// Where the last `count` records read before log `k` begin: a log and its
// record (`count` at most the records read before it).
struct RecordPlace {
    std::size_t log;
    std::uint64_t record;
};

RecordPlace tail_start(const std::vector<SeriesLog>& logs, std::size_t k, std::uint64_t count)
{
    for (std::size_t j = k; j-- > 0;) {
        std::uint64_t own = logs[j].records - logs[j].shared;
        if (own >= count)
            return {j, logs[j].records - count};
        count -= own;
    }
    return {k, 0};
}

// Gives `take` the last `count` records read before log `k`, in order, a
// block at a time. Returns false when a log cannot be read.
bool read_records_before(const std::vector<SeriesLog>& logs, std::size_t k, std::uint64_t count,
                         const std::function<void(const std::uint8_t*, std::size_t)>& take)
{
    std::vector<std::uint8_t> block(kRecordsPerRead * kLogRecordSize);
    const RecordPlace start = tail_start(logs, k, count);
    for (std::size_t j = start.log; j < k; ++j) {
        LogStream stream(open_log_stream(logs[j].path));
        if (!stream)
            return false;
        for (std::uint64_t at = j == start.log ? start.record : logs[j].shared;
             at < logs[j].records;) {
            auto read = static_cast<std::size_t>(
                std::min<std::uint64_t>(kRecordsPerRead, logs[j].records - at));
            if (!read_records(stream.get(), at, read, block.data()))
                return false;
            take(block.data(), read);
            at += read;
        }
    }
    return true;
}

// Whether the first `count` records of log `k` (at `stream`) equal the
// last `count` records read before it: a copy taken twice shares all of
// them, which this finds holding no more than a block of each.
bool equals_records_before(const std::vector<SeriesLog>& logs, std::size_t k, std::uint64_t count,
                           std::FILE* stream)
{
    std::vector<std::uint8_t> own(kRecordsPerRead * kLogRecordSize);
    std::uint64_t compared = 0;
    bool equal = true;
    auto compare = [&](const std::uint8_t* records, std::size_t read) {
        equal = equal && read_records(stream, compared, read, own.data()) &&
                std::memcmp(records, own.data(), read * kLogRecordSize) == 0;
        compared += read;
    };
    return read_records_before(logs, k, count, compare) && equal;
}

// How many of the first records of log `k` equal the last records read
// before it, of which there are `before`: the longest such run, found by
// matching those records against its first ones, as a text against a
// pattern, however often records repeat. Nothing when a log cannot be read.
std::optional<std::uint64_t> shared_records(const std::vector<SeriesLog>& logs, std::size_t k,
                                            std::uint64_t before)
{
    std::uint64_t count = std::min(logs[k].records, before);
    if (count == 0)
        return 0;
    LogStream stream(open_log_stream(logs[k].path));
    std::vector<std::uint8_t> pattern(kLogRecordSize);
    if (!stream || !read_records(stream.get(), 0, 1, pattern.data()))
        return std::nullopt;
    // The run begins at the first of those records that equals the log's
    // first, or later: only that many of the log's first records are held.
    std::uint64_t seen = 0, begin = count;
    auto find_begin = [&](const std::uint8_t* records, std::size_t read) {
        for (std::size_t i = 0; i < read && begin == count; ++i)
            if (same_record(&records[i * kLogRecordSize], pattern.data()))
                begin = seen + i;
        seen += read;
    };
    if (!read_records_before(logs, k, count, find_begin))
        return std::nullopt;
    count -= begin;
    if (count == 0 || equals_records_before(logs, k, count, stream.get()))
        return count;
    pattern.resize(static_cast<std::size_t>(count) * kLogRecordSize);
    if (!read_records(stream.get(), 0, static_cast<std::size_t>(count), pattern.data()))
        return std::nullopt;
    const std::vector<std::size_t> borders = borders_of(pattern);
    std::size_t matched = 0;
    auto match = [&](const std::uint8_t* records, std::size_t read) {
        for (std::size_t i = 0; i < read; ++i)
            matched = match_next(pattern, borders, matched, &records[i * kLogRecordSize]);
    };
    if (!read_records_before(logs, k, count, match))
        return std::nullopt;
    return matched;
}

// Reads the records of log `k` that it does not share with the `before`
// records read before it into `folder` and `fold`, and sets its shared
// records and first own record.
LogReading read_next_log(std::vector<SeriesLog>& logs, std::size_t k, std::uint64_t before,
                         const ColumnTable& columns, DayFolder& folder, const RecordFold* fold)
{
    SeriesLog& log = logs[k];
    std::optional<std::uint64_t> shared = shared_records(logs, k, before);
    if (!shared)
        return LogReading::unreadable;
    log.shared = *shared;
    if (log.shared == log.records)
        return LogReading::complete;
    std::FILE* stream = open_log_stream(log.path);
    if (stream && !read_decoded(stream, log.shared, log.first_own)) {
        std::fclose(stream);
        return LogReading::unreadable;
    }
    return read_log_stretch_days(stream, log.shared, log.records, columns, folder, fold);
}

}  // namespace

LogLook look_at_log(SeriesLog& log)
{
    LogStream stream(open_log_stream(log.path));
    if (!stream)
        return LogLook::unopened;
    std::optional<std::uint64_t> size = positional_size(stream.get());
    if (!size)
        return LogLook::not_a_file;
    log.records = *size / kLogRecordSize;
    if (log.records > 0 && (!read_decoded(stream.get(), 0, log.first) ||
                            !read_decoded(stream.get(), log.records - 1, log.last)))
        return LogLook::unreadable;
    return LogLook::found;
}

std::optional<std::pair<std::size_t, std::size_t>> repeated_log(std::span<const SeriesLog> logs)
{
    // Only logs of the same records and first record can be one file.
    for (std::size_t later = 1; later < logs.size(); ++later)
        for (std::size_t earlier = 0; earlier < later; ++earlier)
            if (logs[earlier].records == logs[later].records &&
                time_key(logs[earlier].first) == time_key(logs[later].first) &&
                names_same_file(logs[earlier].path, logs[later].path))
                return std::pair(earlier, later);
    return std::nullopt;
}

void order_logs(std::vector<SeriesLog>& logs)
{
    std::stable_sort(logs.begin(), logs.end(), [](const SeriesLog& a, const SeriesLog& b) {
        if (a.records == 0 || b.records == 0)
            return b.records == 0 && a.records != 0;
        std::uint64_t a_key = time_key(a.first), b_key = time_key(b.first);
        return a_key != b_key ? a_key < b_key : a.records < b.records;
    });
}

LogReading read_logs_days(std::vector<SeriesLog>& logs, const WindowSettings& window, DayList& days,
                          const RecordFold* fold, std::size_t& failed)
{
    DayFolder folder;
    const ColumnTable columns = column_table(window);
    LogReading reading = LogReading::complete;
    std::uint64_t before = 0;  // the records read so far
    for (std::size_t k = 0; k < logs.size() && reading == LogReading::complete; ++k) {
        failed = k;
        reading = read_next_log(logs, k, before, columns, folder, fold);
        before += logs[k].records - logs[k].shared;
    }
    days = std::move(folder.list);
    return reading;
}

std::vector<LogOverlap> overlaps_of(std::span<const SeriesLog> logs)
{
    std::vector<LogOverlap> overlaps;
    for (std::size_t later = 0; later < logs.size(); ++later) {
        const SeriesLog& b = logs[later];
        if (b.shared == b.records)
            continue;
        for (std::size_t earlier = 0; earlier < later; ++earlier) {
            const SeriesLog& a = logs[earlier];
            const DecodedRecord& from =
                time_key(b.first_own) > time_key(a.first) ? b.first_own : a.first;
            const DecodedRecord& to = time_key(b.last) < time_key(a.last) ? b.last : a.last;
            if (time_key(from) <= time_key(to))
                overlaps.push_back({earlier, later, from.date, to.date});
        }
    }
    return overlaps;
}
