#include "report/volts.h"

#include <atomic>
#include <bit>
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

// Each text is made once, when a value is first written: a report writes
// the same few hundred values of each unit again and again, and making a
// text costs more than ten times what finding it does.
namespace {

// Both units by value, millivolts second; a length of 0 marks a text not
// yet made. Each text is one word, stored and loaded whole, so that the
// threads that list a log's records in parallel share the cache: two that
// make the same text store the same word.
static_assert(sizeof(VoltsText) == sizeof(std::uint64_t));
std::atomic<std::uint64_t> volts_cache[2][1 << 16];

// Makes the text of `value` into `cached` and returns it.
std::uint64_t cache_volts(std::atomic<std::uint64_t>& cached, std::int16_t value, VoltsUnit unit)
{
    char text[kVoltsTextSize];
    VoltsText volts{};
    volts.length = static_cast<std::uint8_t>(format_volts(value, unit, text));
    std::memcpy(volts.text, text, sizeof volts.text);
    auto word = std::bit_cast<std::uint64_t>(volts);
    cached.store(word, std::memory_order_relaxed);
    return word;
}

}  // namespace

// The word is copied into the text whole and stays in a register until it
// is returned: a text put together byte by byte and read back whole stalls
// each read (battrep -3 on 10 million records on one thread took 0.94 s
// against 0.62 s), and std::bit_cast kept copies of each word on the stack
// (0.35 s against 0.31 s).
VoltsText volts_text(std::int16_t value, VoltsUnit unit)
{
    std::atomic<std::uint64_t>& cached =
        volts_cache[unit == VoltsUnit::millivolts][static_cast<std::uint16_t>(value)];
    std::uint64_t word = cached.load(std::memory_order_relaxed);
    VoltsText volts;
    std::memcpy(&volts, &word, sizeof volts);
    if (volts.length == 0) {
        word = cache_volts(cached, value, unit);
        std::memcpy(&volts, &word, sizeof volts);
    }
    return volts;
}

void battery_volts_texts(const BatteryFigures& battery, VoltsText texts[6])
{
    texts[0] = volts_text(battery.main_average, VoltsUnit::millivolts);
    texts[1] = volts_text(battery.main_highest, VoltsUnit::hundredths);
    texts[2] = volts_text(battery.main_lowest, VoltsUnit::hundredths);
    texts[3] = volts_text(battery.sub_average, VoltsUnit::millivolts);
    texts[4] = volts_text(battery.sub_highest, VoltsUnit::hundredths);
    texts[5] = volts_text(battery.sub_lowest, VoltsUnit::hundredths);
}
