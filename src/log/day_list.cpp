#include "log/day_list.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t kSmallestIndex = 64;

// The index is grown before it is more than two thirds full: short probe
// runs, and at most 18 bytes of index per day while it grows (4 bytes a
// place, the old places and twice as many new ones).
bool index_has_room(std::size_t days, std::size_t places) { return days * 3 <= places * 2; }

// A date's home place in an index of `places` (a power of two). Every bit
// of the date is mixed into every bit of the place (the finaliser of a
// 64-bit hash), so that dates of any pattern, real or malformed, spread
// evenly.
std::size_t home_place(std::uint32_t key, std::size_t places)
{
    std::uint64_t h = key;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    h ^= h >> 33;
    return static_cast<std::size_t>(h) & (places - 1);
}

std::size_t next_place(std::size_t place, std::size_t places) { return (place + 1) & (places - 1); }

// The place of the date `key` in the index: the place that holds its day,
// or else the empty place where it would go.
std::size_t place_of_date(const DayList& list, std::uint32_t key)
{
    std::size_t places = list.index.size();
    std::size_t place = home_place(key, places);
    while (list.index[place] != 0 && list.date_keys[list.index[place] - 1] != key)
        place = next_place(place, places);
    return place;
}

// Makes room for one more day in the index. Throws std::bad_alloc with the
// index unchanged.
void make_room_for_day(DayList& list)
{
    if (!list.index.empty() && index_has_room(list.days.size() + 1, list.index.size()))
        return;
    std::vector<std::uint32_t> larger(list.index.empty() ? kSmallestIndex : list.index.size() * 2,
                                      0);
    std::uint32_t day = 0;
    for (std::uint32_t key : list.date_keys) {
        std::size_t place = home_place(key, larger.size());
        while (larger[place] != 0)
            place = next_place(place, larger.size());
        larger[place] = ++day;
    }
    list.index.swap(larger);
}

void mark_slot(DayEntry& day, unsigned column, SlotMark mark)
{
    unsigned shift = column % kMarksPerByte * 2;
    std::uint8_t& marks = day.slot_marks[column / kMarksPerByte];
    marks = static_cast<std::uint8_t>((marks & ~(3 << shift)) | static_cast<int>(mark) << shift);
}

// The day that `record` opens: its figures, a count of one, no marks.
DayEntry new_day(const DecodedRecord& record)
{
    DayEntry day{};
    day.date = record.date;
    day.battery = record.battery;
    day.record_count = 1;
    day.serial_units = static_cast<std::uint64_t>(record.serial_units);
    day.main_average_sum = record.battery.main_average;
    day.sub_average_sum = record.battery.sub_average;
    return day;
}

// Adds `day`, of a date new to the list, and its place in the index.
// Returns nullptr, with the list as it was, when memory for it cannot be
// had.
DayEntry* add_day(DayList& list, const DayEntry& day)
{
    try {
        make_room_for_day(list);
        list.date_keys.push_back(date_key(day.date));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    try {
        list.days.push_back(day);
    } catch (const std::bad_alloc&) {
        list.date_keys.pop_back();
        return nullptr;
    }
    list.last_day = list.days.size() - 1;
    list.index[place_of_date(list, date_key(day.date))] =
        static_cast<std::uint32_t>(list.days.size());
    return &list.days.back();
}

// The day of `date`, or nullptr when the list has none. The previous
// record's day is tried first: a log holds a day's records one after
// another.
DayEntry* find_day(DayList& list, const Date& date)
{
    if (list.days.empty())
        return nullptr;
    if (list.days[list.last_day].date == date)
        return &list.days[list.last_day];
    std::uint32_t found = list.index[place_of_date(list, date_key(date))];
    if (found == 0)
        return nullptr;
    list.last_day = found - 1;
    return &list.days[list.last_day];
}

// What `record` marks in its slot.
SlotMark mark_of(const DecodedRecord& record)
{
    return record.serial_units > 0 ? SlotMark::serial : SlotMark::running;
}

// The list's table of the columns of every hour and minute byte in
// `window`, made when the window is new to the list; nullptr when memory for
// it cannot be had.
const std::int8_t* columns_for(DayList& list, const WindowSettings& window)
{
    const WindowSettings& made = list.columns_window;
    if (list.column_of_time_bytes.empty() || made.start_hour != window.start_hour ||
        made.slotsPerHour != window.slotsPerHour || made.chartWidth != window.chartWidth) {
        try {
            list.column_of_time_bytes.resize(256 * 256);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        for (int hour = 0; hour < 256; ++hour)
            for (int minute = 0; minute < 256; ++minute)
                list.column_of_time_bytes[time_bytes(hour, minute)] = static_cast<std::int8_t>(
                    slot_of_time(bcd_value(static_cast<std::uint8_t>(hour)),
                                 bcd_value(static_cast<std::uint8_t>(minute)), window));
        list.columns_window = window;
    }
    return list.column_of_time_bytes.data();
}

// The fold: `record`, a later record of `day`'s date, marks `column` (when
// it is one) and brings the day's figures, counts and sums up to date.
inline void fold_record(DayEntry& day, const DecodedRecord& record, int column)
{
    if (column >= 0)
        mark_slot(day, static_cast<unsigned>(column), mark_of(record));
    const BatteryFigures& value = record.battery;
    BatteryFigures& figures = day.battery;
    figures.main_average = running_mean(figures.main_average, day.record_count, value.main_average);
    figures.sub_average = running_mean(figures.sub_average, day.record_count, value.sub_average);
    figures.main_highest = std::max(figures.main_highest, value.main_highest);
    figures.main_lowest = std::min(figures.main_lowest, value.main_lowest);
    figures.sub_highest = std::max(figures.sub_highest, value.sub_highest);
    figures.sub_lowest = std::min(figures.sub_lowest, value.sub_lowest);
    day.record_count += 1;
    day.serial_units += static_cast<std::uint64_t>(record.serial_units);
    day.main_average_sum += value.main_average;
    day.sub_average_sum += value.sub_average;
}

// Folds the records from `next` on (up to `end`) that carry `date`'s bytes
// into `day`, and returns the first that does not. Equal bytes are an equal
// date, and a logger writes a day's records one after another, so such a
// run is most often a whole day. The day is folded in a copy of its own,
// which the compiler keeps in registers.
const std::uint8_t* fold_run(DayEntry& day, std::uint32_t date, const std::uint8_t* next,
                             const std::uint8_t* end, const std::int8_t* columns)
{
    if (next == end || date_bytes(next) != date)
        return next;  // a date of one record: nothing to copy
    DayEntry folded = day;
    for (; next != end && date_bytes(next) == date; next += kLogRecordSize)
        fold_record(folded, decode_log_record(next),
                    columns[time_bytes(next[kHourOffset], next[kMinuteOffset])]);
    day = folded;
    return next;
}

}  // namespace

std::int16_t running_mean(std::int16_t mean, std::uint64_t count, std::int16_t value)
{
    // A value less than count + 1 from a mean, both not negative, leaves the
    // mean, or one below it for a lower value: most records of a day take no
    // division, and battrep -2 on 10 million records 0.084 s, not 0.114 s.
    std::uint64_t after = count + 1;
    int difference = value - mean;
    bool near_mean =
        static_cast<std::uint64_t>(difference) + after < 2 * after;  // |difference| < after
    if ((mean | value) >= 0 && near_mean)
        return static_cast<std::int16_t>(difference < 0 ? mean - 1 : mean);
    auto n = static_cast<std::int64_t>(count);  // within 64 bits below 2^48 records a day
    return static_cast<std::int16_t>((mean * n + value) / (n + 1));
}

int slot_of_time(int hour, int minute, const WindowSettings& window)
{
    int column =
        (hour - window.start_hour) * window.slotsPerHour + minute * window.slotsPerHour / 60;
    return column >= 0 && column < window.chartWidth ? column : -1;
}

bool merge_day_entry(DayList& list, const DecodedRecord& record, const WindowSettings& window)
{
    if (DayEntry* day = find_day(list, record.date)) {
        fold_record(*day, record, slot_of_time(record.hour, record.minute, window));
        return true;
    }
    return add_day(list, new_day(record)) != nullptr;
}

std::size_t merge_log_records(DayList& list, const std::uint8_t* records, std::size_t count,
                              const WindowSettings& window)
{
    const std::int8_t* columns = columns_for(list, window);
    if (!columns)
        return 0;
    const std::uint8_t* next = records;
    const std::uint8_t* end = records + count * kLogRecordSize;
    while (next != end) {
        DecodedRecord first = decode_log_record(next);
        DayEntry* day = find_day(list, first.date);
        if (!day) {
            day = add_day(list, new_day(first));
            if (!day)
                break;
        } else {
            fold_record(*day, first, columns[time_bytes(next[kHourOffset], next[kMinuteOffset])]);
        }
        next = fold_run(*day, date_bytes(next), next + kLogRecordSize, end, columns);
    }
    return static_cast<std::size_t>(next - records) / kLogRecordSize;
}

DayMerge append_days(DayList& list, const DayList& later)
{
    for (const DayEntry& day : later.days)
        if (find_day(list, day.date))
            return DayMerge::dates_shared;
    for (const DayEntry& day : later.days)
        if (!add_day(list, day))
            return DayMerge::no_memory;
    return DayMerge::appended;
}

std::size_t index_probes(const DayList& list, std::size_t day)
{
    std::size_t places = list.index.size();
    std::size_t probes = 1;
    for (std::size_t place = home_place(list.date_keys[day], places); list.index[place] != day + 1;
         place = next_place(place, places))
        ++probes;
    return probes;
}
