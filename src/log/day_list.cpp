#include "log/day_list.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::size_t kSmallestIndex = 64;

// The index is grown before it is more than three quarters full: a new
// date looks at a few places on average, and the places take 7 to 14
// bytes a day.
bool index_has_room(std::size_t days, std::size_t places) { return days * 4 <= places * 3; }

// A date's hash: every bit of the date mixed into every bit of the hash
// (the finaliser of a 64-bit hash), so that dates of any pattern, real or
// malformed, spread evenly.
std::uint64_t hash_of(std::uint32_t key)
{
    std::uint64_t h = key;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    h ^= h >> 33;
    return h;
}

// The date's home place in an index of `places` (a power of two), from the
// hash's low bits, and its tag, 1 to 255, from the high ones.
std::size_t home_place(std::uint64_t hash, std::size_t places)
{
    return static_cast<std::size_t>(hash) & (places - 1);
}

std::uint8_t tag_of(std::uint64_t hash)
{
    auto tag = static_cast<std::uint8_t>(hash >> 56);
    return tag == 0 ? 1 : tag;
}

std::size_t next_place(std::size_t place, std::size_t places) { return (place + 1) & (places - 1); }

// The place of the date `key` in the index of `list` (not empty): the place
// that holds its day, or else the empty place where it would go. Only a
// place whose tag is the date's has its day's key looked at.
std::size_t place_of_date(const DayFolder& list, std::uint32_t key, std::uint64_t hash)
{
    std::size_t places = list.index_tags.size();
    std::uint8_t tag = tag_of(hash);
    std::size_t place = home_place(hash, places);
    for (std::uint8_t at; (at = list.index_tags[place]) != 0; place = next_place(place, places))
        if (at == tag && list.keys[list.index_days[place]] == key)
            break;
    return place;
}

// Doubles the index, its places put again from the days' keys. The new
// places are only reserved (no memory is written, so none is taken) until
// the old ones are freed, so that the two never take memory at once.
// Throws std::bad_alloc with the index unchanged.
void grow_index(DayFolder& list)
{
    std::size_t places = list.index_tags.empty() ? kSmallestIndex : list.index_tags.size() * 2;
    std::vector<std::uint8_t> tags;
    std::vector<std::uint32_t> days;
    tags.reserve(places);
    days.reserve(places);
    std::vector<std::uint8_t>().swap(list.index_tags);
    std::vector<std::uint32_t>().swap(list.index_days);
    tags.resize(places);
    days.resize(places);
    list.index_tags.swap(tags);
    list.index_days.swap(days);
    std::uint32_t number = 0;
    for (std::uint32_t key : list.keys) {
        std::uint64_t hash = hash_of(key);
        std::size_t place = home_place(hash, places);
        while (list.index_tags[place] != 0)
            place = next_place(place, places);
        list.index_tags[place] = tag_of(hash);
        list.index_days[place] = number++;
    }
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

// Where a search for a date ended: its day, or nullptr and the place of
// the index where the date would go, with the date's hash.
struct DaySearch {
    DayEntry* day;
    std::size_t place;
    std::uint64_t hash;
};

// The day of `key`. The previous record's day is tried first: a log holds a
// day's records one after another.
DaySearch find_day(DayFolder& list, std::uint32_t key)
{
    if (list.list.days.empty())
        return {nullptr, 0, 0};
    if (list.last_key == key)
        return {&list.list.days[list.last_day], 0, 0};
    std::uint64_t hash = hash_of(key);
    std::size_t place = place_of_date(list, key, hash);
    if (list.index_tags[place] == 0)
        return {nullptr, place, hash};
    list.last_day = list.index_days[place];
    list.last_key = key;
    return {&list.list.days[list.last_day], place, hash};
}

// Adds `day`, of a date new to the list, whose place in the index a search
// ended at. Returns nullptr, with the list as it was, when memory for it
// cannot be had.
DayEntry* add_day(DayFolder& list, const DayEntry& day, DaySearch search)
{
    std::uint32_t key = date_key(day.date);
    std::size_t number = list.list.days.size();
    try {
        if (list.index_tags.empty() || !index_has_room(number + 1, list.index_tags.size())) {
            grow_index(list);
            search.hash = hash_of(key);
            search.place = place_of_date(list, key, search.hash);
        }
        list.keys.push_back(key);
        try {
            list.list.days.push_back(day);
        } catch (const std::bad_alloc&) {
            list.keys.pop_back();
            throw;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    list.last_day = number;
    list.last_key = key;
    list.index_tags[search.place] = tag_of(search.hash);
    list.index_days[search.place] = static_cast<std::uint32_t>(number);
    return &list.list.days.back();
}

// What `record` marks in its slot.
SlotMark mark_of(const DecodedRecord& record)
{
    return record.serial_units > 0 ? SlotMark::serial : SlotMark::running;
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
    // division.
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

// slot_of_time is the hour's columns plus the minute's, so each pair of
// bytes is a sum of two of 256 parts, checked against the chart's width.
ColumnTable column_table(const WindowSettings& window)
{
    int of_minute[256];
    for (int byte = 0; byte < 256; ++byte)
        of_minute[byte] = bcd_value(static_cast<std::uint8_t>(byte)) * window.slotsPerHour / 60;
    ColumnTable table;
    table.of_time_bytes.resize(256 * 256);
    for (int hour = 0; hour < 256; ++hour) {
        int of_hour = (bcd_value(static_cast<std::uint8_t>(hour)) - window.start_hour) *
                      window.slotsPerHour;
        std::int8_t* row = &table.of_time_bytes[time_bytes(static_cast<std::uint8_t>(hour), 0)];
        for (int minute = 0; minute < 256; ++minute) {
            int column = of_hour + of_minute[minute];
            row[minute] = static_cast<std::int8_t>(
                column >= 0 && column < window.chartWidth ? column : -1);
        }
    }
    return table;
}

bool merge_day_entry(DayFolder& folder, const DecodedRecord& record, const WindowSettings& window)
{
    DaySearch search = find_day(folder, date_key(record.date));
    if (search.day) {
        fold_record(*search.day, record, slot_of_time(record.hour, record.minute, window));
        return true;
    }
    return add_day(folder, new_day(record), search) != nullptr;
}

std::size_t merge_log_records(DayFolder& folder, const std::uint8_t* records, std::size_t count,
                              const ColumnTable& table)
{
    const std::int8_t* columns = table.of_time_bytes.data();
    const std::uint8_t* next = records;
    const std::uint8_t* end = records + count * kLogRecordSize;
    while (next != end) {
        DecodedRecord first = decode_log_record(next);
        DaySearch search = find_day(folder, date_key(first.date));
        DayEntry* day = search.day;
        if (!day) {
            day = add_day(folder, new_day(first), search);
            if (!day)
                break;
        } else {
            fold_record(*day, first, columns[time_bytes(next[kHourOffset], next[kMinuteOffset])]);
        }
        next = fold_run(*day, date_bytes(next), next + kLogRecordSize, end, columns);
    }
    return static_cast<std::size_t>(next - records) / kLogRecordSize;
}

DayMerge append_days(DayFolder& folder, const DayList& later)
{
    for (const DayEntry& day : later.days)
        if (find_day(folder, date_key(day.date)).day)
            return DayMerge::dates_shared;
    for (const DayEntry& day : later.days)
        if (!add_day(folder, day, find_day(folder, date_key(day.date))))
            return DayMerge::no_memory;
    return DayMerge::appended;
}

std::size_t index_probes(const DayFolder& folder, std::size_t day)
{
    std::size_t places = folder.index_tags.size();
    std::size_t place = home_place(hash_of(folder.keys[day]), places);
    for (std::size_t probes = 1;; ++probes, place = next_place(place, places)) {
        if (folder.index_tags[place] == 0)
            return 0;
        if (folder.index_days[place] == day)
            return probes;
    }
}
