#include "log/log_file.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "log/record.h"
#include "platform/files.h"
#include "platform/parallel.h"

namespace {

// Called with each block's whole records once they have joined the days (or
// those of them that did, before memory ran out), in log order. Returns
// false to stop the reading.
using BlockListener = bool (*)(void* context, const std::uint8_t* records, std::size_t count);

// About 128 KiB of records: a block that stays in the cache between the copy
// from the file and the fold.
constexpr std::size_t kRecordsPerRead = (128 << 10) / kLogRecordSize;
constexpr std::size_t kBlockSize = kRecordsPerRead * kLogRecordSize;

// Below this many records a date, on average, a log is read by one thread
// when the number of threads is left to the reader.
constexpr std::size_t kFewestRecordsADate = 8;

// The open log, closed when it goes out of scope, whatever path the reading
// takes.
struct OpenLog {
    std::FILE* stream;
    ~OpenLog()
    {
        if (stream)
            std::fclose(stream);
    }
};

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

// The log front to back on this thread.
LogReading read_in_order(std::FILE* stream, const WindowSettings& window, DayList& days,
                         BlockListener listener, void* context)
{
    std::vector<std::uint8_t> block(kBlockSize);
    std::size_t kept = 0;
    bool at_end = false, failed = false;
    while (!at_end) {
        std::size_t bytes = fill_block(stream, block, kept, at_end, failed);
        std::size_t count = bytes / kLogRecordSize;
        std::size_t taken = merge_log_records(days, block.data(), count, window);
        if (listener && taken > 0 && !listener(context, block.data(), taken))
            return LogReading::stopped;
        if (taken < count)
            return LogReading::no_memory;
        kept = bytes - count * kLogRecordSize;
        std::memmove(block.data(), block.data() + count * kLogRecordSize, kept);
    }
    return failed ? LogReading::unreadable : LogReading::complete;
}

// The listener of a RecordFold on one thread: the whole takes every block.
bool take_block(void* context, const std::uint8_t* records, std::size_t count)
{
    auto* fold = static_cast<RecordFold*>(context);
    fold->take(fold->whole, records, count);
    return true;
}

// read_in_order from the start of a log that reads by position may have
// read (whose position that moves on Windows); a stream that cannot seek
// has been read by no one.
LogReading read_in_order_from_start(std::FILE* stream, const WindowSettings& window, DayList& days,
                                    BlockListener listener, void* context)
{
    if (positional_size(stream) && std::fseek(stream, 0, SEEK_SET) != 0)
        return LogReading::unreadable;
    return read_in_order(stream, window, days, listener, context);
}

// One thread's part of the log: the whole records from byte `first` to byte
// `end` (found by the thread that folds it), and the days they make.
struct Stretch {
    std::uint64_t first = 0;
    std::uint64_t end = 0;
    DayList days;
    void* part = nullptr;  // of the program's RecordFold, when there is one
    LogReading reading = LogReading::complete;
};

// Merges the records of [first, end) of the log into `days`, and takes
// them into `part` of `fold` when both are given, read by position into
// `block` (kBlockSize bytes). A log that ends early (cut while it is read)
// ends the stretch there.
LogReading fold_stretch(std::FILE* stream, std::uint64_t first, std::uint64_t end,
                        const WindowSettings& window, DayList& days,
                        std::vector<std::uint8_t>& block, const RecordFold* fold = nullptr,
                        void* part = nullptr)
{
    try {
        for (std::uint64_t offset = first; offset < end;) {
            std::size_t wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(kBlockSize, end - offset));
            std::optional<std::size_t> got = read_at(stream, offset, block.data(), wanted);
            if (!got)
                return LogReading::unreadable;
            std::size_t count = *got / kLogRecordSize;
            if (merge_log_records(days, block.data(), count, window) < count)
                return LogReading::no_memory;
            if (part)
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
                              const WindowSettings& window, DayList& days,
                              const RecordFold* fold = nullptr, void* part = nullptr)
{
    std::vector<std::uint8_t> block;
    try {
        block.resize(kBlockSize);
    } catch (const std::bad_alloc&) {
        return LogReading::no_memory;
    }
    return fold_stretch(stream, first, end, window, days, block, fold, part);
}

// Records read at a time while looking for a date change, which seldom lies
// a block away: reading whole blocks held up the start of the threads by
// 1.4 ms on 60 stretches.
constexpr std::size_t kRecordsPerLook = kRecordsPerRead / 8;

// The first record from byte `offset` on (a record's start, after the
// first) whose date bytes differ from those of the record before it, looked
// for within one block and before `limit`; `offset` itself when there is
// none so near, or the search cannot read. A stretch that starts there
// seldom shares a date with the one before it.
std::uint64_t next_date_start(std::FILE* stream, std::uint64_t offset, std::uint64_t limit,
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
            return offset;
        for (std::size_t i = 0; i < count; ++i, at += kLogRecordSize) {
            std::uint32_t date = date_bytes(&block[i * kLogRecordSize]);
            if (previous && date != *previous)
                return at;
            previous = date;
        }
    }
    return offset;
}

// Where each stretch after the first starts, as the byte plus one (0 until
// it is found), one more for the log's end. A start is found by the first
// of two threads to need it, the stretch's own or that of the stretch
// before (for its end), and the other takes what it found: both take the
// same byte even when the log is cut while it is read.
using StretchStarts = std::vector<std::atomic<std::uint64_t>>;

// The byte where stretch `k` of the log's `records` whole records starts
// (k == the stretches' count for the log's end): where the date changes
// near the start of its share of the records. It lies before the next
// share's start, so that the stretches follow in order however small the
// shares. Found on the threads: found for all stretches before the threads
// started, the starts held up the reading by 0.6-1.0 ms of 17 on 60
// stretches.
std::uint64_t stretch_start(std::FILE* stream, std::uint64_t records, StretchStarts& starts,
                            std::size_t k, std::vector<std::uint8_t>& block)
{
    const std::size_t count = starts.size() - 1;
    auto share_start = [&](std::size_t share) {
        return records * share / count * kLogRecordSize;
    };
    if (k == 0 || k == count)
        return share_start(k);
    std::uint64_t found = starts[k].load(std::memory_order_acquire);
    if (found != 0)
        return found - 1;
    std::uint64_t start = next_date_start(stream, share_start(k), share_start(k + 1), block);
    if (!starts[k].compare_exchange_strong(found, start + 1, std::memory_order_acq_rel))
        return found - 1;  // the other thread's
    return start;
}

// What a thread keeps from one stretch to the next: the block it reads
// into, and its copy of the column table of the whole day list (copied for
// every stretch before the threads started, the tables held up the reading
// by 1.8 ms of 16 on 60 stretches).
struct ThreadBuffers {
    std::vector<std::uint8_t> block;
    std::vector<std::int8_t> columns;
};

// Finds where stretch `k` starts and ends, and folds it into its own list
// (the first into `days`).
void fold_one_stretch(std::FILE* stream, std::uint64_t records, const WindowSettings& window,
                      DayList& days, std::vector<Stretch>& stretches, StretchStarts& starts,
                      std::size_t k, const RecordFold* fold, ThreadBuffers& buffers)
{
    Stretch& s = stretches[k];
    try {
        if (buffers.block.empty())
            buffers.block.resize(kBlockSize);
        if (k > 0 && buffers.columns.empty())
            buffers.columns = days.column_of_time_bytes;
    } catch (const std::bad_alloc&) {
        s.reading = LogReading::no_memory;
        return;
    }
    s.first = stretch_start(stream, records, starts, k, buffers.block);
    s.end = stretch_start(stream, records, starts, k + 1, buffers.block);
    if (k == 0) {
        s.reading = fold_stretch(stream, s.first, s.end, window, days, buffers.block, fold, s.part);
        return;
    }
    s.days.column_of_time_bytes.swap(buffers.columns);
    s.days.columns_window = days.columns_window;
    s.reading = fold_stretch(stream, s.first, s.end, window, s.days, buffers.block, fold, s.part);
    s.days.column_of_time_bytes.swap(buffers.columns);
}

// Folds the stretches of the log's `records` on `threads` threads, this one
// among them, each taking the next stretch not yet taken, so that a thread
// slowed by other work holds up no more than its stretch. Where no more
// threads can be started, those started fold the rest.
//
// When there is a processor for each, each thread keeps to one of its own,
// this one to the one it is on: left to the system, two shared one for
// milliseconds while others stood idle. Kept apart, battrep -2 on the
// benchmark log took 0.0147 s, not 0.0200 s, on 15 cores, and 0.0176 s,
// not 0.0203 s, on 8. And they start folding once all have been started:
// started while the first ones already folded, the last were held up by
// milliseconds (one thread's stack took 3.8 ms to map), and battrep -2 took
// 0.0167 s, not 0.0147 s. More threads than processors would only take
// the processors from the one starting them (1,024 threads on a small
// log: 0.21 s waiting, 0.11 s not).
LogReading fold_stretches(std::FILE* stream, std::uint64_t records, const WindowSettings& window,
                          DayList& days, std::vector<Stretch>& stretches, int threads,
                          const RecordFold* fold)
{
    merge_log_records(days, nullptr, 0, window);  // makes the column table of `days`
    if (days.column_of_time_bytes.empty())        // which the threads copy, not make
        return LogReading::no_memory;
    const bool processor_each = threads <= usable_cores();
    std::vector<int> processors;
    if (processor_each)
        processors = processors_from_here();
    StretchStarts starts(stretches.size() + 1);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> all_started{!processor_each};  // more threads wait for none
    auto fold_taken = [&](int thread) {
        if (!processors.empty())
            keep_on_processor(processors[static_cast<std::size_t>(thread) % processors.size()]);
        while (!all_started.load(std::memory_order_acquire))
            std::this_thread::yield();
        ThreadBuffers buffers;
        for (std::size_t k; (k = next.fetch_add(1)) < stretches.size();)
            fold_one_stretch(stream, records, window, days, stretches, starts, k, fold, buffers);
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));  // so that adding one cannot throw
    for (int k = 1; k < threads; ++k) {
        try {
            workers.emplace_back(fold_taken, k);
        } catch (const std::exception&) {  // no thread (system_error) or no memory for one
            break;
        }
    }
    all_started.store(true, std::memory_order_release);
    fold_taken(0);
    for (std::thread& worker : workers)
        worker.join();
    if (!processors.empty())
        run_on_processors(processors);
    return stretches[0].reading;
}

// Takes the days of each stretch after the first into `days`, in log order,
// as one thread reading the records in turn would have made them: a
// stretch that holds a date `days` already has is merged again from its
// records, onto `days` itself; then the stretches' parts of `fold` into its
// whole. Stops at the first stretch whose reading failed, with its failure.
LogReading take_stretches(std::FILE* stream, const WindowSettings& window, DayList& days,
                          std::vector<Stretch>& stretches, const RecordFold* fold)
{
    for (std::size_t k = 1; k < stretches.size(); ++k) {
        Stretch& s = stretches[k];
        if (s.reading != LogReading::complete)
            return s.reading;
        DayMerge merge = append_days(days, s.days);
        s.days = DayList();
        if (merge == DayMerge::no_memory)
            return LogReading::no_memory;
        if (merge == DayMerge::dates_shared) {
            LogReading reading = fold_stretch_alone(stream, s.first, s.end, window, days);
            if (reading != LogReading::complete)
                return reading;
        }
    }
    if (!fold)
        return LogReading::complete;
    try {
        std::vector<void*> parts;
        parts.reserve(stretches.size() - 1);
        for (std::size_t k = 1; k < stretches.size(); ++k)
            parts.push_back(stretches[k].part);
        fold->merge(fold->whole, parts.data(), parts.size());
    } catch (const std::bad_alloc&) {
        return LogReading::no_memory;
    }
    return LogReading::complete;
}

// Stretches a thread, so that one slowed by other work on the machine
// holds up the reading by less than a whole share.
constexpr int kStretchesAThread = 4;

// How many stretches `threads` threads fold the log's `records` in: a few
// each, none of less than a block.
int stretch_count(std::uint64_t records, int threads)
{
    std::uint64_t blocks = records / kRecordsPerRead;
    return static_cast<int>(
        std::clamp<std::uint64_t>(blocks, static_cast<std::uint64_t>(threads),
                                  static_cast<std::uint64_t>(threads) * kStretchesAThread));
}

// Gives each stretch after the first a part of `fold`, the first its whole.
void give_parts(std::vector<Stretch>& stretches, const RecordFold* fold)
{
    if (!fold)
        return;
    stretches[0].part = fold->whole;
    for (std::size_t k = 1; k < stretches.size(); ++k)
        stretches[k].part = fold->new_part(fold->whole);
}

// The parts given to stretches, freed on every way out (a new DayList may
// throw too).
struct GivenParts {
    std::vector<Stretch>& stretches;
    const RecordFold* fold;
    ~GivenParts()
    {
        if (!fold)
            return;
        for (std::size_t k = 1; k < stretches.size(); ++k)
            if (stretches[k].part)
                fold->free_part(stretches[k].part);
    }
};

// Memory that runs out while several threads hold days of their own may
// be enough for one: the log is then read again by one thread, which
// decides. Otherwise the first failure in log order is the reading's.
LogReading read_in_stretches(std::FILE* stream, std::uint64_t records, int threads,
                             const WindowSettings& window, DayList& days,
                             const RecordFold* fold = nullptr)
{
    LogReading reading;
    {
        std::vector<Stretch> stretches(static_cast<std::size_t>(stretch_count(records, threads)));
        GivenParts parts{stretches, fold};
        try {
            give_parts(stretches, fold);
            reading = fold_stretches(stream, records, window, days, stretches, threads, fold);
        } catch (const std::bad_alloc&) {
            reading = LogReading::no_memory;
        }
        bool short_of_memory = reading == LogReading::no_memory;
        for (const Stretch& s : stretches)
            short_of_memory |= s.reading == LogReading::no_memory;
        if (!short_of_memory && reading == LogReading::complete)
            reading = take_stretches(stream, window, days, stretches, fold);
        else if (short_of_memory)
            reading = LogReading::no_memory;
    }
    if (reading != LogReading::no_memory)
        return reading;
    days = DayList();
    if (fold)
        fold->clear(fold->whole);
    return fold_stretch_alone(stream, 0, records * kLogRecordSize, window, days, fold,
                              fold ? fold->whole : nullptr);
}

// Whether the log's first block holds few records a date: taking a stretch's
// days into the list then costs more than folding them on the stretch's
// thread saved (battrep -4 on a million distinct dates 0.28 s on 15 threads,
// 0.15 s on one).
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

// The record listing of the log, made by several threads and written by
// this one in log order. The log is cut into chunks of a block's records;
// each worker takes the next chunk, makes its text in a slot of its own and
// marks it ready; this thread writes the slots in chunk order and frees
// them. A chunk waits for its slot (chunk number modulo the slots) to be
// free, so that at most that many texts are held.
struct ListingWork {
    std::FILE* stream = nullptr;
    std::uint64_t records = 0;
    RecordFormatter format = nullptr;
    std::mutex mutex;
    std::condition_variable made;    // a text is ready, or a worker gave up
    std::condition_variable freed;   // a slot is free, or the writing ended
    int waiting = 0;                 // workers waiting for a free slot
    std::vector<std::string> texts;  // one slot per chunk in flight
    std::vector<bool> ready;
    std::uint64_t chunks = 0;
    std::uint64_t next_chunk = 0;  // the next chunk a worker takes
    std::uint64_t written = 0;     // chunks written so far
    bool stop = false;             // the writing ended: workers take no more
    bool gave_up = false;          // a worker could not make a text
};

// Reads chunk `chunk` into `block` and makes its text into `text` through
// `page` (an Output that `text` captures). Returns false when the chunk
// cannot be read.
bool make_chunk_text(ListingWork& work, std::uint64_t chunk, std::vector<std::uint8_t>& block,
                     Output& page, std::string& text)
{
    std::uint64_t first = chunk * kRecordsPerRead;
    std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(kRecordsPerRead, work.records - first));
    std::optional<std::size_t> got =
        read_at(work.stream, first * kLogRecordSize, block.data(), count * kLogRecordSize);
    if (!got || *got < count * kLogRecordSize)
        return false;
    text.clear();
    capture_output(page, &text);
    work.format(page, block.data(), count);
    flush_output(page);
    return true;
}

void make_listing_texts(ListingWork& work)
{
    try {
        auto page = std::make_unique<Output>();
        std::vector<std::uint8_t> block(kBlockSize);
        std::string text;
        for (;;) {
            std::uint64_t chunk;
            {
                std::unique_lock lock(work.mutex);
                if (work.stop || work.gave_up || work.next_chunk == work.chunks)
                    return;
                chunk = work.next_chunk++;
                ++work.waiting;
                work.freed.wait(
                    lock, [&] { return work.stop || chunk < work.written + work.texts.size(); });
                --work.waiting;
                if (work.stop)
                    return;
            }
            bool made = make_chunk_text(work, chunk, block, *page, text);
            std::lock_guard lock(work.mutex);
            if (!made) {
                work.gave_up = true;
            } else {
                std::size_t slot = static_cast<std::size_t>(chunk % work.texts.size());
                work.texts[slot].swap(text);
                work.ready[slot] = true;
            }
            work.made.notify_one();
        }
    } catch (const std::bad_alloc&) {
        std::lock_guard lock(work.mutex);
        work.gave_up = true;
        work.made.notify_one();
    }
}

// Writes the texts of the chunks in order to `out`, as the workers make
// them. Returns whether all were written; false when output failed or a
// worker gave up (`work.gave_up`).
bool write_listing_texts(ListingWork& work, Output& out)
{
    std::string text;
    for (std::uint64_t chunk = 0; chunk < work.chunks; ++chunk) {
        std::size_t slot = static_cast<std::size_t>(chunk % work.texts.size());
        {
            std::unique_lock lock(work.mutex);
            work.made.wait(lock, [&] { return work.ready[slot] || work.gave_up; });
            if (!work.ready[slot])
                return false;
            text.swap(work.texts[slot]);
            work.ready[slot] = false;
            work.written = chunk + 1;
            if (work.waiting > 0)
                work.freed.notify_all();
        }
        put_text(out, text);
        if (out.failed)
            return false;
    }
    return true;
}

// Lists the log's `records` whole records on `threads` threads, their days
// already read, and sets `listed` to the records whose lines were written.
// Returns LogReading::stopped when output failed, no_memory when a worker
// could not make a text (memory, or a read that failed), else complete.
LogReading list_on_threads(std::FILE* stream, std::uint64_t records, int threads,
                           RecordFormatter format, Output& out, std::uint64_t& listed)
{
    listed = 0;
    ListingWork work;
    work.stream = stream;
    work.records = records;
    work.format = format;
    work.chunks = (records + kRecordsPerRead - 1) / kRecordsPerRead;
    try {
        work.texts.resize(static_cast<std::size_t>(threads) * 4);
        work.ready.resize(work.texts.size());
    } catch (const std::bad_alloc&) {
        return LogReading::no_memory;
    }
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int k = 0; k < threads; ++k) {
        try {
            workers.emplace_back(make_listing_texts, std::ref(work));
        } catch (const std::exception&) {  // no thread (system_error) or no memory for one
            break;
        }
    }
    bool whole = !workers.empty() && write_listing_texts(work, out);
    {
        std::lock_guard lock(work.mutex);
        work.stop = true;
        work.freed.notify_all();
    }
    for (std::thread& worker : workers)
        worker.join();
    listed = std::min(records, work.written * kRecordsPerRead);
    if (whole)
        return LogReading::complete;
    return out.failed ? LogReading::stopped : LogReading::no_memory;
}

// The record listing's listener on one thread: the block's records go to
// the Output at `context` as they are read, but for the first `skipped`
// records of the log, listed before.
struct OneThreadListing {
    RecordFormatter format;
    Output* out;
    std::uint64_t skipped;
};

bool list_block(void* context, const std::uint8_t* records, std::size_t count)
{
    auto& listing = *static_cast<OneThreadListing*>(context);
    std::size_t skip = static_cast<std::size_t>(std::min<std::uint64_t>(listing.skipped, count));
    listing.skipped -= skip;
    listing.format(*listing.out, records + skip * kLogRecordSize, count - skip);
    return !listing.out->failed;
}

// How many threads read the open log (one of `threads` asked for), and its
// size in `size` when it reads by position.
int readers_of(std::FILE* stream, int threads, std::optional<std::uint64_t>& size)
{
    std::setvbuf(stream, nullptr, _IONBF, 0);  // reads are large already
    size = positional_size(stream);
    return size ? threads_for(stream, *size, threads) : 1;
}

}  // namespace

std::FILE* open_log_stream(const std::string& path) { return open_for_reading(path, false); }

LogReading read_log_days(std::FILE* stream, const WindowSettings& window, DayList& days,
                         int threads, const RecordFold* fold)
{
    OpenLog log{stream};
    if (!stream)
        return LogReading::unopened;
    std::optional<std::uint64_t> size;
    int readers = readers_of(stream, threads, size);
    if (readers > 1)
        return read_in_stretches(stream, *size / kLogRecordSize, readers, window, days, fold);
    if (!fold)
        return read_in_order_from_start(stream, window, days, nullptr, nullptr);
    return read_in_order_from_start(stream, window, days, take_block,
                                    const_cast<RecordFold*>(fold));
}

LogReading read_log_stretch_days(std::FILE* stream, std::uint64_t first, std::uint64_t end,
                                 const WindowSettings& window, DayList& days,
                                 const RecordFold* fold)
{
    OpenLog log{stream};
    if (!stream)
        return LogReading::unopened;
    if (!positional_size(stream))
        return LogReading::unreadable;
    return fold_stretch_alone(stream, first * kLogRecordSize, end * kLogRecordSize, window, days,
                              fold, fold ? fold->whole : nullptr);
}

LogReading list_log_days(std::FILE* stream, const WindowSettings& window, DayList& days,
                         int threads, RecordFormatter format, Output& out)
{
    OpenLog log{stream};
    if (!stream)
        return LogReading::unopened;
    std::optional<std::uint64_t> size;
    int readers = readers_of(stream, threads, size);
    std::uint64_t listed = 0;
    if (readers > 1) {
        std::uint64_t records = *size / kLogRecordSize;
        if (read_in_stretches(stream, records, readers, window, days) == LogReading::complete) {
            LogReading listing = list_on_threads(stream, records, readers, format, out, listed);
            if (listing != LogReading::no_memory)
                return listing;
        }
        // The days could not be had, or a listing's text could not be made:
        // one thread reads the log again and lists the records after those
        // listed.
        days = DayList();
    }
    OneThreadListing listing{format, &out, listed};
    return read_in_order_from_start(stream, window, days, list_block, &listing);
}
