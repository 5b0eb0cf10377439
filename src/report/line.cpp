#include "report/line.h"

#include <cstring>
#include <utility>

static void append_bytes(Line& line, const char* bytes, std::size_t size)
{
    std::size_t room = kLineBufferSize - static_cast<std::size_t>(line.length);
    if (size > room)
        size = room;
    std::memcpy(line.text + line.length, bytes, size);
    line.length += static_cast<int>(size);
}

static void append_repeated(Line& line, char c, int count)
{
    for (; count > 0 && line.length < kLineBufferSize; --count)
        line.text[line.length++] = c;
}

// The decimal digits of |value|, written backwards from `end`; returns their start.
static char* digits_before(char* end, std::int64_t value)
{
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return end;
}

// "%Nd" pads with spaces before the sign, "%0Nd" with zeros after it.
static void append_decimal(Line& line, std::int64_t value, int width, bool zero_padded)
{
    char buffer[20];
    char* end = buffer + sizeof buffer;
    char* digits = digits_before(end, value);
    int length = static_cast<int>(end - digits) + (value < 0 ? 1 : 0);
    if (!zero_padded)
        append_repeated(line, ' ', width - length);
    if (value < 0)
        append_bytes(line, "-", 1);
    if (zero_padded)
        append_repeated(line, '0', width - length);
    append_bytes(line, digits, static_cast<std::size_t>(end - digits));
}

void append_text(Line& line, std::string_view text) { append_bytes(line, text.data(), text.size()); }

void append_number(Line& line, std::int64_t value, int width) { append_decimal(line, value, width, false); }

void append_zero_padded(Line& line, std::int64_t value, int width) { append_decimal(line, value, width, true); }

void append_volts(Line& line, std::int16_t value, VoltsUnit unit) { append_text(line, volts_text(value, unit)); }

void append_date(Line& line, const DayEntry& entry)
{
    append_number(line, entry.year, 4);
    append_text(line, "/");
    append_zero_padded(line, entry.month, 2);
    append_text(line, "/");
    append_zero_padded(line, entry.day, 2);
}

void append_battery_volts(Line& line, const DayEntry& entry, std::string_view separator)
{
    const std::pair<std::int16_t, VoltsUnit> figures[] = {
        {entry.main_average, VoltsUnit::millivolts}, {entry.main_highest, VoltsUnit::hundredths},
        {entry.main_lowest, VoltsUnit::hundredths},  {entry.sub_average, VoltsUnit::millivolts},
        {entry.sub_highest, VoltsUnit::hundredths},  {entry.sub_lowest, VoltsUnit::hundredths},
    };
    for (auto [value, unit] : figures) {
        append_text(line, separator);
        append_volts(line, value, unit);
    }
}

std::string_view line_text(const Line& line) { return {line.text, static_cast<std::size_t>(line.length)}; }

void put_line(Output& out, const Line& line) { put_line(out, line_text(line)); }
