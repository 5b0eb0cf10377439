// Battery log records for tests, built from readable fields.
//
//   LogRecordFields r{.year = 1997, .month = 4, .day = 2, .hour = 9, .minute = 40};
//   std::string log = log_of({r, r2});
//
// The record encoder writes the fields; `raw_*` set a byte as it is, for
// malformed records (a BCD digit above 9, say).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "log/record_encoder.h"

struct LogRecordFields {
    int year = 1997;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::uint16_t main_average = 6500;  // millivolts, as the 16-bit word
    std::uint16_t sub_average = 3000;
    std::uint8_t main_highest = 0;  // reading bytes
    std::uint8_t main_lowest = 0;
    std::uint8_t sub_highest = 0;
    std::uint8_t sub_lowest = 0;
    std::uint8_t serial = 0;  // two 4-bit counts of 20-second units
    std::optional<std::uint8_t> raw_month = {};
    std::optional<std::uint8_t> raw_hour = {};
    std::optional<std::uint8_t> raw_minute = {};
    std::optional<std::uint8_t> raw_second = {};
};

// The 20 bytes of one record.
inline std::string record_bytes(const LogRecordFields& r)
{
    RecordContents contents{
        .date = {static_cast<std::int16_t>(r.year), static_cast<std::uint8_t>(r.month),
                 static_cast<std::uint8_t>(r.day)},
        .hour = static_cast<std::int16_t>(r.hour),
        .minute = static_cast<std::int16_t>(r.minute),
        .second = static_cast<std::int16_t>(r.second),
        .battery = {static_cast<std::int16_t>(r.main_average), kReadingOfByte[r.main_highest],
                    kReadingOfByte[r.main_lowest], static_cast<std::int16_t>(r.sub_average),
                    kReadingOfByte[r.sub_highest], kReadingOfByte[r.sub_lowest]},
        .serial_low = static_cast<std::uint8_t>(r.serial & 0x0F),
        .serial_high = static_cast<std::uint8_t>(r.serial >> 4)};
    std::uint8_t b[kLogRecordSize];
    encode_log_record(contents, b);
    if (r.raw_month)
        b[kMonthOffset] = *r.raw_month;
    if (r.raw_hour)
        b[kHourOffset] = *r.raw_hour;
    if (r.raw_minute)
        b[kMinuteOffset] = *r.raw_minute;
    if (r.raw_second)
        b[kSecondOffset] = *r.raw_second;
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// A log of the records in order.
inline std::string log_of(const std::vector<LogRecordFields>& records)
{
    std::string log;
    for (const LogRecordFields& r : records)
        log += record_bytes(r);
    return log;
}

// Record bytes from hexadecimal text such as "19 97 04 02 ...".
inline std::string bytes_of_hex(const std::string& hex)
{
    std::string bytes;
    std::istringstream in(hex);
    std::string pair;
    while (in >> pair)
        bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
    return bytes;
}
