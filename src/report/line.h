// The line buffer that every report line with figures is built in.
//
// A Line holds up to kLineBufferSize bytes and is built left to right by
// the appenders below, then written with put_line. Each appender checks its
// own room: a field that does not fit is cut at the end of the Line, never
// written past it (the longest line any figures give, a day row with counts
// of 19 digits, has 109 bytes). Numbers come out exactly as printf's "%Nd"
// and "%0Nd" write them, for any value and width; volts as "%4.2f" by the
// volts rule of report/volts.h.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/output.h"
#include "report/volts.h"

constexpr int kLineBufferSize = 128;

struct Line {
    int length = 0;
    char text[kLineBufferSize];
};

// How a number is padded to its width: spaces before the sign ("%Nd") or
// zeros after it ("%0Nd").
enum class Padding { spaces, zeros };

// Appends as much of `text` as the Line has room for.
void append_cut_text(Line& line, std::string_view text);

// Appends `text`, cut at the end of the Line. Inline, so that the many short
// fixed texts of a line are copied at their known size.
inline void append_text(Line& line, std::string_view text)
{
    if (text.size() <= static_cast<std::size_t>(kLineBufferSize - line.length)) {
        std::memcpy(line.text + line.length, text.data(), text.size());
        line.length += static_cast<int>(text.size());
    } else {
        append_cut_text(line, text);
    }
}

// Appends `value` in decimal, right-aligned in `width` characters with
// `padding`, whatever the value and the width.
void append_any_number(Line& line, std::int64_t value, int width, Padding padding);

// Fields of up to nine digits: their powers of ten fit 32 bits.
constexpr int kShortFieldWidth = 9;

constexpr std::uint32_t power_of_ten(int exponent)
{
    std::uint32_t power = 1;
    for (; exponent > 0; --exponent)
        power *= 10;
    return power;
}

// Appends `value` in decimal, right-aligned in `width` characters with
// `padding`; a number wider than `width` keeps all its digits, and a width
// of 0 or less means none. Inline, so that each call's width and padding
// are known: the numbers of the reports nearly all fill their field or
// less, are not negative and fit the line, and are then written digit by
// digit from the field's end.
inline void append_number(Line& line, std::int64_t value, int width, Padding padding = Padding::spaces)
{
    if (!(width >= 1 && width <= kShortFieldWidth && value >= 0 && value < power_of_ten(width) &&
          width <= kLineBufferSize - line.length)) {
        append_any_number(line, value, width, padding);
        return;
    }
    char* at = line.text + line.length;
    auto rest = static_cast<std::uint32_t>(value);
    at[width - 1] = static_cast<char>('0' + rest % 10);
    for (int i = width - 2; i >= 0; --i) {
        rest /= 10;
        at[i] = rest != 0 || padding == Padding::zeros ? static_cast<char>('0' + rest % 10) : ' ';
    }
    line.length += width;
}

// Appends the text of `volts`. Where the line has room for a whole
// VoltsText, all of it is copied at once, and the line ends after its
// characters; a later field overwrites the rest.
inline void append_volts_text(Line& line, const VoltsText& volts)
{
    if (static_cast<int>(sizeof volts) <= kLineBufferSize - line.length) {
        std::memcpy(line.text + line.length, &volts, sizeof volts);
        line.length += volts.length;
    } else {
        append_text(line, text_of(volts));
    }
}

// Appends `value` in volts with two decimals ("%4.2f" of value / divisor).
inline void append_volts(Line& line, std::int16_t value, VoltsUnit unit) { append_volts_text(line, volts_text(value, unit)); }

// The line's text.
inline std::string_view line_text(const Line& line) { return {line.text, static_cast<std::size_t>(line.length)}; }

// Writes the line and a newline.
inline void put_line(Output& out, const Line& line) { put_line(out, line_text(line)); }
