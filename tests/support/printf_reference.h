// The texts that printf's conversions give, and the volts rule worked out
// apart from the program, for tests that compare the program's own field
// writers with them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/volts.h"

// printf's text for `value` in `format` (a "%*lld"-like conversion that takes
// the width first).
inline std::string printf_text(const char* format, std::int64_t value, int width)
{
    char text[64];
    std::snprintf(text, sizeof text, format, width, static_cast<long long>(value));
    return text;
}

// The volts text of `value` worked out on decimal digits: the C library's
// "%.15e" gives the quotient to 16 significant digits, correctly rounded;
// that decimal is cut after its third decimal and rounded half up to
// hundredths, the sign written apart, the whole right-aligned in four
// characters ("%4.2f"-like).
inline std::string reference_volts(int value, VoltsUnit unit)
{
    const double divisor = unit == VoltsUnit::millivolts ? 1000.0 : 100.0;
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.15e", value / divisor);
    const bool negative = scientific[0] == '-';
    const char* mantissa = scientific + (negative ? 1 : 0);  // d.ddddddddddddddde+XX
    std::string digits(1, mantissa[0]);
    digits.append(mantissa + 2, 15);
    const int exponent = std::atoi(std::strchr(mantissa, 'e') + 1);
    // The 16 digits are an integer times 10^(exponent - 15); a thousandth is 10^-3.
    std::uint64_t power = 1;
    for (int n = 12 - exponent; n > 0; --n)
        power *= 10;
    const std::uint64_t thousandths = std::stoull(digits) / power;
    const std::uint64_t hundredths = thousandths / 10 + (thousandths % 10 >= 5 ? 1 : 0);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(hundredths / 100),
                  static_cast<unsigned long long>(hundredths % 100));
    std::string result = text;
    if (result.size() < 4)
        result.insert(0, 4 - result.size(), ' ');
    return result;
}
