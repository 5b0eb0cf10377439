// The battery log's 20-byte record and its decoding.
//
// The logger appends one record per interval, with no header and nothing
// between records. Multi-byte numbers are little-endian; BCD bytes hold the
// tens digit in the high four bits and the units digit in the low four,
// and no digit or range is validated: 0x1A reads as 20, 0xFF as 165.
//
//   offset  size  field
//        0     1  year, hundreds (BCD)      4  1  hour (BCD)
//        1     1  year, last two (BCD)      5  1  minute (BCD)
//        2     1  month (BCD)               6  1  second (BCD)
//        3     1  day of the month (BCD)    7  1  unused
//        8     2  main-battery average, mV  10 2  sub-battery average, mV
//       12     4  highest and lowest readings: main high, main low,
//                 sub high, sub low, one byte each
//       16     2  unused
//       18     1  serial-port use: two 4-bit counts of 20-second units
//       19     1  unused
#pragma once

#include <array>
#include <cstdint>

constexpr int kYearHighOffset = 0;
constexpr int kYearLowOffset = kYearHighOffset + 1;
constexpr int kMonthOffset = kYearLowOffset + 1;
constexpr int kDayOffset = kMonthOffset + 1;
constexpr int kHourOffset = kDayOffset + 1;
constexpr int kMinuteOffset = kHourOffset + 1;
constexpr int kSecondOffset = kMinuteOffset + 1;
constexpr int kUnusedAfterTimeOffset = kSecondOffset + 1;
constexpr int kMainAverageOffset = kUnusedAfterTimeOffset + 1;
constexpr int kSubAverageOffset = kMainAverageOffset + 2;
constexpr int kMainHighestOffset = kSubAverageOffset + 2;
constexpr int kMainLowestOffset = kMainHighestOffset + 1;
constexpr int kSubHighestOffset = kMainLowestOffset + 1;
constexpr int kSubLowestOffset = kSubHighestOffset + 1;
constexpr int kUnusedAfterReadingsOffset = kSubLowestOffset + 1;
constexpr int kSerialUseOffset = kUnusedAfterReadingsOffset + 2;
constexpr int kUnusedLastOffset = kSerialUseOffset + 1;
constexpr int kLogRecordSize = kUnusedLastOffset + 1;
static_assert(kLogRecordSize == 20);

// Seconds of serial-port use that one unit stands for.
constexpr int kSerialUnitSeconds = 20;

// Chart positions kept per day: the widest chart (72 columns) and its end.
constexpr int kChartTextSize = 80;

// One decoded record, and at the same time the accumulator of one calendar
// day in the day list: the date, the time of its first record, running means
// of the two averages (mV), highest and lowest readings (hundredths of a
// volt), serial-use units (20 s each), record count and chart text. The
// figures are 16-bit as the log gives them; counts are wide so that no log
// is too long for them.
struct DayEntry {
    std::int16_t year;
    std::int16_t month;
    std::int16_t day;
    std::int16_t hour;
    std::int16_t minute;
    std::int16_t second;
    std::int16_t main_average;
    std::int16_t main_highest;
    std::int16_t main_lowest;
    std::int16_t sub_average;
    std::int16_t sub_highest;
    std::int16_t sub_lowest;
    std::int64_t serial_units;
    std::int64_t record_count;
    // "." idle, "*" running, "O" running with serial use; a NUL ends it after
    // the chart's width. Kept only for the days of the day list.
    char chart_text[kChartTextSize];
};

// The values of the reading bytes in hundredths of a volt: the integer part
// of (b * 0.027460317460317456 + 1.57) * 100.0 evaluated exactly on those
// double constants. 0 gives 157, 63 gives 329, 255 gives 857.
extern const std::array<std::int16_t, 256> kReadingOfByte;

inline int reading_of_byte(std::uint8_t b) { return kReadingOfByte[b]; }

// The BCD values of the bytes, (byte >> 4) * 10 + (byte & 0x0F): digits
// above 9 count with their value, so 0xFF is 165. Looked up, as a record's
// seven BCD bytes are decoded for every line of the record listing.
extern const std::array<std::uint8_t, 256> kBcdValueOfByte;

inline std::int16_t bcd_value(std::uint8_t byte) { return kBcdValueOfByte[byte]; }

// The serial-use units of the serial-use byte, the sum of its two 4-bit
// counts; looked up, as every record of the log needs them.
extern const std::array<std::uint8_t, 256> kSerialUnitsOfByte;

inline int serial_units_of_byte(std::uint8_t byte) { return kSerialUnitsOfByte[byte]; }

// The signed 16-bit average of the two little-endian bytes at `bytes`.
inline std::int16_t average_of_bytes(const std::uint8_t* bytes)
{
    return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
}

// Decodes the 20 bytes at `record` into `entry`'s date, time, figures and
// serial-use units, with record count 1. Any byte values are accepted. The
// chart text is not touched: only a new day of the day list needs one.
// Inline, so that a caller that folds records keeps what it needs of them in
// registers.
inline void decode_log_record(const std::uint8_t* record, DayEntry& entry)
{
    entry.year = static_cast<std::int16_t>(bcd_value(record[kYearHighOffset]) * 100 +
                                           bcd_value(record[kYearLowOffset]));
    entry.month = bcd_value(record[kMonthOffset]);
    entry.day = bcd_value(record[kDayOffset]);
    entry.hour = bcd_value(record[kHourOffset]);
    entry.minute = bcd_value(record[kMinuteOffset]);
    entry.second = bcd_value(record[kSecondOffset]);
    entry.main_average = average_of_bytes(record + kMainAverageOffset);
    entry.sub_average = average_of_bytes(record + kSubAverageOffset);
    entry.main_highest = kReadingOfByte[record[kMainHighestOffset]];
    entry.main_lowest = kReadingOfByte[record[kMainLowestOffset]];
    entry.sub_highest = kReadingOfByte[record[kSubHighestOffset]];
    entry.sub_lowest = kReadingOfByte[record[kSubLowestOffset]];
    entry.serial_units = serial_units_of_byte(record[kSerialUseOffset]);
    entry.record_count = 1;
}
