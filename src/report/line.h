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
// Appends `value` in decimal right-aligned in `width` characters, padded
// with zeros after the sign ("%0Nd") or with spaces before it ("%Nd"). Any
// value and width; a field that does not fit is cut at the end of the line.
void append_decimal(Line& line, std::int64_t value, int width, bool zero_padded);

// Numbers from 0 to 9999 in fields of at most four characters are nearly
// every number of the reports: they are copied from tables of their texts,
// right-aligned in four characters, inline so that each call's width is
// known. A field of size max(width, digits) is the last `size` characters of
// the number's text; four bytes are copied from there, and those past the
// field are overwritten by what follows.
constexpr int kShortNumberLimit = 10000;
extern const std::array<char, 4 * kShortNumberLimit + 4> kZeroPaddedTexts;   // "0000" to "9999"
extern const std::array<char, 4 * kShortNumberLimit + 4> kSpacePaddedTexts;  // "   0" to "9999"

inline bool is_short_number(const Line& line, std::int64_t value, int width)
{
    return value >= 0 && value < kShortNumberLimit && width <= 4 && line.length <= kLineBufferSize - 4;
}

inline void append_short_number(Line& line, const std::array<char, 4 * kShortNumberLimit + 4>& texts,
                                std::int64_t value, int width)
{
    int digits = 1 + (value >= 10) + (value >= 100) + (value >= 1000);
    int size = digits > width ? digits : width;
    std::memcpy(line.text + line.length, &texts[static_cast<std::size_t>(value * 4 + 4 - size)], 4);
    line.length += size;
}

// Appends `value` in decimal right-aligned in `width` characters, padded
// with spaces ("%Nd").
inline void append_number(Line& line, std::int64_t value, int width)
{
    if (is_short_number(line, value, width))
        append_short_number(line, kSpacePaddedTexts, value, width);
    else
        append_decimal(line, value, width, false);
}

// Appends `value` in decimal with leading zeros up to `width` digits ("%0Nd").
inline void append_zero_padded(Line& line, std::int64_t value, int width)
{
    if (is_short_number(line, value, width))
        append_short_number(line, kZeroPaddedTexts, value, width);
    else
        append_decimal(line, value, width, true);
}

// Appends `value` in volts with two decimals ("%4.2f" of value / divisor).
inline void append_volts(Line& line, std::int16_t value, VoltsUnit unit)
{
    std::string_view volts = volts_text(value, unit);
    if (line.length > kLineBufferSize - kVoltsTextSize)
        return append_text(line, volts);
    // The cached text sits in a buffer of kVoltsTextSize: one fixed-size copy.
    std::memcpy(line.text + line.length, volts.data(), kVoltsTextSize);
    line.length += static_cast<int>(volts.size());
}

// Appends the date of `entry` as year/month/day ("%4d/%02d/%02d").
void append_date(Line& line, const DayEntry& entry);
// Appends the six battery figures of `entry` in volts, each after `separator`:
// main average, highest, lowest, then the same for the sub battery.
void append_battery_volts(Line& line, const DayEntry& entry, char separator);

// The line's text.
std::string_view line_text(const Line& line);
// Writes the line and a newline.
void put_line(Output& out, const Line& line);
