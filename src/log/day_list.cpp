#include "log/day_list.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::size_t kSmallestIndex = 64;

// The date as one number. Decoded date fields are BCD values: the month and
// the day at most 165, which fits 8 bits, and the year at most 16665, which
// fits 16.
std::uint32_t date_key(const DayEntry& e)
{
    return std::uint32_t(std::uint16_t(e.year)) << 16 | std::uint32_t(std::uint8_t(e.month)) << 8 |
           std::uint8_t(e.day);
}

// A date's place in the index: its day counted in months of 31 days and
// years of 372, so that the days of a log, which mostly come in calendar
// order, take neighbouring places and a new day finds its place in the part
// of the index that its predecessor just used.
std::size_t home_slot(std::uint32_t key, std::size_t index_size)
{
    std::size_t year = key >> 16, month = key >> 8 & 0xFF, day = key & 0xFF;
    return (year * 372 + month * 31 + day) & (index_size - 1);
}

// The place of the date `key` in `index`: the place that holds its day, or
// else the empty place where it would go.
std::size_t slot_of_date(const std::vector<IndexedDay>& index, std::uint32_t key)
{
    std::size_t slot = home_slot(key, index.size());
    while (index[slot].day_plus_one != 0 && index[slot].date != key)
        slot = (slot + 1) & (index.size() - 1);
    return slot;
}

// Makes room for one more day in the index, which is kept at most half
// full. Throws std::bad_alloc with the index unchanged.
void make_room_for_day(DayList& list)
{
    if ((list.days.size() + 1) * 2 <= list.index.size())
        return;
    std::vector<IndexedDay> larger(list.index.empty() ? kSmallestIndex : list.index.size() * 2,
                                   IndexedDay{0, 0});
    for (const IndexedDay& indexed : list.index)
        if (indexed.day_plus_one != 0)
            larger[slot_of_date(larger, indexed.date)] = indexed;
    list.index.swap(larger);
}

void fold_record(DayEntry& day, const DayEntry& record, const WindowSettings& window)
{
    int slot = slot_of_time(record.hour, record.minute, window);
    if (slot >= 0)
        day.chart_text[slot] = record.serial_units > 0 ? 'O' : '*';
    std::int64_t count = day.record_count;
    day.main_average = running_mean(day.main_average, count, record.main_average);
    day.sub_average = running_mean(day.sub_average, count, record.sub_average);
    day.main_highest = std::max(day.main_highest, record.main_highest);
    day.main_lowest = std::min(day.main_lowest, record.main_lowest);
    day.sub_highest = std::max(day.sub_highest, record.sub_highest);
    day.sub_lowest = std::min(day.sub_lowest, record.sub_lowest);
    day.record_count = count + 1;
    day.serial_units += record.serial_units;
}

// A record's column is the sum of the parts of its hour byte and its minute
// byte; a part that lies outside the chart is so far below zero that the sum
// stays negative.
constexpr std::int16_t kNoColumn = -1000;

// The parts of every hour and minute byte in `window`, which make the column
// that slot_of_time gives for their BCD values: hours from the start hour to
// the end hour and minutes up to 59 have one, others none.
struct ColumnsOfTimeBytes {
    std::int16_t of_hour[256];    // (hour - start hour) * slotsPerHour
    std::int16_t of_minute[256];  // minute * slotsPerHour / 60
};

ColumnsOfTimeBytes columns_of_time_bytes(const WindowSettings& window)
{
    ColumnsOfTimeBytes columns;
    for (int byte = 0; byte < 256; ++byte) {
        int value = bcd_value(static_cast<std::uint8_t>(byte));
        bool hour_inside = value >= window.start_hour && value <= window.end_hour;
        columns.of_hour[byte] = static_cast<std::int16_t>(
            hour_inside ? (value - window.start_hour) * window.slotsPerHour : kNoColumn);
        columns.of_minute[byte] = static_cast<std::int16_t>(value <= 59 ? value * window.slotsPerHour / 60 : kNoColumn);
    }
    return columns;
}

std::uint32_t date_bytes(const std::uint8_t* record)
{
    std::uint32_t bytes;
    std::memcpy(&bytes, record + kYearHighOffset, sizeof bytes);
    return bytes;
}

// Folds the records from `from` on that carry `same_date_bytes` into `day`
// and returns the first that does not (or `end`). Equal date bytes are an
// equal date. The fold is merge_day_entry's with the day's figures held in
// locals, and the highest and lowest readings kept as reading bytes: a larger
// byte never gives a lower reading, so the highest byte gives the highest
// reading.
const std::uint8_t* fold_records_of_date(DayEntry& day, std::uint32_t same_date_bytes, const std::uint8_t* from,
                                         const std::uint8_t* end, const ColumnsOfTimeBytes& columns)
{
    std::int16_t main_average = day.main_average, sub_average = day.sub_average;
    std::uint8_t main_highest = 0, main_lowest = 255, sub_highest = 0, sub_lowest = 255;
    std::int64_t record_count = day.record_count, serial_units = day.serial_units;
    const std::uint8_t* r = from;
    for (; r != end && date_bytes(r) == same_date_bytes; r += kLogRecordSize) {
        int units = serial_units_of_byte(r[kSerialUseOffset]);
        int column = columns.of_hour[r[kHourOffset]] + columns.of_minute[r[kMinuteOffset]];
        if (column >= 0)
            day.chart_text[column] = r[kSerialUseOffset] != 0 ? 'O' : '*';  // units > 0
        main_average = running_mean(main_average, record_count, average_of_bytes(r + kMainAverageOffset));
        sub_average = running_mean(sub_average, record_count, average_of_bytes(r + kSubAverageOffset));
        main_highest = std::max(main_highest, r[kMainHighestOffset]);
        main_lowest = std::min(main_lowest, r[kMainLowestOffset]);
        sub_highest = std::max(sub_highest, r[kSubHighestOffset]);
        sub_lowest = std::min(sub_lowest, r[kSubLowestOffset]);
        ++record_count;
        serial_units += units;
    }
    if (r == from)
        return r;
    day.main_average = main_average;
    day.sub_average = sub_average;
    day.main_highest = std::max(day.main_highest, kReadingOfByte[main_highest]);
    day.main_lowest = std::min(day.main_lowest, kReadingOfByte[main_lowest]);
    day.sub_highest = std::max(day.sub_highest, kReadingOfByte[sub_highest]);
    day.sub_lowest = std::min(day.sub_lowest, kReadingOfByte[sub_lowest]);
    day.record_count = record_count;
    day.serial_units = serial_units;
    return r;
}

}  // namespace

// With mean and value not negative the total is mean * (count + 1) + (value -
// mean), so a value within count + 1 of the mean leaves the mean, or one below
// it when the value is lower; that is most records of a long day, and it
// spares their division. Both signs are tested at once, and -count_after <=
// difference < count_after as one unsigned comparison (a count is never
// negative).
std::int16_t running_mean(std::int16_t mean, std::int64_t count, std::int16_t value)
{
    std::int64_t count_after = count + 1;
    std::int64_t difference = value - mean;
    bool near_mean = static_cast<std::uint64_t>(difference + count_after) < static_cast<std::uint64_t>(2 * count_after);
    if ((mean | value) >= 0 && near_mean)
        return static_cast<std::int16_t>(mean - (difference < 0));
    return static_cast<std::int16_t>((mean * count + value) / count_after);
}

int slot_of_time(int hour, int minute, const WindowSettings& window)
{
    if (hour < window.start_hour || hour > window.end_hour || minute > 59)
        return -1;
    return (hour - window.start_hour) * window.slotsPerHour + minute * window.slotsPerHour / 60;
}

bool merge_day_entry(DayList& list, const DayEntry& record, const WindowSettings& window)
{
    std::uint32_t key = date_key(record);
    if (!list.days.empty() && key == list.last_key) {
        fold_record(list.days[list.last_day], record, window);
        return true;
    }
    if (!list.index.empty()) {
        const IndexedDay& found = list.index[slot_of_date(list.index, key)];
        if (found.day_plus_one != 0) {
            list.last_day = found.day_plus_one - 1;
            list.last_key = key;
            fold_record(list.days[list.last_day], record, window);
            return true;
        }
    }
    try {
        make_room_for_day(list);
        list.days.push_back(record);
    } catch (const std::bad_alloc&) {
        return false;
    }
    DayEntry& day = list.days.back();
    std::memset(day.chart_text, '.', sizeof day.chart_text);
    day.chart_text[window.chartWidth] = '\0';
    list.last_day = list.days.size() - 1;
    list.last_key = key;
    list.index[slot_of_date(list.index, key)] = {key, static_cast<std::uint32_t>(list.days.size())};
    return true;
}

std::size_t merge_log_records(DayList& list, const std::uint8_t* records, std::size_t count,
                              const WindowSettings& window)
{
    const ColumnsOfTimeBytes columns = columns_of_time_bytes(window);
    const std::uint8_t* next = records;
    const std::uint8_t* end = records + count * kLogRecordSize;
    DayEntry record;
    while (next != end) {
        decode_log_record(next, record);
        if (!merge_day_entry(list, record, window))
            break;
        next = fold_records_of_date(list.days[list.last_day], date_bytes(next), next + kLogRecordSize, end, columns);
    }
    return static_cast<std::size_t>(next - records) / kLogRecordSize;
}
