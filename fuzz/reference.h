// Slow, plain references that the fuzz targets hold the program up against.
//
// Each one is written the long way, from the rule it stands for, and shares
// no code with src/: a settings line parsed with its numbers kept as digit
// strings, volts from the exact decimal expansion of the double quotient,
// readings from exact integer arithmetic on the three double constants, and
// a record line put together with snprintf.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace reference {

// ---- the settings line ----

// A "%d" number with its true value: a sign and its digits, leading zeros
// dropped ("0" for zero, never "-0").
struct Number {
    bool negative = false;
    std::string digits;
};

inline bool is_scanf_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// Reads white space, an optional sign and at least one digit from `text` at
// `at`. On success moves `at` past the digits.
inline bool scan_number(const std::string& text, std::size_t& at, Number& number)
{
    std::size_t p = at;
    while (p < text.size() && is_scanf_space(text[p]))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    std::string digits;
    while (p < text.size() && is_decimal_digit(text[p]))
        digits += text[p++];
    if (digits.empty())
        return false;
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.empty())
        digits = "0";
    number = {negative && digits != "0", digits};
    at = p;
    return true;
}

// The number's value when it lies in -100 to 100, else a value outside that
// range of the same sign; enough for every check of the settings.
inline int small_value(const Number& number)
{
    int value = number.digits.size() > 3 ? 1000 : std::stoi(number.digits);
    if (value > 100)
        value = 1000;
    return number.negative ? -value : value;
}

// Chart columns per hour for a window of `hours`, as a table.
inline int columns_per_hour(int hours)
{
    static const int kColumns[25] = {0, 72, 36, 24, 18, 6, 12, 6, 6, 6, 6, 6, 6,
                                     5, 5,  4,  4,  4,  4, 3,  3, 3, 3, 3, 3};
    return kColumns[hours];
}

// What "%d,%d,%d" and the checks make of `line`, which ends at its first NUL.
inline SettingsStatus settings_status(const std::string& whole_line, WindowSettings& settings)
{
    const std::string line = whole_line.substr(0, whole_line.find('\0'));
    Number numbers[3];
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        if (!scan_number(line, at, numbers[i]))
            return SettingsStatus::bad_format;
        if (i < 2) {
            if (at >= line.size() || line[at] != ',')
                return SettingsStatus::bad_format;
            ++at;
        }
    }
    const int start = small_value(numbers[0]);
    const int end = small_value(numbers[1]);
    const int interval = small_value(numbers[2]);
    if (interval != 1 && interval != 5)
        return SettingsStatus::bad_interval;
    if (start < 0 || start > 23)
        return SettingsStatus::bad_start;
    if (end < 0 || end > 23)
        return SettingsStatus::bad_end;
    if (start > end)
        return SettingsStatus::start_after_end;
    const int hours = end - start + 1;
    settings = {static_cast<std::int16_t>(start), static_cast<std::int16_t>(end),
                static_cast<std::int16_t>(interval),
                static_cast<std::int16_t>(columns_per_hour(hours)),
                static_cast<std::int16_t>(hours * columns_per_hour(hours))};
    return SettingsStatus::ok;
}

// The line that the settings file gives: up to and including its first line
// end, at most 127 characters.
inline std::string first_settings_line(const std::string& file)
{
    std::string line = file.substr(0, 127);
    const std::size_t line_end = line.find('\n');
    return line_end == std::string::npos ? line : line.substr(0, line_end + 1);
}

// ---- volts ----

// The exact decimal digits of a finite, non-negative double, and how many of
// them stand after the decimal point. A double is m * 2^e; for e < 0 that is
// m * 5^-e / 10^-e, so multiplying the digits of m by 5, -e times, gives them.
struct ExactDecimal {
    std::vector<int> digits;  // most significant first
    int decimals = 0;
};

inline ExactDecimal exact_decimal(double value)
{
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    exponent -= 53;
    std::vector<int> reversed;  // least significant first
    for (; mantissa > 0; mantissa /= 10)
        reversed.push_back(static_cast<int>(mantissa % 10));
    if (reversed.empty())
        reversed.push_back(0);
    for (; exponent > 0; --exponent) {
        int carry = 0;
        for (int& digit : reversed) {
            const int product = digit * 2 + carry;
            digit = product % 10;
            carry = product / 10;
        }
        if (carry)
            reversed.push_back(carry);
    }
    ExactDecimal exact;
    for (; exponent < 0; ++exponent) {
        int carry = 0;
        for (int& digit : reversed) {
            const int product = digit * 5 + carry;
            digit = product % 10;
            carry = product / 10;
        }
        for (; carry > 0; carry /= 10)
            reversed.push_back(carry % 10);
        ++exact.decimals;
    }
    exact.digits.assign(reversed.rbegin(), reversed.rend());
    return exact;
}

// `exact` brought to `count` significant digits, to the nearer, ties to even
// as the C library's conversions do. The result keeps the decimals of
// `exact`; the digits after the kept ones become 0.
inline ExactDecimal round_to_significant(ExactDecimal exact, int count)
{
    std::vector<int>& d = exact.digits;
    std::size_t first = 0;
    while (first < d.size() && d[first] == 0)
        ++first;
    const std::size_t cut = first + static_cast<std::size_t>(count);
    if (first == d.size() || cut >= d.size())
        return exact;
    bool rest_is_zero = true;
    for (std::size_t i = cut + 1; i < d.size(); ++i)
        rest_is_zero = rest_is_zero && d[i] == 0;
    const bool above_half = d[cut] > 5 || (d[cut] == 5 && !rest_is_zero);
    const bool half = d[cut] == 5 && rest_is_zero;
    const bool up = above_half || (half && d[cut - 1] % 2 == 1);
    for (std::size_t i = cut; i < d.size(); ++i)
        d[i] = 0;
    for (std::size_t i = cut; up && i-- > 0;) {
        if (++d[i] < 10)
            break;
        d[i] = 0;
        if (i == 0)
            d.insert(d.begin(), 1);
    }
    return exact;
}

// The digit of `exact` at 10^-place (place 0: units), 0 where none is held.
inline int digit_at(const ExactDecimal& exact, int place)
{
    const long index = static_cast<long>(exact.digits.size()) - exact.decimals - 1 + place;
    return index >= 0 && index < static_cast<long>(exact.digits.size()) ? exact.digits[index] : 0;
}

// The stored figure `value` divided by `divisor` (1000.0 or 100.0) and
// written with two decimals: 16 significant digits first, then cut after the
// second decimal and raised by one hundredth on a third decimal of 5 or more.
inline std::string volts(std::int16_t value, double divisor)
{
    const double quotient = static_cast<double>(value) / divisor;
    const ExactDecimal rounded = round_to_significant(exact_decimal(std::fabs(quotient)), 16);
    long whole = 0;
    for (int place = -static_cast<int>(rounded.digits.size()); place <= 0; ++place)
        whole = whole * 10 + digit_at(rounded, place);
    long hundredths = whole * 100 + digit_at(rounded, 1) * 10 + digit_at(rounded, 2);
    if (digit_at(rounded, 3) >= 5)
        ++hundredths;
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld.%02ld", value < 0 ? "-" : "", hundredths / 100,
                  hundredths % 100);
    return text;
}

// ---- readings ----

// The integer part of (b * 0.027460317460317456 + 1.57) * 100.0, the three
// constants taken as the doubles they are, computed exactly: each double is
// m * 2^e, so over the common denominator 2^-e_min the sum is a whole number.
inline int reading(std::uint8_t b)
{
    int step_exponent = 0, base_exponent = 0;
    const double step = 0.027460317460317456, base = 1.57;
    const auto step_mantissa =
        static_cast<unsigned __int128>(std::ldexp(std::frexp(step, &step_exponent), 53));
    const auto base_mantissa =
        static_cast<unsigned __int128>(std::ldexp(std::frexp(base, &base_exponent), 53));
    step_exponent -= 53;
    base_exponent -= 53;
    // step is the smaller of the two, so its exponent is the lower one.
    const int shift = base_exponent - step_exponent;
    const unsigned __int128 numerator = (b * step_mantissa + (base_mantissa << shift)) * 100;
    return static_cast<int>(numerator >> -step_exponent);
}

// ---- the record line ----

inline int bcd(std::uint8_t byte) { return (byte >> 4) * 10 + (byte & 0x0F); }

inline std::int16_t signed_word(const std::uint8_t* bytes)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

// The record listing's line (without its newline) for the 20 bytes at `r`.
inline std::string record_line(const std::uint8_t* r)
{
    auto v = [](std::int16_t value, double divisor) { return volts(value, divisor); };
    char text[160];
    std::snprintf(text, sizeof text, "%4d/%02d/%02d,%02d:%02d:%02d,%4s,%4s,%4s,%4s,%4s,%4s,%4d",
                  bcd(r[0]) * 100 + bcd(r[1]), bcd(r[2]), bcd(r[3]), bcd(r[4]), bcd(r[5]),
                  bcd(r[6]), v(signed_word(r + 8), 1000.0).c_str(),
                  v(static_cast<std::int16_t>(reading(r[12])), 100.0).c_str(),
                  v(static_cast<std::int16_t>(reading(r[13])), 100.0).c_str(),
                  v(signed_word(r + 10), 1000.0).c_str(),
                  v(static_cast<std::int16_t>(reading(r[14])), 100.0).c_str(),
                  v(static_cast<std::int16_t>(reading(r[15])), 100.0).c_str(),
                  ((r[18] & 0x0F) + (r[18] >> 4)) * 20);
    return text;
}

}  // namespace reference
