#include "report/line.h"

#include <algorithm>
#include <array>
#include <cstring>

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

// The texts of 0 to 9999 right-aligned in four characters, padded with
// `padding`, and four bytes more so that a copy of four from the last text's
// end stays inside.
constexpr std::array<char, 4 * kShortNumberLimit + 4> make_short_number_texts(char padding)
{
    std::array<char, 4 * kShortNumberLimit + 4> texts{};
    for (int value = 0; value < kShortNumberLimit; ++value) {
        int rest = value;
        for (int place = 3; place >= 0; --place) {
            bool leading = rest == 0 && place < 3;
            texts[value * 4 + place] = leading ? padding : static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
    }
    return texts;
}

// Writes the `digits` last decimal digits of `magnitude`, leading zeros
// included, so that they end at `end`.
void put_digits(char* end, std::uint64_t magnitude, int digits)
{
    for (; digits >= 2; digits -= 2) {
        end -= 2;
        std::memcpy(end, &kDigitPairs[magnitude % 100 * 2], 2);
        magnitude /= 100;
    }
    if (digits == 1)
        end[-1] = static_cast<char>('0' + magnitude % 10);
}

// How many decimal digits `magnitude` has.
int digit_count(std::uint64_t magnitude)
{
    int digits = 1;
    for (; magnitude >= 10; magnitude /= 10)
        ++digits;
    return digits;
}

void append_repeated(Line& line, char c, int count)
{
    for (; count > 0 && line.length < kLineBufferSize; --count)
        line.text[line.length++] = c;
}

}  // namespace

constexpr std::array<char, 200> kDigitPairs = make_digit_pairs();
constexpr std::array<char, 4 * kShortNumberLimit + 4> kZeroPaddedTexts = make_short_number_texts('0');
constexpr std::array<char, 4 * kShortNumberLimit + 4> kSpacePaddedTexts = make_short_number_texts(' ');

// "%Nd" pads with spaces before the sign, "%0Nd" with zeros after it.
char* write_decimal(char* at, std::int64_t value, int width, bool zero_padded)
{
    bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int digits = digit_count(magnitude);
    int padding = std::max(width - digits - negative, 0);
    if (negative && zero_padded)
        *at++ = '-';
    std::memset(at, zero_padded ? '0' : ' ', static_cast<std::size_t>(padding));
    at += padding;
    if (negative && !zero_padded)
        *at++ = '-';
    put_digits(at + digits, magnitude, digits);
    return at + digits;
}

// A field that fits is written in place; one that does not is made apart
// and cut at the end of the line.
void append_decimal(Line& line, std::int64_t value, int width, bool zero_padded)
{
    int longest = std::max(width, 20);  // a sign and 19 digits at most
    if (longest <= kLineBufferSize - line.length) {
        line.length = static_cast<int>(write_decimal(line.text + line.length, value, width, zero_padded) - line.text);
        return;
    }
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int digits = digit_count(magnitude);
    int padding = std::max(width - digits - (value < 0), 0);
    char digit_text[20];  // the digits of any 64-bit magnitude
    put_digits(digit_text + digits, magnitude, digits);
    append_repeated(line, ' ', zero_padded ? 0 : padding);
    append_text(line, value < 0 ? "-" : "");
    append_repeated(line, '0', zero_padded ? padding : 0);
    append_text(line, {digit_text, static_cast<std::size_t>(digits)});
}

std::string_view line_text(const Line& line) { return {line.text, static_cast<std::size_t>(line.length)}; }

void put_line(Output& out, const Line& line) { put_line(out, line_text(line)); }
