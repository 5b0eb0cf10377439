// Volts with two decimals, as every report writes them.
//
// The stored integer is divided in double precision by 1000.0 (millivolts)
// or 100.0 (hundredths of a volt). The quotient is first brought to 16
// significant digits, to the nearer; that decimal is then cut after the
// second decimal and raised by one hundredth when its third decimal is 5 or
// more, away from zero for a negative value. So 6505 mV gives "6.51" and
// 8075 mV "8.07" (its quotient is 8.0749999999999993), and -1 mV "-0.00".
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "log/record.h"

enum class VoltsUnit { millivolts, hundredths };

// Longest text: "-327.68", and room for its end.
constexpr int kVoltsTextSize = 8;

// Writes `value` in volts into `text` (kVoltsTextSize bytes, NUL-terminated)
// and returns its length. Never shorter than 4 characters.
int format_volts(std::int16_t value, VoltsUnit unit, char* text);

// A text of format_volts with its length, small enough to be handed over
// in a register: the characters from the first byte, the length in the last.
struct VoltsText {
    char text[kVoltsTextSize - 1];  // the longest text, without its NUL
    std::uint8_t length;
};
static_assert(sizeof(VoltsText) == sizeof(std::uint64_t));

// The texts of format_volts made so far, by unit (millivolts second) and
// value as unsigned, each a VoltsText as one word; 0 marks a text not yet
// made. A report writes the same few hundred values of each unit again and
// again, and finding a text made before costs far less than making it.
extern std::uint64_t made_volts_words[2][1 << 16];

// Makes the text of `value` in `unit` into made_volts_words and returns its word.
std::uint64_t make_volts_word(std::int16_t value, VoltsUnit unit);

// The text of format_volts for `value` in `unit` as a VoltsText's word:
// loaded and stored whole, it stays in a register, where a VoltsText put
// together byte by byte and read back whole stalls each read.
inline std::uint64_t volts_word(std::int16_t value, VoltsUnit unit)
{
    std::uint64_t word =
        made_volts_words[unit == VoltsUnit::millivolts][static_cast<std::uint16_t>(value)];
    return word != 0 ? word : make_volts_word(value, unit);
}

// The length of the text of a VoltsText's word: its last byte.
inline int length_of_volts_word(std::uint64_t word)
{
    return static_cast<int>(std::endian::native == std::endian::little ? word >> 56 : word & 0xFF);
}

// The text of format_volts for `value` in `unit`.
inline VoltsText volts_text(std::int16_t value, VoltsUnit unit)
{
    return std::bit_cast<VoltsText>(volts_word(value, unit));
}

// The characters of `volts`.
inline std::string_view text_of(const VoltsText& volts) { return {volts.text, volts.length}; }
