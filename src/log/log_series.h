// Several logs read as one: the files that a logger's records were copied
// off into over the years, some of them copies taken twice.
//
// The logs are read in the order of their first records' dates and times.
// Of logs that begin at the same date and time the one with fewer records
// comes first, so that a copy taken earlier comes before a later copy of
// the same log; then the order they were given in. Logs of no whole record
// come last and add nothing. Where a log begins with records that the logs
// before it end with, those records are read once: its longest run of
// first records that equals, byte for byte, the records read last before
// it, whichever logs those came from. Every other record is read, so that
// the days and the fold are those of one log of all those records in that
// order. Each log is read on one thread; the logs must be files that read
// by position (not pipes), as each is opened more than once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "log/day_list.h"
#include "log/log_file.h"
#include "log/record.h"
#include "settings/window.h"

// One log of several, as the reading found it.
struct SeriesLog {
    std::string path;           // a DOS or host path, as the user wrote it
    std::uint64_t records = 0;  // its whole records
    DecodedRecord first{};      // its first and last record, when it has any
    DecodedRecord last{};
    std::uint64_t shared = 0;   // its first records that the logs read before it end with
    DecodedRecord first_own{};  // the record after those, when there is one
};

// How looking at a log went.
enum class LogLook {
    found,
    unopened,    // no file to read (a missing file, a folder)
    unreadable,  // a read failed
    not_a_file,  // a pipe or a device, which cannot be read more than once
};

// Finds how many whole records the log at `log.path` holds, and its first
// and last. Returns how that went; `log` keeps its path whatever happens.
LogLook look_at_log(SeriesLog& log);

// The first of `logs` (each looked at) that is the same file as one before
// it, however the two paths are written, as the numbers of the one before
// and of it; nothing when each is a file of its own.
std::optional<std::pair<std::size_t, std::size_t>> repeated_log(std::span<const SeriesLog> logs);

// Puts `logs`, each looked at, in the order they are read in.
void order_logs(std::vector<SeriesLog>& logs);

// Reads `logs`, in order, into `days` (empty) and `fold` (when given) as
// one log, and sets the shared records and the first own record of each.
// Returns how the reading ended, with the number of the log it ended on in
// `failed` when it did not end complete. Throws std::bad_alloc when the
// column table or the records to compare cannot be held.
LogReading read_logs_days(std::vector<SeriesLog>& logs, const WindowSettings& window, DayList& days,
                          const RecordFold* fold, std::size_t& failed);

// Two logs, each holding records of the dates `from` to `to` that the
// other does not: of the later one (in reading order), its own records,
// after those it shares with the logs before it; of the earlier one, all
// of its records.
struct LogOverlap {
    std::size_t earlier;
    std::size_t later;
    Date from;
    Date to;
};

// The overlaps of `logs` as read_logs_days left them, by the date and time
// of their first and last records (both included), in reading order of the
// later log, then of the earlier.
std::vector<LogOverlap> overlaps_of(std::span<const SeriesLog> logs);
