// The list of days: one entry per calendar date, in the order in which the
// dates first occur in the log.
//
// The first record of a date becomes that date's entry and marks nothing.
// Every later record of the date marks its time slot (running, or running
// with serial use; the last record of a slot decides) and is folded into the
// day's running means, highest and lowest readings, record count and
// serial-use units. Finding a record's day costs the same however many days
// there are and whatever their dates: the previous record's day is tried
// first, then an index of the days by a hash of their dates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "log/record.h"
#include "settings/window.h"

// What a day's chart shows in one column.
enum class SlotMark : std::uint8_t { idle = 0, running = 1, serial = 2 };

// Marks are kept in two bits each.
constexpr int kMarksPerByte = 4;

// One calendar day: its date, its battery figures (running means of the
// averages, highest and lowest readings), its record count and serial-use
// units, the sums of its records' two averages (the true means are the sums
// over the record count) and the marks of its chart's columns. Counts and
// sums are wide enough for any log a file can hold.
struct DayEntry {
    Date date;
    BatteryFigures battery;
    std::uint8_t slot_marks[kMaxChartWidth / kMarksPerByte];
    std::uint64_t record_count;
    std::uint64_t serial_units;
    std::int64_t main_average_sum;  // millivolts
    std::int64_t sub_average_sum;
};
// The days of a large log are most of its memory: 72 bytes a day, and the
// folding's date keys 4 to 12 (a vector, old and new while it grows) and
// index places 7 to 14 (5 bytes a place, three eighths to three quarters
// full; the two never grow at the same day count): at most 96 bytes a day
// at the peak.
static_assert(sizeof(DayEntry) <= 72);

// The days of a log, in order of first occurrence: all that the reports and
// the page see of it.
struct DayList {
    std::deque<DayEntry> days;
};

// The chart column of every pair of a record's hour and minute bytes in a
// window (at time_bytes), -1 for none: a record's column in one look-up.
// Made once for a reading, and only read while the records are folded.
struct ColumnTable {
    std::vector<std::int8_t> of_time_bytes;
};

// A list of days as it is being folded from records: the days, their date
// keys in order, an index of them and the day the previous record joined.
// Only the log reader (and its threads, each into a folder of its own)
// folds records; the reports and the page see the DayList alone.
struct DayFolder {
    DayList list;
    std::vector<std::uint32_t> keys;  // the days' date keys, in order: the index grows from them
    // The index, by open addressing on a hash of the date, at most three
    // quarters full: a place's tag (8 bits of the hash; 0 for an empty place)
    // and its day's number. Only a place whose tag is the date's has its
    // day's key read.
    std::vector<std::uint8_t> index_tags;
    std::vector<std::uint32_t> index_days;
    std::size_t last_day = 0;    // the day the previous record joined
    std::uint32_t last_key = 0;  // and its date key, compared without reaching into the days
};

// The mark of `column` (0 to kMaxChartWidth - 1) in `day`'s chart.
inline SlotMark slot_mark(const DayEntry& day, int column)
{
    int shift = column % kMarksPerByte * 2;
    return static_cast<SlotMark>(day.slot_marks[column / kMarksPerByte] >> shift & 3);
}

// The day's mean after one more value, (mean * count + value) / (count + 1),
// widened so that nothing wraps, truncated toward zero, stored back in 16
// bits: each step truncates, so the mean can lie below the exact one.
std::int16_t running_mean(std::int16_t mean, std::uint64_t count, std::int16_t value);

// The chart column of a record at `hour`:`minute` (0 to 165, as decoded)
// in `window`, (hour - start hour) * slotsPerHour + minute * slotsPerHour /
// 60, taken as it comes for any hour and minute the log holds; -1 when that
// lies outside the chart (below 0, or chartWidth and beyond). A record
// marks its column only when it has one.
int slot_of_time(int hour, int minute, const WindowSettings& window);

// The place of a record's hour and minute bytes in a ColumnTable.
inline int time_bytes(std::uint8_t hour_byte, std::uint8_t minute_byte)
{
    return hour_byte << 8 | minute_byte;
}

// The column table of `window`: slot_of_time of the BCD values of every
// pair of bytes. Throws std::bad_alloc when its memory cannot be had.
ColumnTable column_table(const WindowSettings& window);

// Takes `record` into `folder`: as a new day when its date is new, else
// folded into the day of its date. Returns false, leaving the list as it
// was, when memory for a new day cannot be had.
bool merge_day_entry(DayFolder& folder, const DecodedRecord& record, const WindowSettings& window);

// Takes the `count` whole log records at `records` into `folder`, in order,
// as merge_day_entry would one by one in the window of `columns`. Returns
// how many were taken: fewer than `count` when memory for a new day cannot
// be had, and then the records from that one on are not.
std::size_t merge_log_records(DayFolder& folder, const std::uint8_t* records, std::size_t count,
                              const ColumnTable& columns);

// How taking the days of a later stretch of the log into a list went.
enum class DayMerge {
    appended,      // every day of the stretch is now a day of the list
    dates_shared,  // a date of the stretch is already a day of the list: the
                   // list is as it was, and the stretch's records must be
                   // merged into it one by one instead
    no_memory,     // the list holds some of the days
};

// Appends the days of `later`, made by merge_log_records from the records
// that follow all those of `folder`, to `folder`, in their order, when none
// of their dates is a day of `folder` yet: the list is then what merging
// all the records into it would have made.
DayMerge append_days(DayFolder& folder, const DayList& later);

// How many places of the index a search for the date of day `day` (0 for
// the first) looks at before it finds it: 1 when the day holds its home
// place, 0 when the index lacks it. It tells how well the index spreads the
// dates of a log.
std::size_t index_probes(const DayFolder& folder, std::size_t day);
