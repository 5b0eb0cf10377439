/*
 * Checks the text that print_record_line writes for a raw log record, in two independent ways. The
 * first test builds records from RecordBytes, whose defaults form one everyday record, changes a
 * field or two per case, and compares the captured line with a literal. The second feeds random
 * bytes to the printer and to decode_log_record, and has snprintf format the decoded fields as the
 * reference. Both tests capture the printer's output through written_by.
 */
#include "report/record_line.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "log/record.h"
#include "report/volts.h"
#include "support/captured_output.h"
#include "support/printf_reference.h"

namespace {

// The record line as printf's format of the listing makes it.
std::string line_by_printf(const DecodedRecord& r)
{
    // The longest line fits with room to spare: 26 characters of date and time
    // (16665/165/165,165:165:165,), 34 of volts with two averages like -32.77, and 5 for the
    // serial seconds and newline make 65.
    char text[128];
    // The widths are minimums, so a value above 99 in a two-digit field widens the line instead of
    // being cut. Only the averages are in millivolts; the four readings are in hundredths.
    // Temporary strings behind c_str() last until the whole statement ends, after snprintf has
    // read them.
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

// The 20 bytes of a record: the date and time bytes as given (BCD), the
// averages in millivolts, the reading bytes and the serial-use byte.
struct RecordBytes {
    // Century, year, month, day, hour, minute, second; with_date_time indexes this order.
    std::uint8_t date_time[7] = {0x19, 0x97, 0x04, 0x02, 0x09, 0x40, 0x00};
    std::int16_t main_average = 2650;
    std::int16_t sub_average = 2930;
    // Main highest, main lowest, sub highest, sub lowest: four different values, so two swapped
    // fields would show in the line.
    std::uint8_t readings[4] = {63, 0, 255, 189};  // 3.29, 1.57, 8.57, 6.75 V
    // The two hex digits are counts that add up: 0xF0 is 15 units or 300 seconds, 0xFF is 15 + 15
    // units or 600 seconds.
    std::uint8_t serial = 0;
};

std::array<std::uint8_t, kLogRecordSize> bytes_of(const RecordBytes& r)
{
    // Zeroed first, because the fields below fill only 16 of the 20 bytes.
    std::array<std::uint8_t, kLogRecordSize> bytes{};
    std::memcpy(bytes.data(), r.date_time, sizeof r.date_time);
    // Averages are stored low byte first: 2650 is 0x0A5A and becomes 5A 0A, while -1 becomes FF
    // FF.
    bytes[kMainAverageOffset] = static_cast<std::uint8_t>(r.main_average);
    bytes[kMainAverageOffset + 1] = static_cast<std::uint8_t>(r.main_average >> 8);
    bytes[kSubAverageOffset] = static_cast<std::uint8_t>(r.sub_average);
    bytes[kSubAverageOffset + 1] = static_cast<std::uint8_t>(r.sub_average >> 8);
    // One copy fills all four readings, which relies on them lying side by side from the main
    // highest on.
    std::memcpy(bytes.data() + kMainHighestOffset, r.readings, sizeof r.readings);
    bytes[kSerialUseOffset] = r.serial;
    return bytes;
}

std::string line_of(const RecordBytes& r)
{
    const auto bytes = bytes_of(r);
    return written_by([&](Output& out) { print_record_line(out, bytes.data()); });
}

// The everyday record with some date and time bytes replaced, given as pairs of offset and value.
// Offsets must be 0 to 6; a later pair for the same offset wins.
RecordBytes with_date_time(std::initializer_list<std::pair<int, std::uint8_t>> bytes)
{
    RecordBytes r;
    for (auto [offset, value] : bytes)
        r.date_time[offset] = value;
    return r;
}

}  // namespace

// Each field at its extremes: the digits of decimal BCD bytes, the values
// of bytes with digits above 9 (a year under 1000 padded to four, fields of
// three digits), volts of both signs and of both units, serial use from
// none to the most.
TEST(PrintRecordLine, EveryFieldAtItsExtremes)
{
    // A byte counts as high digit * 10 + low digit even when a digit exceeds 9: 0xFF is 150 + 15 =
    // 165, and year bytes 1A 0A give 20 * 100 + 10 = 2010. On the rounding edge 6505 mV goes up to
    // 6.51, but 8075 mV gives 8.07 because 8.075 as a double lies just below the half.
    const struct {
        const char* what;
        RecordBytes record;
        const char* line;
    } cases[] = {
        {"an everyday record", {}, "1997/04/02,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"year 0", with_date_time({{0, 0x00}, {1, 0x00}}),
         "   0/04/02,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"year 999", with_date_time({{0, 0x09}, {1, 0x99}}),
         " 999/04/02,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"year 1000", with_date_time({{0, 0x10}, {1, 0x00}}),
         "1000/04/02,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"year 9999", with_date_time({{0, 0x99}, {1, 0x99}}),
         "9999/04/02,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"year bytes 1A 0A", with_date_time({{0, 0x1A}, {1, 0x0A}}),
         "2010/04/02,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"year bytes A0 00", with_date_time({{0, 0xA0}, {1, 0x00}}),
         "10000/04/02,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"year bytes FF FF", with_date_time({{0, 0xFF}, {1, 0xFF}}),
         "16665/04/02,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"month and day 0", with_date_time({{2, 0x00}, {3, 0x00}}),
         "1997/00/00,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"month 12, day 31", with_date_time({{2, 0x12}, {3, 0x31}}),
         "1997/12/31,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"month 1A, day 9F", with_date_time({{2, 0x1A}, {3, 0x9F}}),
         "1997/20/105,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"month A0, day FF", with_date_time({{2, 0xA0}, {3, 0xFF}}),
         "1997/100/165,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"time 00:00:00", with_date_time({{4, 0x00}, {5, 0x00}, {6, 0x00}}),
         "1997/04/02,00:00:00,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"time 23:59:59", with_date_time({{4, 0x23}, {5, 0x59}, {6, 0x59}}),
         "1997/04/02,23:59:59,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"time 99:5A:0F", with_date_time({{4, 0x99}, {5, 0x5A}, {6, 0x0F}}),
         "1997/04/02,99:60:15,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"time FF:FF:F9", with_date_time({{4, 0xFF}, {5, 0xFF}, {6, 0xF9}}),
         "1997/04/02,165:165:159,2.65,3.29,1.57,2.93,8.57,6.75,   0\n"},
        {"averages 0 and -1 mV", RecordBytes{.main_average = 0, .sub_average = -1},
         "1997/04/02,09:40:00,0.00,3.29,1.57,-0.00,8.57,6.75,   0\n"},
        {"averages at their extremes", RecordBytes{.main_average = 32767, .sub_average = -32768},
         "1997/04/02,09:40:00,32.77,3.29,1.57,-32.77,8.57,6.75,   0\n"},
        {"averages on the rounding edge", RecordBytes{.main_average = 6505, .sub_average = 8075},
         "1997/04/02,09:40:00,6.51,3.29,1.57,8.07,8.57,6.75,   0\n"},
        {"readings at their extremes", RecordBytes{.readings = {255, 0, 0, 255}},
         "1997/04/02,09:40:00,2.65,8.57,1.57,2.93,1.57,8.57,   0\n"},
        {"serial use of one unit", RecordBytes{.serial = 0x01},
         "1997/04/02,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75,  20\n"},
        {"serial use of 15 units in the high count", RecordBytes{.serial = 0xF0},
         "1997/04/02,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75, 300\n"},
        {"serial use of the most units", RecordBytes{.serial = 0xFF},
         "1997/04/02,09:40:00,2.65,3.29,1.57,2.93,8.57,6.75, 600\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(line_of(c.record), c.line) << c.what;
}

// Any 20 bytes give the line that printf's format of the listing makes of
// their decoded fields.
TEST(PrintRecordLine, RandomRecordsMatchPrintf)
{
    // A fixed seed, so a failing record number comes up again on the next run.
    std::mt19937 random(1997);
    std::array<std::uint8_t, kLogRecordSize> bytes;
    for (int i = 0; i < 200000; ++i) {
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        // Even-numbered records get digits 0 to 9 in each half of the seven bytes, 9 and 7 making
        // 0x97; odd ones keep arbitrary bytes, which reach the widened fields.
        if (i % 2 == 0)  // decimal date and time bytes, as nearly every log has them
            for (int offset = 0; offset < 7; ++offset)
                bytes[offset] = static_cast<std::uint8_t>(random() % 10 << 4 | random() % 10);
        // ASSERT stops at the first mismatch rather than reporting up to 200000 of them. The
        // expected side depends on decode_log_record, so the literal lines of the test above are
        // what pin the decoded values.
        ASSERT_EQ(written_by([&](Output& out) { print_record_line(out, bytes.data()); }),
                  line_by_printf(decode_log_record(bytes.data())))
            << "record " << i;
    }
}
