// The list of days: one entry per calendar date, in the order in which the
// dates first occur in the log.
//
// The first record of a date becomes that date's entry and marks nothing.
// Every later record of the date marks its time slot ("*", or "O" with
// serial use; the last record of a slot decides) and is folded into the
// day's running means, highest and lowest readings, record count and
// serial-use units. Finding a record's day costs the same however many days
// there are: the previous record's day is tried first, then an index by date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "log/record.h"
#include "run/settings.h"

// A place of the day index: a day's date, kept here so that finding a day
// and growing the index never reach into the days themselves.
struct IndexedDay {
    std::uint32_t date;          // year << 16 | month << 8 | day
    std::uint32_t day_plus_one;  // the day's number + 1, 0 for an empty place
};

struct DayList {
    std::deque<DayEntry> days;          // in order of first occurrence; never moved once added
    std::vector<IndexedDay> index;      // open addressing by date
    std::size_t last_day = 0;           // the day the previous record joined
    std::uint32_t last_key = 0;         // and its date
};

// The day's mean after one more value, (mean * count + value) / (count + 1):
// widened so that nothing wraps, truncated toward zero like every division
// here, stored back in 16 bits.
std::int16_t running_mean(std::int16_t mean, std::int64_t count, std::int16_t value);

// The chart column of a record at `hour`:`minute` in `window`,
// (hour - start hour) * slotsPerHour + minute * slotsPerHour / 60, so that
// every minute of an hour falls into that hour's own columns; -1 when the
// time lies outside the chart: before the start hour, after the end hour, or
// a malformed minute past 59. A record marks its column only when it has one.
int slot_of_time(int hour, int minute, const WindowSettings& window);

// Takes the decoded `record` into `list`: as a new day when its date is new,
// else folded into the day of its date. Returns false, leaving the list as
// it was, when memory for a new day cannot be had.
bool merge_day_entry(DayList& list, const DayEntry& record, const WindowSettings& window);

// Takes the `count` whole log records at `records` into `list`, in order, as
// decode_log_record and merge_day_entry would one by one; the records of the
// last day's date are folded without the search. Returns how many were
// taken: fewer than `count` when memory for a new day cannot be had, and
// then the records from that one on are not.
std::size_t merge_log_records(DayList& list, const std::uint8_t* records, std::size_t count,
                              const WindowSettings& window);
