// The battery log's 20-byte record and its decoding.
//
// The logger appends one record per interval, with no header and nothing
// between records. Multi-byte numbers are little-endian; BCD bytes hold the
// tens digit in the high four bits and the units digit in the low four,
// and no digit or range is validated: 0x1A reads as 20, 0xFF as 165.
// Decoding is a pure function of the 20 bytes and accepts any values.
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
#include <cstring>

constexpr int kYearHighOffset = 0;
constexpr int kYearLowOffset = 1;
constexpr int kMonthOffset = 2;
constexpr int kDayOffset = 3;
constexpr int kHourOffset = 4;
constexpr int kMinuteOffset = 5;
constexpr int kSecondOffset = 6;
constexpr int kUnusedAfterTimeOffset = 7;
constexpr int kMainAverageOffset = 8;  // 2 bytes
constexpr int kSubAverageOffset = 10;  // 2 bytes
constexpr int kMainHighestOffset = 12;
constexpr int kMainLowestOffset = 13;
constexpr int kSubHighestOffset = 14;
constexpr int kSubLowestOffset = 15;
constexpr int kUnusedAfterReadingsOffset = 16;  // 2 bytes
constexpr int kSerialUseOffset = 18;
constexpr int kUnusedLastOffset = 19;
constexpr int kLogRecordSize = 20;
static_assert(kSubAverageOffset == kMainAverageOffset + 2 &&
              kUnusedAfterReadingsOffset == kSubLowestOffset + 1 &&
              kSerialUseOffset == kUnusedAfterReadingsOffset + 2 &&
              kLogRecordSize == kUnusedLastOffset + 1);

// Seconds of serial-port use that one unit stands for.
constexpr int kSerialUnitSeconds = 20;

// A calendar date as the log gives it. BCD values reach 165, so the month
// and the day fit a byte and the year (hundreds * 100 + last two) 16 bits.
struct Date {
    std::int16_t year;
    std::uint8_t month;
    std::uint8_t day;
};

// The date as one number, year then month then day, so that two dates
// compare in one step.
inline std::uint32_t date_key(const Date& date)
{
    return std::uint32_t{std::uint16_t(date.year)} << 16 | std::uint32_t{date.month} << 8 |
           date.day;
}

inline bool operator==(const Date& a, const Date& b) { return date_key(a) == date_key(b); }

// The six battery figures of a record or of a day: averages in millivolts,
// highest and lowest readings in hundredths of a volt.
struct BatteryFigures {
    std::int16_t main_average;
    std::int16_t main_highest;
    std::int16_t main_lowest;
    std::int16_t sub_average;
    std::int16_t sub_highest;
    std::int16_t sub_lowest;
};

// One record of the log, decoded.
struct DecodedRecord {
    Date date;
    std::int16_t hour;
    std::int16_t minute;
    std::int16_t second;
    BatteryFigures battery;
    int serial_units;  // 20 seconds each, 0 to 30
};

// The values of the reading bytes in hundredths of a volt: the integer part
// of (b * 0.027460317460317456 + 1.57) * 100.0 evaluated exactly on those
// double constants. 0 gives 157, 63 gives 329, 255 gives 857.
extern const std::array<std::int16_t, 256> kReadingOfByte;

// The value of a BCD byte, (byte >> 4) * 10 + (byte & 0x0F): digits above 9
// count with their value, so 0xFF is 165.
inline int bcd_value(std::uint8_t byte) { return (byte >> 4) * 10 + (byte & 0x0F); }

// The four date bytes of the record at `record` as one number: equal bytes
// are an equal date (unequal ones may still decode to one: months 0x1A and
// 0x20 are both 20).
inline std::uint32_t date_bytes(const std::uint8_t* record)
{
    std::uint32_t bytes;
    std::memcpy(&bytes, record + kYearHighOffset, sizeof bytes);
    return bytes;
}

// The signed 16-bit number of the two little-endian bytes at `bytes`.
inline std::int16_t little_endian_16(const std::uint8_t* bytes)
{
    return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
}

// Decodes the 20 bytes at `record`. Any byte values are accepted. Inline, so
// that a caller keeps only the fields it uses, in registers.
inline DecodedRecord decode_log_record(const std::uint8_t* record)
{
    auto bcd_field = [record](int offset) {
        return static_cast<std::int16_t>(bcd_value(record[offset]));
    };
    auto reading_field = [record](int offset) { return kReadingOfByte[record[offset]]; };
    DecodedRecord r;
    r.date.year = static_cast<std::int16_t>(bcd_value(record[kYearHighOffset]) * 100 +
                                            bcd_value(record[kYearLowOffset]));
    r.date.month = static_cast<std::uint8_t>(bcd_value(record[kMonthOffset]));
    r.date.day = static_cast<std::uint8_t>(bcd_value(record[kDayOffset]));
    r.hour = bcd_field(kHourOffset);
    r.minute = bcd_field(kMinuteOffset);
    r.second = bcd_field(kSecondOffset);
    r.battery.main_average = little_endian_16(record + kMainAverageOffset);
    r.battery.main_highest = reading_field(kMainHighestOffset);
    r.battery.main_lowest = reading_field(kMainLowestOffset);
    r.battery.sub_average = little_endian_16(record + kSubAverageOffset);
    r.battery.sub_highest = reading_field(kSubHighestOffset);
    r.battery.sub_lowest = reading_field(kSubLowestOffset);
    std::uint8_t serial = record[kSerialUseOffset];
    r.serial_units = (serial & 0x0F) + (serial >> 4);
    return r;
}
