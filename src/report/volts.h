// Volts with two decimals, as every report writes them.
//
// The stored integer is divided in double precision by 1000.0 (millivolts)
// or 100.0 (hundredths of a volt). The quotient is first brought to 16
// significant digits, to the nearer; that decimal is then cut after the
// second decimal and raised by one hundredth when its third decimal is 5 or
// more, away from zero for a negative value. So 6505 mV gives "6.51" and
// 8075 mV "8.07" (its quotient is 8.0749999999999993), and -1 mV "-0.00".
#pragma once

#include <cstdint>
#include <string_view>

enum class VoltsUnit { millivolts, hundredths };

// Longest text: "-327.68", and room for its end.
constexpr int kVoltsTextSize = 8;

// Writes `value` in volts into `text` (kVoltsTextSize bytes, NUL-terminated)
// and returns its length. Never shorter than 4 characters.
int format_volts(std::int16_t value, VoltsUnit unit, char* text);

// A value's text once computed, in one 8-byte word so that a single load
// gives both the text and its length: the text (at most 7 characters) from
// the first byte, its length in the last, 0 until computed.
struct CachedVolts {
    char text[kVoltsTextSize];
};
constexpr int kCachedLengthByte = kVoltsTextSize - 1;

// The texts of both units by value (millivolts second), filled as values are
// first written.
extern CachedVolts volts_cache[2][1 << 16];

// Computes the text of `value` into its entry of the cache and returns it.
const CachedVolts& cache_volts(std::int16_t value, VoltsUnit unit);

// The text of format_volts, computed once per value and unit and then
// reused. Inline, so that each call's unit picks its table.
inline std::string_view volts_text(std::int16_t value, VoltsUnit unit)
{
    const CachedVolts* cached = &volts_cache[unit == VoltsUnit::millivolts][static_cast<std::uint16_t>(value)];
    std::size_t length = static_cast<unsigned char>(cached->text[kCachedLengthByte]);
    if (length == 0) [[unlikely]] {
        cached = &cache_volts(value, unit);
        length = static_cast<unsigned char>(cached->text[kCachedLengthByte]);
    }
    return {cached->text, length};
}
