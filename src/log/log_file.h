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
// A large log that can be read by position is read by several threads,
// each folding a stretch of its records into days of its own; the stretches
// start where the date changes. Their days are then taken into the list in
// log order: a date new to the list joins it as its stretch folded it, and
// a stretch holding a date the list already has is merged into the list
// record by record instead. Either way the list is the one that one thread
// reading the whole log makes, byte for byte in every report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "log/day_list.h"
#include "platform/output.h"
#include "settings/window.h"

// The log that both programs read when no path is given.
inline constexpr const char* kDefaultLogPath = "c:\\battlog.log";

// How reading a log ended.
enum class LogReading {
    complete,
    unopened,    // no log to read (a missing file, a folder)
    unreadable,  // a read failed part of the way
    no_memory,   // the days read so far hold, the rest could not join them
    stopped,     // the record listing's output failed
};

// A program's own fold of the records beside the days (battrep-html's
// charges, say). A log read by one thread is taken into `whole` in log
// order. On several threads, each stretch after the first is taken into a
// part of its own, as if it were a log of its own, and the parts are then
// merged into `whole` at once, in log order: `merge` must give what taking
// all the records into `whole` would have. Each of these may throw std::bad_alloc,
// which the reading takes as memory running out.
struct RecordFold {
    void* whole;
    void* (*new_part)(void* whole);  // an empty part, as `whole` was at the start
    void (*take)(void* part, const std::uint8_t* records, std::size_t count);
    // The `count` parts of the stretches after the first, in log order, into `whole`.
    void (*merge)(void* whole, void* const* parts, std::size_t count);
    void (*free_part)(void* part);
    void (*clear)(void* whole);  // back to no records, for a reading that starts over
};

// Writes the text of the `count` whole records at `records` to `out`: the
// record listing's lines. Called on any thread, each with an Output of its
// own.
using RecordFormatter = void (*)(Output& out, const std::uint8_t* records, std::size_t count);

// Opens the log at `path` (a DOS or host path) as plain bytes. Returns
// nullptr when it cannot be opened or is a folder.
std::FILE* open_log_stream(const std::string& path);

// When the number of threads is left to the reader, each reads at least
// this much of the log: with less, starting it costs what it saves (a log
// of 8 MiB took 0.010 s on one thread and on two, one of 16 MiB 0.021 s on
// one and 0.014 s on four).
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
// opened), which reads by position, into `days` and `fold` on this thread,
// after the days and records of any logs read into them before, and closes
// it. A log that ends before `end` ends the reading there; one that does not
// read by position is unreadable.
LogReading read_log_stretch_days(std::FILE* stream, std::uint64_t first, std::uint64_t end,
                                 const WindowSettings& window, DayList& days,
                                 const RecordFold* fold);

// read_log_days for the record listing: the text `format` makes of every
// record goes to `out` in log order, once the record's day has joined
// `days`; the reading stops when `out` fails (LogReading::stopped). On one
// thread each block is listed as it is read. On several, the days are read
// first; then the texts of stretches of records are made on every thread
// and written in order. When memory runs out or a read fails on the way,
// the log is read again on one thread, which lists as it goes and so ends
// as one thread always does.
LogReading list_log_days(std::FILE* stream, const WindowSettings& window, DayList& days,
                         int threads, RecordFormatter format, Output& out);
