#include "report/line.h"

#include <algorithm>

namespace {

// How many decimal digits `magnitude` has.
int digit_count(std::uint64_t magnitude)
{
    int digits = 1;
    for (; magnitude >= 10; magnitude /= 10)
        ++digits;
    return digits;
}

// Writes the `digits` digits of `magnitude` so that they end at `end`.
void put_digits(char* end, std::uint64_t magnitude, int digits)
{
    for (; digits > 0; --digits) {
        *--end = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
}

Line append_repeated(Line line, char c, int count)
{
    for (; count > 0 && line.length < kLineBufferSize; --count)
        line.text[line.length++] = c;
    return line;
}

}  // namespace

Line append_cut_text(Line line, std::string_view text)
{
    std::size_t size =
        std::min(text.size(), static_cast<std::size_t>(kLineBufferSize - line.length));
    std::memcpy(line.text + line.length, text.data(), size);
    line.length += static_cast<int>(size);
    return line;
}

// A field that fits is written in its place; one that does not is put
// together from its parts, each cut at the end of the line.
Line append_any_number(Line line, std::int64_t value, int width, Padding padding)
{
    bool negative = value < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int digits = digit_count(magnitude);
    int fill = std::max(width - digits - (negative ? 1 : 0), 0);
    char padding_char = padding == Padding::zeros ? '0' : ' ';
    int size = fill + (negative ? 1 : 0) + digits;
    if (size <= kLineBufferSize - line.length) {
        char* at = line.text + line.length;
        for (int i = 0; i < size - digits; ++i)
            at[i] = padding_char;
        if (negative)
            at[padding == Padding::zeros ? 0 : fill] = '-';
        put_digits(at + size, magnitude, digits);
        line.length += size;
        return line;
    }
    char digit_text[20];  // the digits of any 64-bit magnitude
    put_digits(digit_text + digits, magnitude, digits);
    line = append_repeated(line, ' ', padding == Padding::spaces ? fill : 0);
    append_text(line, negative ? "-" : "");
    line = append_repeated(line, '0', padding == Padding::zeros ? fill : 0);
    append_text(line, {digit_text, static_cast<std::size_t>(digits)});
    return line;
}
