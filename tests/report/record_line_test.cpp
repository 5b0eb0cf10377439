/*
 * Compares the printed line of a decoded record with the same line made by printf, for many random
 * records. The fields are drawn from the ranges that decoding can give, including dates and times
 * that no calendar or clock has, since the line shows figures as they are. The whole text is
 * compared, down to the newline at its end.
 */
#include "report/record_line.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "report/volts.h"
#include "support/captured_output.h"
#include "support/printf_reference.h"

namespace {

// The record line as printf's format of the listing makes it.
std::string line_by_printf(const DecodedRecord& r)
{
    char text[128];
    std::snprintf(text, sizeof text, "%4d/%02d/%02d,%02d:%02d:%02d,%s,%s,%s,%s,%s,%s,%4lld\n",
                  r.date.year, r.date.month, r.date.day, r.hour, r.minute, r.second,
                  reference_volts(r.battery.main_average, VoltsUnit::millivolts).c_str(),
                  reference_volts(r.battery.main_highest, VoltsUnit::hundredths).c_str(),
                  reference_volts(r.battery.main_lowest, VoltsUnit::hundredths).c_str(),
                  reference_volts(r.battery.sub_average, VoltsUnit::millivolts).c_str(),
                  reference_volts(r.battery.sub_highest, VoltsUnit::hundredths).c_str(),
                  reference_volts(r.battery.sub_lowest, VoltsUnit::hundredths).c_str(),
                  static_cast<long long>(r.serial_units * kSerialUnitSeconds));
    return text;
}

}  // namespace

TEST(PrintRecordLine, RandomRecordsMatchPrintf)
{
    // The fixed seed gives the same generator output on every run, so the record number in a
    // failure message can be found again.
    std::mt19937 random(1997);
    for (int i = 0; i < 200000; ++i) {
        DecodedRecord r{};
        // Decoded fields: BCD values up to 165, years up to 16665.
        r.date.year = static_cast<std::int16_t>(random() % 166 * 100 + random() % 166);
        // Values from 100 to 165 need three digits and widen the two-place fields, while those
        // below 10 get a leading zero.
        r.date.month = static_cast<std::uint8_t>(random() % 166);
        r.date.day = static_cast<std::uint8_t>(random() % 166);
        r.hour = static_cast<std::int16_t>(random() % 166);
        r.minute = static_cast<std::int16_t>(random() % 166);
        r.second = static_cast<std::int16_t>(random() % 166);
        r.battery.main_average = static_cast<std::int16_t>(random());
        r.battery.sub_average = static_cast<std::int16_t>(random());
        // The range is 157 to 857, or 1.57 V to 8.57 V, where 8.57 V is what the reading byte 255
        // gives.
        r.battery.main_highest = static_cast<std::int16_t>(157 + random() % 701);
        r.battery.main_lowest = static_cast<std::int16_t>(157 + random() % 701);
        r.battery.sub_highest = static_cast<std::int16_t>(157 + random() % 701);
        r.battery.sub_lowest = static_cast<std::int16_t>(157 + random() % 701);
        // At most 30 units fit in one record, as the serial byte 0xFF stands for 15 + 15.
        r.serial_units = static_cast<int>(random() % 31);
        ASSERT_EQ(written_by([&](Output& out) { print_record_line(out, r); }), line_by_printf(r))
            << "record " << i;
    }
}
