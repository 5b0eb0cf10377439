#include "report/volts.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "report/line.h"

namespace {

// The quotient's 16 significant digits as a whole number and the power of
// ten of its first digit: 6.505 gives 6505000000000000 and 0.
struct SignificantDigits {
    std::uint64_t digits;
    int exponent;
};

SignificantDigits sixteen_digits(double magnitude)
{
    char text[32];
    auto result =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 15);
    SignificantDigits d{0, 0};
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    std::from_chars(p[1] == '+' ? p + 2 : p + 1, result.ptr, d.exponent);
    return d;
}

// Hundredths of the quotient by the two-decimal rule: its thousandths,
// truncated, then a last 5 or more carried up.
std::uint64_t rounded_hundredths(double magnitude)
{
    if (magnitude == 0)
        return 0;
    SignificantDigits d = sixteen_digits(magnitude);
    // digits * 10^(exponent - 15) volts is digits / 10^(12 - exponent) thousandths;
    // the stored figures keep the exponent between -3 and 2.
    std::uint64_t thousandths = d.digits / power_of_ten(12 - d.exponent);
    return thousandths / 10 + (thousandths % 10 >= 5 ? 1 : 0);
}

}  // namespace

int format_volts(std::int16_t value, VoltsUnit unit, char* text)
{
    double divisor = unit == VoltsUnit::millivolts ? 1000.0 : 100.0;
    std::uint64_t hundredths = rounded_hundredths(std::fabs(value / divisor));
    char* p = text;
    if (value < 0)
        *p++ = '-';
    p = std::to_chars(p, text + kVoltsTextSize, hundredths / 100).ptr;
    *p++ = '.';
    *p++ = static_cast<char>('0' + hundredths / 10 % 10);
    *p++ = static_cast<char>('0' + hundredths % 10);
    *p = '\0';
    return static_cast<int>(p - text);
}

std::uint64_t made_volts_words[2][1 << 16];

std::uint64_t make_volts_word(std::int16_t value, VoltsUnit unit)
{
    char text[kVoltsTextSize];
    VoltsText volts{};
    volts.length = static_cast<std::uint8_t>(format_volts(value, unit, text));
    std::memcpy(volts.text, text, sizeof volts.text);
    auto word = std::bit_cast<std::uint64_t>(volts);
    made_volts_words[unit == VoltsUnit::millivolts][static_cast<std::uint16_t>(value)] = word;
    return word;
}
