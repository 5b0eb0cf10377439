#include "log/log_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "log/record.h"
#include "platform/files.h"
#include "platform/parallel.h"

namespace {

// Called with each block's whole records once they have joined the days (or
// those of them that did, before memory ran out), in log order. Returns
// false to stop the reading.
using BlockListener = std::function<bool(const std::uint8_t* records, std::size_t count)>;

constexpr std::size_t kBlockSize = kRecordsPerRead * kLogRecordSize;

// Below this many records a date, on average, a log is read by one thread
// when the number of threads is left to the reader.
constexpr std::size_t kFewestRecordsADate = 8;

// Reads into `block` after its first `kept` bytes. Returns the bytes now in
// it; sets `at_end` at the end of the log or on a read error, `failed` on
// the error.
std::size_t fill_block(std::FILE* stream, std::vector<std::uint8_t>& block, std::size_t kept,
                       bool& at_end, bool& failed)
{
    std::size_t wanted = block.size() - kept;
    std::size_t got = std::fread(block.data() + kept, 1, wanted, stream);
    if (got < wanted) {
        at_end = true;
        failed = std::ferror(stream) != 0;
    }
    return kept + got;
}

// The log front to back on this thread, from where the stream stands.
LogReading read_in_order(std::FILE* stream, const ColumnTable& columns, DayFolder& folder,
                         const BlockListener& listener)
{
    std::vector<std::uint8_t> block(kBlockSize);
    std::size_t kept = 0;
    bool at_end = false, failed = false;
    while (!at_end) {
        std::size_t bytes = fill_block(stream, block, kept, at_end, failed);
        std::size_t count = bytes / kLogRecordSize;
        std::size_t taken = merge_log_records(folder, block.data(), count, columns);
        if (listener && taken > 0 && !listener(block.data(), taken))
            return LogReading::stopped;
        if (taken < count)
            return LogReading::no_memory;
        kept = bytes - count * kLogRecordSize;
        std::memmove(block.data(), block.data() + count * kLogRecordSize, kept);
    }
    return failed ? LogReading::unreadable : LogReading::complete;
}

// read_in_order from the start of a log that reads by position may have
// read (whose position that moves on Windows); a stream that cannot seek
// has been read by no one.
LogReading read_in_order_from_start(std::FILE* stream, const ColumnTable& columns,
                                    DayFolder& folder, const BlockListener& listener)
{
    if (positional_size(stream) && std::fseek(stream, 0, SEEK_SET) != 0)
        return LogReading::unreadable;
    return read_in_order(stream, columns, folder, listener);
}

// Merges the records of [first, end) of the log into `folder`, and takes
// them into part `part` of `fold` when it is given, read by position into
// `block` (kBlockSize bytes). A log that ends early (cut while it is read)
// ends the stretch there.
LogReading fold_stretch(std::FILE* stream, std::uint64_t first, std::uint64_t end,
                        const ColumnTable& columns, DayFolder& folder,
                        std::vector<std::uint8_t>& block, const RecordFold* fold,
                        std::size_t part)
{
    try {
        for (std::uint64_t offset = first; offset < end;) {
            std::size_t wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, end - offset));
            std::optional<std::size_t> got = read_at(stream, offset, block.data(), wanted);
            if (!got)
                return LogReading::unreadable;
            std::size_t count = *got / kLogRecordSize;
            if (merge_log_records(folder, block.data(), count, columns) < count)
                return LogReading::no_memory;
            if (fold)
                fold->take(part, block.data(), count);
            if (*got < wanted)
                break;
            offset += wanted;
        }
    } catch (const std::bad_alloc&) {
        return LogReading::no_memory;
    }
    return LogReading::complete;
}

// fold_stretch with a block of its own.
LogReading fold_stretch_alone(std::FILE* stream, std::uint64_t first, std::uint64_t end,
                              const ColumnTable& columns, DayFolder& folder,
                              const RecordFold* fold)
{
    std::vector<std::uint8_t> block;
    try {
        block.resize(kBlockSize);
    } catch (const std::bad_alloc&) {
        return LogReading::no_memory;
    }
    return fold_stretch(stream, first, end, columns, folder, block, fold, 0);
}

// One thread's piece of the log: the whole records from byte `first` to
// byte `end`, and the days they make (but for the first stretch's, which go
// straight into the reading's own).
struct Stretch {
    std::uint64_t first = 0;
    std::uint64_t end = 0;
    DayFolder folder;
    LogReading reading = LogReading::complete;
};

// Records read at a time while looking for a date change, which seldom lies
// a block away.
constexpr std::size_t kRecordsPerLook = kRecordsPerRead / 8;

// The first record from byte `offset` on (a record's start, after the
// first) whose date bytes differ from those of the record before it, looked
// for within one block and before `limit`; nothing when there is none so
// near or the search cannot read.
std::optional<std::uint64_t> next_date_start(std::FILE* stream, std::uint64_t offset,
                                             std::uint64_t limit,
                                             std::vector<std::uint8_t>& block)
{
    std::uint64_t at = offset - kLogRecordSize;
    const std::uint64_t last = std::min<std::uint64_t>(limit, at + kBlockSize);
    std::optional<std::uint32_t> previous;
    while (at < last) {
        std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(kRecordsPerLook * kLogRecordSize, last - at));
        std::optional<std::size_t> got = read_at(stream, at, block.data(), wanted);
        std::size_t count = got ? *got / kLogRecordSize : 0;
        if (count == 0)
            return std::nullopt;
        for (std::size_t i = 0; i < count; ++i, at += kLogRecordSize) {
            std::uint32_t date = date_bytes(&block[i * kLogRecordSize]);
            if (previous && date != *previous)
                return at;
            previous = date;
        }
    }
    return std::nullopt;
}

// The stretches of the log's `records` whole records, cut into `shares`
// equal shares: each after the first starts where the date changes near
// the start of its share, before the next share's start, so that the
// stretches follow in order however small the shares. A share with no
// change of date so near is left to the stretch before it, whose last date
// it would share.
std::vector<Stretch> cut_stretches(std::FILE* stream, std::uint64_t records, int shares)
{
    auto share_start = [&](int share) {
        return records * static_cast<std::uint64_t>(share) / static_cast<std::uint64_t>(shares) *
               kLogRecordSize;
    };
    std::vector<std::uint8_t> block(kBlockSize);
    std::vector<std::uint64_t> starts{0};
    for (int k = 1; k < shares; ++k)
        if (std::optional<std::uint64_t> start =
                next_date_start(stream, share_start(k), share_start(k + 1), block))
            starts.push_back(*start);
    starts.push_back(records * kLogRecordSize);
    std::vector<Stretch> stretches(starts.size() - 1);
    for (std::size_t k = 0; k < stretches.size(); ++k) {
        stretches[k].first = starts[k];
        stretches[k].end = starts[k + 1];
    }
    return stretches;
}

// Folds the stretches on `threads` threads, this one among them, each
// taking the next stretch not yet taken, so that a thread slowed by other
// work holds up no more than its stretch. The first stretch goes into
// `folder`, each later one into its own folder and part `k` of `fold`.
void fold_stretches(std::FILE* stream, const ColumnTable& columns, DayFolder& folder,
                    std::vector<Stretch>& stretches, int threads, const RecordFold* fold)
{
    std::atomic<std::size_t> next{0};
    run_on_threads(std::min<int>(threads, static_cast<int>(stretches.size())), [&] {
        std::vector<std::uint8_t> block;
        for (std::size_t k; (k = next.fetch_add(1)) < stretches.size();) {
            Stretch& s = stretches[k];
            try {
                block.resize(kBlockSize);
            } catch (const std::bad_alloc&) {
                s.reading = LogReading::no_memory;
                continue;
            }
            s.reading = fold_stretch(stream, s.first, s.end, columns, k == 0 ? folder : s.folder,
                                     block, fold, k);
        }
    });
}

// Takes the days of each stretch after the first into `folder`, in log
// order, as one thread reading the records in turn would have made them: a
// stretch that holds a date `folder` already has is merged again from its
// records, onto `folder` itself; then the parts of `fold` into its whole.
// Stops at the first stretch whose reading failed, with its failure.
LogReading take_stretches(std::FILE* stream, const ColumnTable& columns, DayFolder& folder,
                          std::vector<Stretch>& stretches, const RecordFold* fold)
{
    if (stretches[0].reading != LogReading::complete)
        return stretches[0].reading;
    for (std::size_t k = 1; k < stretches.size(); ++k) {
        Stretch& s = stretches[k];
        if (s.reading != LogReading::complete)
            return s.reading;
        DayMerge merge = append_days(folder, s.folder.list);
        s.folder = DayFolder();
        if (merge == DayMerge::no_memory)
            return LogReading::no_memory;
        if (merge == DayMerge::dates_shared) {
            LogReading reading = fold_stretch_alone(stream, s.first, s.end, columns, folder, nullptr);
            if (reading != LogReading::complete)
                return reading;
        }
    }
    if (fold) {
        try {
            fold->merge_parts();
        } catch (const std::bad_alloc&) {
            return LogReading::no_memory;
        }
    }
    return LogReading::complete;
}

// Stretches a thread, so that one slowed by other work on the machine
// holds up the reading by less than a whole share.
constexpr int kStretchesAThread = 4;

// How many shares `threads` threads fold the log's `records` in: a few
// each, none of less than a block.
int share_count(std::uint64_t records, int threads)
{
    std::uint64_t blocks = records / kRecordsPerRead;
    return static_cast<int>(
        std::clamp<std::uint64_t>(blocks, static_cast<std::uint64_t>(threads),
                                  static_cast<std::uint64_t>(threads) * kStretchesAThread));
}

// Memory that runs out while several threads hold days of their own may
// be enough for one: their memory is given back, and the log is read again
// by this thread alone, which decides. Otherwise the first failure in log
// order is the reading's.
LogReading read_in_stretches(std::FILE* stream, std::uint64_t records, int threads,
                             const ColumnTable& columns, DayFolder& folder,
                             const RecordFold* fold)
{
    LogReading reading = LogReading::no_memory;
    try {
        std::vector<Stretch> stretches =
            cut_stretches(stream, records, share_count(records, threads));
        if (fold)
            fold->add_parts(stretches.size() - 1);
        fold_stretches(stream, columns, folder, stretches, threads, fold);
        bool short_of_memory = false;
        for (const Stretch& s : stretches)
            short_of_memory |= s.reading == LogReading::no_memory;
        if (!short_of_memory)
            reading = take_stretches(stream, columns, folder, stretches, fold);
    } catch (const std::bad_alloc&) {
        reading = LogReading::no_memory;
    }
    if (reading != LogReading::no_memory)
        return reading;
    folder = DayFolder();
    if (fold)
        fold->clear();
    return fold_stretch_alone(stream, 0, records * kLogRecordSize, columns, folder, fold);
}

// Whether the log's first block holds few records a date: taking a stretch's
// days into the list then costs more than folding them on the stretch's
// thread saved.
bool few_records_a_date(std::FILE* stream, std::uint64_t size)
{
    std::vector<std::uint8_t> block(kBlockSize);
    std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, size));
    std::optional<std::size_t> got = read_at(stream, 0, block.data(), wanted);
    std::size_t count = got ? *got / kLogRecordSize : 0;
    std::size_t dates = count > 0 ? 1 : 0;
    for (std::size_t i = 1; i < count; ++i)
        dates +=
            date_bytes(&block[i * kLogRecordSize]) != date_bytes(&block[(i - 1) * kLogRecordSize]);
    return dates * kFewestRecordsADate > count;
}

// How many threads read a log of `size` bytes when `threads` are asked for.
int threads_for(std::FILE* stream, std::uint64_t size, int threads)
{
    if (threads == 0) {
        auto shares =
            static_cast<int>(std::min<std::uint64_t>(size / kLeastBytesAThread, kMostThreads));
        threads =
            shares < 2 || few_records_a_date(stream, size) ? 1 : std::min(shares, usable_cores());
    }
    std::uint64_t records = size / kLogRecordSize;
    return static_cast<int>(std::max<std::uint64_t>(1, std::min<std::uint64_t>(threads, records)));
}

// Makes the column table of `window` into `columns`; false when its memory
// cannot be had.
bool columns_of(const WindowSettings& window, ColumnTable& columns)
{
    try {
        columns = column_table(window);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

std::FILE* open_log_stream(const std::string& path) { return open_for_reading(path, false); }

LogReading read_log_days(std::FILE* stream, const WindowSettings& window, DayList& days,
                         int threads, const RecordFold* fold)
{
    LogStream log{stream};
    if (!stream)
        return LogReading::unopened;
    std::setvbuf(stream, nullptr, _IONBF, 0);  // reads are large already
    std::optional<std::uint64_t> size = positional_size(stream);
    int readers = size ? threads_for(stream, *size, threads) : 1;
    DayFolder folder;
    ColumnTable columns;
    if (!columns_of(window, columns))
        return LogReading::no_memory;
    LogReading reading;
    if (readers > 1) {
        reading = read_in_stretches(stream, *size / kLogRecordSize, readers, columns, folder, fold);
    } else if (fold) {
        reading = read_in_order_from_start(stream, columns, folder,
                                           [fold](const std::uint8_t* records, std::size_t count) {
                                               fold->take(0, records, count);
                                               return true;
                                           });
    } else {
        reading = read_in_order_from_start(stream, columns, folder, nullptr);
    }
    days = std::move(folder.list);
    return reading;
}

LogReading read_log_stretch_days(std::FILE* stream, std::uint64_t first, std::uint64_t end,
                                 const ColumnTable& columns, DayFolder& folder,
                                 const RecordFold* fold)
{
    LogStream log{stream};
    if (!stream)
        return LogReading::unopened;
    if (!positional_size(stream))
        return LogReading::unreadable;
    return fold_stretch_alone(stream, first * kLogRecordSize, end * kLogRecordSize, columns,
                              folder, fold);
}

LogReading list_log_days(std::FILE* stream, const WindowSettings& window, DayList& days,
                         RecordFormatter format, Output& out)
{
    LogStream log{stream};
    if (!stream)
        return LogReading::unopened;
    std::setvbuf(stream, nullptr, _IONBF, 0);  // reads are large already
    DayFolder folder;
    ColumnTable columns;
    if (!columns_of(window, columns))
        return LogReading::no_memory;
    LogReading reading =
        read_in_order(stream, columns, folder, [&](const std::uint8_t* records, std::size_t count) {
            format(out, records, count);
            return !out.failed;
        });
    days = std::move(folder.list);
    return reading;
}
