#include "report/record_line.h"

#include <bit>
#include <cstring>

#include "log/record.h"
#include "report/figures.h"
#include "report/line.h"

namespace {

// The date and time bytes (offsets 0 to 6) of the record's first 8 bytes
// read as one number.
constexpr std::uint64_t kDateTimeMask =
    std::endian::native == std::endian::little ? 0x00FFFFFFFFFFFFFF : 0xFFFFFFFFFFFFFF00;

// Whether every date and time byte holds two decimal digits and the year
// four: a digit of 10 or more carries into its nibble's bit 4 when 6 is
// added to it.
bool decimal_date_time(const std::uint8_t* record)
{
    std::uint64_t bytes;
    std::memcpy(&bytes, record, sizeof bytes);
    bytes &= kDateTimeMask;
    constexpr std::uint64_t kNibbles = 0x0F0F0F0F0F0F0F0F, kSix = 0x0606060606060606;
    std::uint64_t carries = ((bytes & kNibbles) + kSix) | ((bytes >> 4 & kNibbles) + kSix);
    return (carries & 0x1010101010101010) == 0 && record[kYearHighOffset] >= 0x10;
}

// Writes the two digits of a decimal BCD byte at `at`, straight from its
// nibbles.
void put_bcd_digits(char* at, std::uint8_t byte)
{
    at[0] = static_cast<char>('0' + (byte >> 4));
    at[1] = static_cast<char>('0' + (byte & 0x0F));
}

// "1997/04/02,09:40:00" of a record whose date and time bytes are decimal,
// at the start of `line`.
void put_decimal_date_time(Line& line, const std::uint8_t* record)
{
    char* at = line.text + line.length;
    put_bcd_digits(at, record[kYearHighOffset]);
    put_bcd_digits(at + 2, record[kYearLowOffset]);
    at[4] = '/';
    put_bcd_digits(at + 5, record[kMonthOffset]);
    at[7] = '/';
    put_bcd_digits(at + 8, record[kDayOffset]);
    at[10] = ',';
    put_bcd_digits(at + 11, record[kHourOffset]);
    at[13] = ':';
    put_bcd_digits(at + 14, record[kMinuteOffset]);
    at[16] = ':';
    put_bcd_digits(at + 17, record[kSecondOffset]);
    line.length += 19;
}

// The same of any bytes, by their values ("%4d/%02d/%02d,%02d:%02d:%02d"):
// 0x1A as "20", 0xFF as "165".
Line append_any_date_time(Line line, const std::uint8_t* record)
{
    DecodedRecord r = decode_log_record(record);
    append_date(line, r.date);
    append_text(line, ",");
    append_number(line, r.hour, 2, Padding::zeros);
    append_text(line, ":");
    append_number(line, r.minute, 2, Padding::zeros);
    append_text(line, ":");
    append_number(line, r.second, 2, Padding::zeros);
    return line;
}

// Writes ",volts" of each battery figure of the record at `at`, a whole
// VoltsText each (the next overwrites its rest), and returns their end:
// the listing's own loop, as a listing of every record through
// append_battery_volts is slower by far.
char* put_record_volts(char* at, const std::uint8_t* record)
{
    const BatteryFigures battery = decode_log_record(record).battery;
    const std::int16_t figures[6] = {battery.main_average, battery.main_highest,
                                     battery.main_lowest,  battery.sub_average,
                                     battery.sub_highest,  battery.sub_lowest};
    for (int i = 0; i < 6; ++i) {
        *at++ = ',';
        std::uint64_t volts =
            volts_word(figures[i], i % 3 == 0 ? VoltsUnit::millivolts : VoltsUnit::hundredths);
        std::memcpy(at, &volts, sizeof volts);
        at += length_of_volts_word(volts);
    }
    return at;
}

}  // namespace

// A record line is at most 80 bytes, so each field has room in the line.
void print_record_line(Output& out, const std::uint8_t* record)
{
    Line line = start_line(out);
    if (decimal_date_time(record))
        put_decimal_date_time(line, record);
    else
        line = append_any_date_time(line, record);
    char* volts_end = put_record_volts(line.text + line.length, record);
    *volts_end = ',';
    line.length = static_cast<int>(volts_end + 1 - line.text);
    std::uint8_t serial = record[kSerialUseOffset];
    append_number(line, serial_seconds((serial & 0x0F) + (serial >> 4)), 4);
    end_line(out, line);
}

void print_record_lines(Output& out, const std::uint8_t* records, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        print_record_line(out, records + i * kLogRecordSize);
}
