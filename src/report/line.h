// The line buffer that report lines with figures are formatted into.
//
// A report line is built left to right in a 128-byte buffer and then written
// with a newline. The appenders stand in for printf's "%s", "%Nd", "%0Nd"
// and "%4.2f" conversions; they are exact and never write past the buffer
// (the longest line any figures can give is well below its size).
#pragma once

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
    std::size_t size = text.size() < room ? text.size() : room;
    std::memcpy(line.text + line.length, text.data(), size);
    line.length += static_cast<int>(size);
}
// Appends `value` in decimal right-aligned in `width` characters, padded
// with spaces ("%Nd").
void append_number(Line& line, std::int64_t value, int width);
// Appends `value` in decimal with leading zeros up to `width` digits ("%0Nd").
void append_zero_padded(Line& line, std::int64_t value, int width);
// Appends `value` in volts with two decimals ("%4.2f" of value / divisor).
void append_volts(Line& line, std::int16_t value, VoltsUnit unit);

// Appends the date of `entry` as year/month/day ("%4d/%02d/%02d").
void append_date(Line& line, const DayEntry& entry);
// Appends the six battery figures of `entry` in volts, each after `separator`:
// main average, highest, lowest, then the same for the sub battery.
void append_battery_volts(Line& line, const DayEntry& entry, std::string_view separator);

// The line's text.
std::string_view line_text(const Line& line);
// Writes the line and a newline.
void put_line(Output& out, const Line& line);
