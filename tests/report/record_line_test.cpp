#include "report/record_line.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "report/line.h"
#include "report/volts.h"
#include "support/captured_output.h"
#include "support/printf_reference.h"

namespace {

// The record line as printf's format of the listing makes it.
std::string line_by_printf(const DecodedRecord& r)
{
    char text[128];
    std::snprintf(text, sizeof text, "%4d/%02d/%02d,%02d:%02d:%02d,%s,%s,%s,%s,%s,%s,%4lld\n", r.date.year, r.date.month, r.date.day,
                  r.hour, r.minute, r.second, volts_by_rule(r.battery.main_average, VoltsUnit::millivolts).c_str(),
                  volts_by_rule(r.battery.main_highest, VoltsUnit::hundredths).c_str(),
                  volts_by_rule(r.battery.main_lowest, VoltsUnit::hundredths).c_str(),
                  volts_by_rule(r.battery.sub_average, VoltsUnit::millivolts).c_str(),
                  volts_by_rule(r.battery.sub_highest, VoltsUnit::hundredths).c_str(),
                  volts_by_rule(r.battery.sub_lowest, VoltsUnit::hundredths).c_str(),
                  static_cast<long long>(r.serial_units * kSerialUnitSeconds));
    return text;
}

}  // namespace

// Numbers of up to four digits in fields of up to four characters are
// written in place; every one of them, and the numbers just past them, as
// printf writes them, with the line nearly full or empty.
TEST(AppendNumbers, EveryShortNumberMatchesPrintf)
{
    for (int filled : {0, 100, 123}) {
        for (std::int64_t value = -20; value <= 10020; ++value) {
            for (int width = 0; width <= 6; ++width) {
                Line spaces, zeros;
                spaces.length = zeros.length = filled;
                append_number(spaces, value, width);
                append_zero_padded(zeros, value, width);
                std::string expected_spaces = printf_text("%*lld", value, width).substr(0, kLineBufferSize - filled);
                std::string expected_zeros = printf_text("%0*lld", value, width).substr(0, kLineBufferSize - filled);
                ASSERT_EQ(std::string(line_text(spaces)).substr(filled), expected_spaces) << value << " width " << width;
                ASSERT_EQ(std::string(line_text(zeros)).substr(filled), expected_zeros) << value << " width " << width;
            }
        }
    }
}

TEST(PrintRecordLine, RandomRecordsMatchPrintf)
{
    std::mt19937 random(1997);
    for (int i = 0; i < 200000; ++i) {
        DecodedRecord r{};
        // Decoded fields: BCD values up to 165, years up to 16665.
        r.date.year = static_cast<std::int16_t>(random() % 166 * 100 + random() % 166);
        r.date.month = static_cast<std::uint8_t>(random() % 166);
        r.date.day = static_cast<std::uint8_t>(random() % 166);
        r.hour = static_cast<std::int16_t>(random() % 166);
        r.minute = static_cast<std::int16_t>(random() % 166);
        r.second = static_cast<std::int16_t>(random() % 166);
        r.battery.main_average = static_cast<std::int16_t>(random());
        r.battery.sub_average = static_cast<std::int16_t>(random());
        r.battery.main_highest = static_cast<std::int16_t>(157 + random() % 701);
        r.battery.main_lowest = static_cast<std::int16_t>(157 + random() % 701);
        r.battery.sub_highest = static_cast<std::int16_t>(157 + random() % 701);
        r.battery.sub_lowest = static_cast<std::int16_t>(157 + random() % 701);
        r.serial_units = static_cast<int>(random() % 31);
        ASSERT_EQ(written_by([&](Output& out) { print_record_line(out, r); }), line_by_printf(r)) << "record " << i;
    }
}
