/*
 * Turns decoded record contents back into the 20 bytes of a log record, placing each field by the
 * offsets that the decoder reads. Date and time parts pass through bcd_byte, and highest and
 * lowest readings through a search of kReadingOfByte. No state is kept between calls.
 */
#include "log/record_encoder.h"

#include <algorithm>

namespace {

// The BCD byte of `value`, 0 to 165.
std::uint8_t bcd_byte(int value)
{
    // Capping the tens at 15 keeps them in four bits and leaves the rest to the units: 165 gives
    // 15 and 15, so 0xFF.
    int tens = std::min(value / 10, 15);
    return static_cast<std::uint8_t>(tens << 4 | (value - tens * 10));
}

// The byte whose reading is `hundredths`, or the nearest one.
std::uint8_t reading_byte(int hundredths)
{
    // The binary search relies on the table rising with the byte value.
    auto above = std::lower_bound(kReadingOfByte.begin(), kReadingOfByte.end(), hundredths);
    if (above == kReadingOfByte.begin())
        return 0;
    // The end test comes first because *above may not be read there. For 158, between 157 and 159,
    // the tie steps back to byte 0.
    if (above == kReadingOfByte.end() || hundredths - above[-1] <= *above - hundredths)
        --above;
    return static_cast<std::uint8_t>(above - kReadingOfByte.begin());
}

void put_little_endian_16(std::int16_t value, std::uint8_t* bytes)
{
    auto word = static_cast<std::uint16_t>(value);
    bytes[0] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(word >> 8);
}

}  // namespace

void encode_log_record(const RecordContents& contents, std::uint8_t* record)
{
    std::fill(record, record + kLogRecordSize, std::uint8_t{0});
    // Year 16665 splits into 165 and 165.
    int hundreds = std::min(contents.date.year / 100, 165);
    record[kYearHighOffset] = bcd_byte(hundreds);
    record[kYearLowOffset] = bcd_byte(contents.date.year - hundreds * 100);
    record[kMonthOffset] = bcd_byte(contents.date.month);
    record[kDayOffset] = bcd_byte(contents.date.day);
    record[kHourOffset] = bcd_byte(contents.hour);
    record[kMinuteOffset] = bcd_byte(contents.minute);
    record[kSecondOffset] = bcd_byte(contents.second);
    const BatteryFigures& battery = contents.battery;
    put_little_endian_16(battery.main_average, record + kMainAverageOffset);
    put_little_endian_16(battery.sub_average, record + kSubAverageOffset);
    record[kMainHighestOffset] = reading_byte(battery.main_highest);
    record[kMainLowestOffset] = reading_byte(battery.main_lowest);
    record[kSubHighestOffset] = reading_byte(battery.sub_highest);
    record[kSubLowestOffset] = reading_byte(battery.sub_lowest);
    // The masks keep an oversized count from spilling into its neighbour.
    record[kSerialUseOffset] = static_cast<std::uint8_t>((contents.serial_high & 0x0F) << 4 |
                                                         (contents.serial_low & 0x0F));
}
