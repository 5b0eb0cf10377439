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

// The text of format_volts for `value` in `unit`.
VoltsText volts_text(std::int16_t value, VoltsUnit unit);

// The texts of the six figures of `battery` into `texts`, in the order the
// reports show them: main average, highest and lowest, then the same for
// the sub battery. One call for the six, as every row shows all of them.
void battery_volts_texts(const BatteryFigures& battery, VoltsText texts[6]);

// The characters of `volts`.
inline std::string_view text_of(const VoltsText& volts) { return {volts.text, volts.length}; }
