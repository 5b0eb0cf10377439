// The line buffer that report lines with figures are formatted into.
//
// A report line is built left to right, in a 128-byte Line by the
// appenders or in place in the output by the writers, and then written with
// a newline. Both stand in for printf's "%s", "%Nd", "%0Nd" and "%4.2f"
// conversions and are exact; the appenders never write past the Line (the
// longest line any figures can give is well below its size), the writers
// need the room that each one names.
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

// Writers: each writes one field at `at` and returns the field's end. Some
// copy a few bytes more than the field, which what follows overwrites; the
// room each needs counts them.

// Writes `text`; needs its size.
inline char* write_text(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// Numbers from 0 to 9999 in fields of at most four characters are nearly
// every number of the reports: they are copied from tables of their texts,
// right-aligned in four characters, inline so that each call's width is
// known. A field of size max(width, digits) is the last `size` characters of
// the number's text; four bytes are copied from there. Needs 4 bytes.
constexpr int kShortNumberLimit = 10000;
using ShortNumberTexts = std::array<char, 4 * kShortNumberLimit + 4>;
extern const ShortNumberTexts kZeroPaddedTexts;   // "0000" to "9999"
extern const ShortNumberTexts kSpacePaddedTexts;  // "   0" to "9999"

inline bool is_short_number(std::int64_t value, int width)
{
    return value >= 0 && value < kShortNumberLimit && width <= 4;
}

inline char* write_short_number(char* at, const ShortNumberTexts& texts, std::int64_t value, int width)
{
    // The field is `width` long unless the number has more digits: a test
    // per digit past the width, which leaves the common field's end known
    // ahead of its digits.
    constexpr std::int64_t kPowersOfTen[] = {1, 10, 100, 1000};
    int size = width > 1 ? width : 1;
    while (size < 4 && value >= kPowersOfTen[size])
        ++size;
    std::memcpy(at, &texts[static_cast<std::size_t>(value * 4 + 4 - size)], 4);
    return at + size;
}

// Writes `value` in decimal right-aligned in `width` characters, padded with
// zeros after the sign ("%0Nd") or with spaces before it ("%Nd"): any value
// and width. Needs max(width, 20) bytes.
char* write_decimal(char* at, std::int64_t value, int width, bool zero_padded);

// "%Nd"; needs max(width, 20) bytes.
inline char* write_number(char* at, std::int64_t value, int width)
{
    if (is_short_number(value, width))
        return write_short_number(at, kSpacePaddedTexts, value, width);
    return write_decimal(at, value, width, false);
}

// "00" to "99", two digits at a time.
extern const std::array<char, 200> kDigitPairs;

// "%0Nd"; needs max(width, 20) bytes.
inline char* write_zero_padded(char* at, std::int64_t value, int width)
{
    // Two digits, the month, day and time fields nearly always: a pair.
    if (width == 2 && value >= 0 && value < 100) {
        std::memcpy(at, &kDigitPairs[static_cast<std::size_t>(value * 2)], 2);
        return at + 2;
    }
    if (is_short_number(value, width))
        return write_short_number(at, kZeroPaddedTexts, value, width);
    return write_decimal(at, value, width, true);
}

// "%4.2f" of value / divisor; needs kVoltsTextSize bytes, the size of the
// cached text, which is copied whole.
inline char* write_volts(char* at, std::int16_t value, VoltsUnit unit)
{
    std::string_view volts = volts_text(value, unit);
    std::memcpy(at, volts.data(), kVoltsTextSize);
    return at + volts.size();
}

// Room for the longest date (13 characters) and the six volts (48).
constexpr int kDateRoom = 32;
constexpr int kBatteryVoltsRoom = 64;

// `date` as year/month/day ("%4d/%02d/%02d"); needs kDateRoom.
// Inline, like the writers it is made of, for the hot lines.
inline char* write_date(char* at, const Date& date)
{
    at = write_number(at, date.year, 4);
    *at++ = '/';
    at = write_zero_padded(at, date.month, 2);
    *at++ = '/';
    return write_zero_padded(at, date.day, 2);
}

// The six battery figures in volts, each after `separator`: main average,
// highest, lowest, then the same for the sub battery; needs
// kBatteryVoltsRoom.
inline char* write_battery_volts(char* at, const BatteryFigures& entry, char separator)
{
    *at++ = separator;
    at = write_volts(at, entry.main_average, VoltsUnit::millivolts);
    *at++ = separator;
    at = write_volts(at, entry.main_highest, VoltsUnit::hundredths);
    *at++ = separator;
    at = write_volts(at, entry.main_lowest, VoltsUnit::hundredths);
    *at++ = separator;
    at = write_volts(at, entry.sub_average, VoltsUnit::millivolts);
    *at++ = separator;
    at = write_volts(at, entry.sub_highest, VoltsUnit::hundredths);
    *at++ = separator;
    return write_volts(at, entry.sub_lowest, VoltsUnit::hundredths);
}

// Appenders: each appends one field to a Line, cut at the Line's end when it
// does not fit.

// Appends `text`. Inline, so that the many short fixed texts of a line are
// copied at their known size.
inline void append_text(Line& line, std::string_view text)
{
    std::size_t room = kLineBufferSize - static_cast<std::size_t>(line.length);
    std::size_t size = text.size() < room ? text.size() : room;
    std::memcpy(line.text + line.length, text.data(), size);
    line.length += static_cast<int>(size);
}

// Appends `value` in decimal right-aligned in `width` characters, padded
// with zeros after the sign ("%0Nd") or with spaces before it ("%Nd").
void append_decimal(Line& line, std::int64_t value, int width, bool zero_padded);

// Appends `value` in decimal right-aligned in `width` characters, padded
// with spaces ("%Nd").
inline void append_number(Line& line, std::int64_t value, int width)
{
    if (is_short_number(value, width) && line.length <= kLineBufferSize - 4)
        line.length = static_cast<int>(write_short_number(line.text + line.length, kSpacePaddedTexts, value, width) - line.text);
    else
        append_decimal(line, value, width, false);
}

// Appends `value` in decimal with leading zeros up to `width` digits ("%0Nd").
inline void append_zero_padded(Line& line, std::int64_t value, int width)
{
    if (is_short_number(value, width) && line.length <= kLineBufferSize - 4)
        line.length = static_cast<int>(write_short_number(line.text + line.length, kZeroPaddedTexts, value, width) - line.text);
    else
        append_decimal(line, value, width, true);
}

// Appends `value` in volts with two decimals ("%4.2f" of value / divisor).
inline void append_volts(Line& line, std::int16_t value, VoltsUnit unit)
{
    if (line.length <= kLineBufferSize - kVoltsTextSize)
        line.length = static_cast<int>(write_volts(line.text + line.length, value, unit) - line.text);
    else
        append_text(line, volts_text(value, unit));
}

// The line's text.
std::string_view line_text(const Line& line);
// Writes the line and a newline.
void put_line(Output& out, const Line& line);
