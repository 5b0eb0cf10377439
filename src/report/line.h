// The line buffer that report lines with figures are formatted into.
//
// A report line is built left to right in a 128-byte buffer and then written
// with a newline. The appenders stand in for printf's "%s", "%Nd", "%0Nd"
// and "%4.2f" conversions; they are exact and never write past the buffer
// (the longest line any figures can give is well below its size).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "log/record.h"
#include "platform/output.h"
#include "report/volts.h"

constexpr int kLineBufferSize = 128;

struct Line {
    int length = 0;
    char text[kLineBufferSize];
};

// Appends `text`. Inline, so that the many short fixed texts of a line are
// copied without a call.
inline void append_text(Line& line, std::string_view text)
{
    std::size_t room = kLineBufferSize - static_cast<std::size_t>(line.length);
    if (text.size() <= room) {  // a copy of the text's own size, which the compiler knows
        std::memcpy(line.text + line.length, text.data(), text.size());
        line.length += static_cast<int>(text.size());
        return;
    }
    std::memcpy(line.text + line.length, text.data(), room);
    line.length = kLineBufferSize;
}
// "00" to "99", two digits at a time.
extern const std::array<char, 200> kDigitPairs;

// Writes the `digits` last decimal digits of `magnitude`, leading zeros
// included, so that they end at `end`.
inline void put_digits(char* end, std::uint64_t magnitude, int digits)
{
    for (; digits >= 2; digits -= 2) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[magnitude % 100 * 2], 2);
        magnitude /= 100;
    }
    if (digits == 1)
        end[-1] = static_cast<char>('0' + magnitude % 10);
}

// Appends `value` in decimal right-aligned in `width` characters, padded
// with zeros after the sign ("%0Nd") or with spaces before it ("%Nd"). Any
// value and width; a field that does not fit is cut at the end of the line.
void append_decimal(Line& line, std::int64_t value, int width, bool zero_padded);

// Numbers from 0 to 9999 in fields of at most four characters are nearly
// every number of the reports; they are written in place, inline so that
// each call's width is known. The field is max(width, digits) long.
inline bool is_short_number(const Line& line, std::int64_t value, int width)
{
    return value >= 0 && value < 10000 && width <= 4 && line.length <= kLineBufferSize - 4;
}

inline int short_number_digits(std::int64_t value)
{
    return 1 + (value >= 10) + (value >= 100) + (value >= 1000);
}

// Appends `value` in decimal right-aligned in `width` characters, padded
// with spaces ("%Nd").
inline void append_number(Line& line, std::int64_t value, int width)
{
    if (!is_short_number(line, value, width))
        return append_decimal(line, value, width, false);
    int digits = short_number_digits(value);
    int size = digits > width ? digits : width;
    char* field = line.text + line.length;
    std::memcpy(field, "    ", 4);  // the digits then overwrite its end
    put_digits(field + size, static_cast<std::uint64_t>(value), digits);
    line.length += size;
}

// Appends `value` in decimal with leading zeros up to `width` digits ("%0Nd").
inline void append_zero_padded(Line& line, std::int64_t value, int width)
{
    if (!is_short_number(line, value, width))
        return append_decimal(line, value, width, true);
    int digits = short_number_digits(value);
    int size = digits > width ? digits : width;
    put_digits(line.text + line.length + size, static_cast<std::uint64_t>(value), size);
    line.length += size;
}

// Appends `value` in volts with two decimals ("%4.2f" of value / divisor).
void append_volts(Line& line, std::int16_t value, VoltsUnit unit);

// Appends the date of `entry` as year/month/day ("%4d/%02d/%02d").
void append_date(Line& line, const DayEntry& entry);
// Appends the six battery figures of `entry` in volts, each after `separator`:
// main average, highest, lowest, then the same for the sub battery.
void append_battery_volts(Line& line, const DayEntry& entry, char separator);

// The line's text.
std::string_view line_text(const Line& line);
// Writes the line and a newline.
void put_line(Output& out, const Line& line);
