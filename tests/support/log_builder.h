// Battery log records for tests, built from readable fields.
//
//   LogRecordFields r{.year = 1997, .month = 4, .day = 2, .hour = 9, .minute = 40};
//   std::string log = log_of({r, r2});
//
// Date and time fields are written as BCD; `raw_*` set a byte as it is, for
// malformed records (a BCD digit above 9, say).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
};

inline std::uint8_t bcd(int value)
{
    return static_cast<std::uint8_t>((value / 10) << 4 | value % 10);
}

// The 20 bytes of one record.
inline std::string record_bytes(const LogRecordFields& r)
{
    std::uint8_t b[20] = {};
    b[0] = bcd(r.year / 100);
    b[1] = bcd(r.year % 100);
    b[2] = r.raw_month ? *r.raw_month : bcd(r.month);
    b[3] = bcd(r.day);
    b[4] = r.raw_hour ? *r.raw_hour : bcd(r.hour);
    b[5] = r.raw_minute ? *r.raw_minute : bcd(r.minute);
    b[6] = bcd(r.second);
    b[8] = static_cast<std::uint8_t>(r.main_average & 0xFF);
    b[9] = static_cast<std::uint8_t>(r.main_average >> 8);
    b[10] = static_cast<std::uint8_t>(r.sub_average & 0xFF);
    b[11] = static_cast<std::uint8_t>(r.sub_average >> 8);
    b[12] = r.main_highest;
    b[13] = r.main_lowest;
    b[14] = r.sub_highest;
    b[15] = r.sub_lowest;
    b[18] = r.serial;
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
