#include "report/line.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr std::array<char, 200> make_digit_pairs()
{
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}

// "00" to "99", two digits at a time.
constexpr std::array<char, 200> kDigitPairs = make_digit_pairs();

// The decimal digits of `magnitude`, written backwards from `end`; returns their start.
char* digits_before(char* end, std::uint64_t magnitude)
{
    while (magnitude >= 100) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[magnitude % 100 * 2], 2);
        magnitude /= 100;
    }
    if (magnitude >= 10) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[magnitude * 2], 2);
    } else {
        *--end = static_cast<char>('0' + magnitude);
    }
    return end;
}

void append_repeated(Line& line, char c, int count)
{
    for (; count > 0 && line.length < kLineBufferSize; --count)
        line.text[line.length++] = c;
}

// "%Nd" pads with spaces before the sign, "%0Nd" with zeros after it.
void append_decimal(Line& line, std::int64_t value, int width, bool zero_padded)
{
    char field[20];  // the digits of any 64-bit magnitude
    char* end = field + sizeof field;
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char* digits = digits_before(end, magnitude);
    int padding = width - static_cast<int>(end - digits) - (value < 0);
    if (!zero_padded)
        append_repeated(line, ' ', padding);
    if (value < 0)
        append_text(line, "-");
    if (zero_padded)
        append_repeated(line, '0', padding);
    append_text(line, {digits, static_cast<std::size_t>(end - digits)});
}

}  // namespace

void append_number(Line& line, std::int64_t value, int width) { append_decimal(line, value, width, false); }

void append_zero_padded(Line& line, std::int64_t value, int width) { append_decimal(line, value, width, true); }

void append_volts(Line& line, std::int16_t value, VoltsUnit unit)
{
    std::string_view volts = volts_text(value, unit);
    if (line.length + kVoltsTextSize > kLineBufferSize)
        return append_text(line, volts);
    // The cached text sits in a buffer of kVoltsTextSize: one fixed-size copy.
    std::memcpy(line.text + line.length, volts.data(), kVoltsTextSize);
    line.length += static_cast<int>(volts.size());
}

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
