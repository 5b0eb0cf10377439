#include "log/day_list.h"

#include <algorithm>
#include <cstring>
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
    for (std::size_t day = 0; day < list.date_keys.size(); ++day) {
        std::size_t place = home_place(list.date_keys[day], larger.size());
        while (larger[place] != 0)
            place = next_place(place, larger.size());
        larger[place] = static_cast<std::uint32_t>(day + 1);
    }
    list.index.swap(larger);
}

void mark_slot(DayEntry& day, unsigned column, SlotMark mark)
{
    unsigned shift = column % kMarksPerByte * 2;
    std::uint8_t& marks = day.slot_marks[column / kMarksPerByte];
    marks = static_cast<std::uint8_t>((marks & ~(3 << shift)) | static_cast<int>(mark) << shift);
}

DayEntry new_day(const DecodedRecord& record)
{
    DayEntry day{};
    day.date = record.date;
    day.battery = record.battery;
    day.record_count = 1;
    day.serial_units = static_cast<std::uint64_t>(record.serial_units);
    return day;
}

// Adds the day that `record` opens, and its room in the index. Returns
// false, with the list as it was, when memory for it cannot be had.
bool add_day(DayList& list, const DecodedRecord& record)
{
    try {
        make_room_for_day(list);
        list.date_keys.push_back(date_key(record.date));
    } catch (const std::bad_alloc&) {
        return false;
    }
    try {
        list.days.push_back(new_day(record));
    } catch (const std::bad_alloc&) {
        list.date_keys.pop_back();
        return false;
    }
    return true;
}

// What `record` marks in its slot.
SlotMark mark_of(const DecodedRecord& record)
{
    return record.serial_units > 0 ? SlotMark::serial : SlotMark::running;
}

// Marks the slot of `record` in `day`'s chart, when it has one.
void mark_record(DayEntry& day, const DecodedRecord& record, const WindowSettings& window)
{
    int column = slot_of_time(record.hour, record.minute, window);
    if (column >= 0)
        mark_slot(day, static_cast<unsigned>(column), mark_of(record));
}

// Folds `record`'s figures into a day's figures, record count and
// serial-use units. Inline, so that a run of records keeps them in
// registers (without it, about 35% more instructions a record).
inline void fold_figures(BatteryFigures& figures, std::uint64_t& record_count,
                         std::uint64_t& serial_units, const DecodedRecord& record)
{
    const BatteryFigures& value = record.battery;
    figures.main_average = running_mean(figures.main_average, record_count, value.main_average);
    figures.sub_average = running_mean(figures.sub_average, record_count, value.sub_average);
    figures.main_highest = std::max(figures.main_highest, value.main_highest);
    figures.main_lowest = std::min(figures.main_lowest, value.main_lowest);
    figures.sub_highest = std::max(figures.sub_highest, value.sub_highest);
    figures.sub_lowest = std::min(figures.sub_lowest, value.sub_lowest);
    record_count += 1;
    serial_units += static_cast<std::uint64_t>(record.serial_units);
}

void fold_record(DayEntry& day, const DecodedRecord& record, const WindowSettings& window)
{
    mark_record(day, record, window);
    fold_figures(day.battery, day.record_count, day.serial_units, record);
}

// The four date bytes of a record as one number.
std::uint32_t date_bytes(const std::uint8_t* record)
{
    std::uint32_t bytes;
    std::memcpy(&bytes, record + kYearHighOffset, sizeof bytes);
    return bytes;
}

// Folds the records from `from` on (of `count` at `records`) that carry the
// same date bytes as record `from - 1`, which joined `day`, and returns the
// number of the first that does not (or `count`). Equal bytes are an equal
// date; a record whose bytes differ goes the whole way of merge_day_entry,
// even when its date turns out the same. Loggers write a day's records one
// after another, so these runs are nearly every record: while one is
// folded, the day's figures are held in locals and its marks one byte a
// column, with kUnmarked for the columns that no record of the run marks.
std::size_t fold_records_of_date(DayEntry& day, const std::uint8_t* records, std::size_t from,
                                 std::size_t count, const WindowSettings& window)
{
    const std::uint32_t same_date = date_bytes(records + (from - 1) * kLogRecordSize);
    const std::uint8_t* end = records + count * kLogRecordSize;
    const std::uint8_t* next = records + from * kLogRecordSize;
    if (next == end || date_bytes(next) != same_date)
        return from;  // a log of many dates: spare it the marks of a run
    constexpr std::uint8_t kUnmarked = 3;
    std::uint8_t marks[kMaxChartWidth];
    std::memset(marks, kUnmarked, sizeof marks);
    BatteryFigures figures = day.battery;
    std::uint64_t record_count = day.record_count, serial_units = day.serial_units;
    for (; next != end && date_bytes(next) == same_date; next += kLogRecordSize) {
        DecodedRecord record = decode_log_record(next);
        int column = slot_of_time(record.hour, record.minute, window);
        if (column >= 0)
            marks[column] = static_cast<std::uint8_t>(mark_of(record));
        fold_figures(figures, record_count, serial_units, record);
    }
    day.battery = figures;
    day.record_count = record_count;
    day.serial_units = serial_units;
    for (int column = 0; column < window.chartWidth; ++column)
        if (marks[column] != kUnmarked)
            mark_slot(day, static_cast<unsigned>(column), static_cast<SlotMark>(marks[column]));
    return static_cast<std::size_t>(next - records) / kLogRecordSize;
}

}  // namespace

// With mean and value not negative the total is mean * (count + 1) +
// (value - mean), so a value less than count + 1 away from the mean leaves
// the mean, or one below it when the value is lower. That is nearly every
// record of a day, and it spares them the division, which costs more than
// the rest of a record's fold. Otherwise the total stays within 64 bits for
// any day of fewer than 2^48 records.
std::int16_t running_mean(std::int16_t mean, std::uint64_t count, std::int16_t value)
{
    std::uint64_t after = count + 1;
    int difference = value - mean;
    // -after < difference < after, as one comparison
    bool near_mean = static_cast<std::uint64_t>(difference) + after < 2 * after;
    if ((mean | value) >= 0 && near_mean)
        return static_cast<std::int16_t>(difference < 0 ? mean - 1 : mean);
    auto n = static_cast<std::int64_t>(count);
    return static_cast<std::int16_t>((mean * n + value) / (n + 1));
}

int slot_of_time(int hour, int minute, const WindowSettings& window)
{
    // The minute's part divides a number never negative (BCD values from 0
    // to 165), which an unsigned division says to the compiler.
    int minute_part = static_cast<int>(static_cast<unsigned>(minute * window.slotsPerHour) / 60);
    int column = (hour - window.start_hour) * window.slotsPerHour + minute_part;
    return column >= 0 && column < window.chartWidth ? column : -1;
}

bool merge_day_entry(DayList& list, const DecodedRecord& record, const WindowSettings& window)
{
    if (!list.days.empty() && list.days[list.last_day].date == record.date) {
        fold_record(list.days[list.last_day], record, window);
        return true;
    }
    std::uint32_t key = date_key(record.date);
    if (!list.index.empty()) {
        std::uint32_t found = list.index[place_of_date(list, key)];
        if (found != 0) {
            list.last_day = found - 1;
            fold_record(list.days[list.last_day], record, window);
            return true;
        }
    }
    if (!add_day(list, record))
        return false;
    list.last_day = list.days.size() - 1;
    list.index[place_of_date(list, key)] = static_cast<std::uint32_t>(list.days.size());
    return true;
}

std::size_t merge_log_records(DayList& list, const std::uint8_t* records, std::size_t count,
                              const WindowSettings& window)
{
    std::size_t taken = 0;
    while (taken < count) {
        if (!merge_day_entry(list, decode_log_record(records + taken * kLogRecordSize), window))
            break;
        taken = fold_records_of_date(list.days[list.last_day], records, taken + 1, count, window);
    }
    return taken;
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
