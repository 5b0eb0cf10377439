// The builder that every report line with figures is built with.
//
// A Line is built left to right in kLineBufferSize bytes of room: at the
// end of the output's buffer (start_line, then end_line), or in a LineRoom
// of the caller's. Each appender checks its own room: a field that does not
// fit is cut at the end of the room, never written past it (the longest
// line any figures give, a day row with counts of 19 digits, has 109
// bytes, 111 with its units in UTF-8). Numbers come out exactly as printf's "%Nd" and "%0Nd" write
// them, for any value and width; volts as "%4.2f" by the volts rule of report/volts.h. The builder
// is two words and lives apart from its bytes, so that the compiler keeps it in registers while a
// line is built; the appenders that are not inline take and return it by value.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/output.h"
#include "report/volts.h"

constexpr int kLineBufferSize = 128;

struct Line {
    char* text;  // kLineBufferSize bytes of room
    int length;
};

// Room for a line of its own.
struct LineRoom {
    char text[kLineBufferSize];
};

// An empty line in `room`.
inline Line line_in(LineRoom& room) { return {room.text, 0}; }

// An empty line in room at the end of the output's buffer.
inline Line start_line(Output& out) { return {room_at_end(out, kLineBufferSize + 1), 0}; }

// Ends the line begun with start_line: a newline, and the line is output.
inline void end_line(Output& out, Line line)
{
    line.text[line.length] = '\n';
    take_room(out, static_cast<std::size_t>(line.length) + 1);
}

// How a number is padded to its width: spaces before the sign ("%Nd") or
// zeros after it ("%0Nd").
enum class Padding { spaces, zeros };

// `line` with as much of `text` appended as it has room for.
Line append_cut_text(Line line, std::string_view text);

// Appends `text`, cut at the end of the Line. Inline, so that the many short
// fixed texts of a line are copied at their known size.
inline void append_text(Line& line, std::string_view text)
{
    if (text.size() <= static_cast<std::size_t>(kLineBufferSize - line.length)) {
        std::memcpy(line.text + line.length, text.data(), text.size());
        line.length += static_cast<int>(text.size());
    } else {
        line = append_cut_text(line, text);
    }
}

// `line` with `value` appended in decimal, right-aligned in `width`
// characters with `padding`, whatever the value and the width.
Line append_any_number(Line line, std::int64_t value, int width, Padding padding);

// Fields of up to nine digits, written two digits at a time in 32 bits.
constexpr int kShortFieldWidth = 9;

// 10 to the `exponent`, 0 to 19.
constexpr std::uint64_t power_of_ten(int exponent)
{
    std::uint64_t power = 1;
    for (; exponent > 0; --exponent)
        power *= 10;
    return power;
}

// "00" to "99": the digits of a field are written two at a time.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the `digits` digits of `value` (less than 10 to the `digits`, at
// most nine) so that they end at `end`, two at a time, with leading zeros.
inline void put_short_digits(char* end, std::uint32_t value, int digits)
{
    for (; digits >= 2; digits -= 2) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[value % 100 * 2], 2);
        value /= 100;
    }
    if (digits == 1)
        end[-1] = static_cast<char>('0' + value);
}

// Appends `value` in decimal, right-aligned in `width` characters with
// `padding`; a number wider than `width` keeps all its digits, and a width
// of 0 or less means none. Inline, so that each call's width and padding
// are known: the numbers of the reports nearly all fill their field or
// less, are not negative and fit the line, and are then written with
// leading zeros two digits at a time from the field's end, the zeros then
// turned into spaces where the padding is spaces; any other goes to
// append_any_number.
inline void append_number(Line& line, std::int64_t value, int width,
                          Padding padding = Padding::spaces)
{
    if (!(width >= 1 && width <= kShortFieldWidth && value >= 0 &&
          static_cast<std::uint64_t>(value) < power_of_ten(width) &&
          width <= kLineBufferSize - line.length)) {
        line = append_any_number(line, value, width, padding);
        return;
    }
    char* field = line.text + line.length;
    put_short_digits(field + width, static_cast<std::uint32_t>(value), width);
    if (padding == Padding::spaces)
        for (int lead = 0; lead < width - 1 && field[lead] == '0'; ++lead)
            field[lead] = ' ';
    line.length += width;
}

// Appends `value` in decimal, in as many characters as it takes.
inline void append_decimal(Line& line, std::int64_t value)
{
    int digits = 1;
    for (std::int64_t power = 10; digits < kShortFieldWidth && value >= power; power *= 10)
        ++digits;
    append_number(line, value, digits);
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

// The line's text.
inline std::string_view line_text(const Line& line)
{
    return {line.text, static_cast<std::size_t>(line.length)};
}
