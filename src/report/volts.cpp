#include "report/volts.h"

#include <charconv>
#include <cmath>
#include <cstring>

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
    auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 15);
    SignificantDigits d{0, 0};
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    std::from_chars(p[1] == '+' ? p + 2 : p + 1, result.ptr, d.exponent);
    return d;
}

std::uint64_t power_of_ten(int n)
{
    std::uint64_t power = 1;
    while (n-- > 0)
        power *= 10;
    return power;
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

CachedVolts volts_cache[2][1 << 16];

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

const CachedVolts& cache_volts(std::int16_t value, VoltsUnit unit)
{
    CachedVolts& cached = volts_cache[unit == VoltsUnit::millivolts][static_cast<std::uint16_t>(value)];
    // The length takes the place of the NUL after a text of 7 characters.
    cached.text[kCachedLengthByte] = static_cast<char>(format_volts(value, unit, cached.text));
    return cached;
}
