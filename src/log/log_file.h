// Reading the battery log into the list of days.
//
// The log is read front to back in blocks of about 128 KiB, and the whole
// records of each block join the days before the next block is read; the
// bytes of a record cut by a read wait for the next. A last record that the
// logger did not finish (the log's length not a multiple of 20) is never
// read. A read error ends the reading like the end of the log, after the
// whole records read before it, and is reported as such. Both programs read
// their log through read_log_days, which closes the log on every path.
//
// A large log that can be read by position is read by several threads.
// Before any starts, this thread cuts the log into stretches that start
// where the date changes; each thread then folds whole stretches, the next
// one not yet taken, into days of their own. The stretches' days are then
// taken into the list in log order: a date new to the list joins it as its
// stretch folded it, and a stretch holding a date the list already has is
// merged into the list record by record instead. Either way the list is the
// one that one thread reading the whole log makes, byte for byte in every
// report. Where memory runs out on the threads, their memory is given back
// and one thread reads the log again. The record listing is read by one
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "log/day_list.h"
#include "log/record.h"
#include "platform/output.h"
#include "settings/window.h"

// The log that both programs read when no path is given.
inline constexpr const char* kDefaultLogPath = "c:\\battlog.log";

// The records read at a time: about 128 KiB, a block that stays in the
// cache between the copy from the file and the fold.
inline constexpr std::size_t kRecordsPerRead = (128 << 10) / kLogRecordSize;

// How reading a log ended.
enum class LogReading {
    complete,
    unopened,    // no log to read (a missing file, a folder)
    unreadable,  // a read failed part of the way
    no_memory,   // the days read so far hold, the rest could not join them
    stopped,     // the record listing's output failed
};

// A program's own fold of the records beside the days (battrep-html's
// history, say). A log read by one thread is taken into the whole (numbered
// 0) in log order. On several threads, each stretch after the first is taken
// into a part of its own, numbered from 1 in log order, as if it were a log
// of its own, and the parts are then merged into the whole at once: that must
// give what taking all the records into the whole would have. Each of these
// may throw std::bad_alloc, which the reading takes as memory running out.
struct RecordFold {
    // Adds `count` empty parts, numbered from 1, each as the whole was at the start.
    std::function<void(std::size_t count)> add_parts;
    // Takes the `count` records at `records` into part `part` (0: the whole).
    // Parts are taken on different threads, each by one at a time.
    std::function<void(std::size_t part, const std::uint8_t* records, std::size_t count)> take;
    // Merges the parts into the whole, in order, and drops them.
    std::function<void()> merge_parts;
    // Drops the parts and takes the whole back to no records, for a reading
    // that starts over.
    std::function<void()> clear;
};

// Writes the text of the `count` whole records at `records` to `out`: the
// record listing's lines.
using RecordFormatter = void (*)(Output& out, const std::uint8_t* records, std::size_t count);

// Opens the log at `path` (a DOS or host path) as plain bytes. Returns
// nullptr when it cannot be opened or is a folder.
std::FILE* open_log_stream(const std::string& path);

// An open log, closed when it goes out of scope, whatever path the reading
// takes.
struct LogCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using LogStream = std::unique_ptr<std::FILE, LogCloser>;

// When the number of threads is left to the reader, each reads at least
// this much of the log: with less, starting it costs what it saves.
constexpr std::uint64_t kLeastBytesAThread = 4 << 20;

// Reads the whole log from `stream` (as open_log_stream gives it, nullptr
// for a log that could not be opened) into `days` (empty), marked in
// `window`, and closes it. `threads` is how many threads may read it: 0
// for the cores the process may use, but none with less than
// kLeastBytesAThread to read (so a log of less than twice that is read by
// one), and one for a log whose dates hold few records each.
// One thread reads a log that cannot be read by position. `fold`, when
// given, takes every record too. Throws std::bad_alloc when its buffers
// cannot be had, with the log closed and every thread it started ended.
LogReading read_log_days(std::FILE* stream, const WindowSettings& window, DayList& days,
                         int threads = 1, const RecordFold* fold = nullptr);

// Reads the records `first` to `end` (not included) of the log at `stream`
// (as open_log_stream gives it; nullptr for a log that could not be
// opened), which reads by position, into `folder` in the window of
// `columns` and into the whole of `fold` on this thread, after the days
// and records of any logs read into them before, and closes it. A log that
// ends before `end` ends the reading there; one that does not read by
// position is unreadable.
LogReading read_log_stretch_days(std::FILE* stream, std::uint64_t first, std::uint64_t end,
                                 const ColumnTable& columns, DayFolder& folder,
                                 const RecordFold* fold);

// read_log_days for the record listing, on one thread: the text `format`
// makes of every record goes to `out` in log order, once the record's day
// has joined `days`; the reading stops when `out` fails
// (LogReading::stopped).
LogReading list_log_days(std::FILE* stream, const WindowSettings& window, DayList& days,
                         RecordFormatter format, Output& out);
