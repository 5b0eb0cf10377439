/*
 * Checks the decoding of one fixed-size log record and the table that turns a battery reading byte
 * into hundredths of a volt. The expected readings are worked out here independently, once in
 * exact integer arithmetic and once in extended precision, and compared with the table for all 256
 * bytes. The decoder tests build a record as a byte string, usually all zeros with one or two
 * bytes replaced, decode it and compare the resulting figures. A last group checks isolation:
 * bytes without a meaning change nothing, and each other byte changes one field alone.
 */
#include "log/record.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/log_builder.h"

namespace {

// The constants of the reading conversion, as the logger's documentation gives them.
constexpr double kVoltsPerStep = 0.027460317460317456;  // (3.3 - 1.57) / 63
constexpr double kLowestVolts = 1.57;
constexpr double kHundredthsPerVolt = 100.0;

// The exact sum needs more than 64 bits: numerators stay below 2^53, but 255 steps plus the
// shifted base, times 100, can pass 2^68. __extension__ keeps pedantic builds from warning about
// the non-standard type.
__extension__ typedef __int128 Wide;

// A double as an integer numerator over 2^shift, exactly.
struct Dyadic {
    Wide numerator;
    int shift;
};

// frexp gives a fraction in [0.5, 1), so scaling it by 2^53 yields an integer with nothing lost.
// For 1.57 the exponent is 1 and the shift 52; for the step the exponent is -5 and the shift 58.
// The value must be finite, and small enough that the shift does not go negative.
Dyadic dyadic_of(double value)
{
    int exponent = 0;
    double fraction = std::frexp(value, &exponent);
    return {static_cast<Wide>(std::ldexp(fraction, DBL_MANT_DIG)), DBL_MANT_DIG - exponent};
}

// The integer part of (b * step + lowest) * 100 in exact rational arithmetic
// on the three double constants.
int exact_reading(int b)
{
    Dyadic step = dyadic_of(kVoltsPerStep);
    Dyadic lowest = dyadic_of(kLowestVolts);
    // Both terms must share the denominator 2^58 before they are added, so the base moves left by
    // 58 - 52 = 6. This relies on the step having the larger shift, as a negative shift count
    // would be undefined.
    Wide sum = b * step.numerator + (lowest.numerator << (step.shift - lowest.shift));
    // The multiplication binds tighter than the shift, so the division by 2^58 comes last and is
    // the only place where anything is dropped. All terms are non-negative, so the shift truncates
    // just as a cast from floating point does.
    return static_cast<int>(sum * static_cast<Wide>(kHundredthsPerVolt) >> step.shift);
}

// The same conversion with every step rounded to a 64-bit significand.
int extended_precision_reading(int b)
{
    // Volatile makes each intermediate a stored long double, so the compiler cannot fuse the
    // multiplication with the addition and skip a rounding.
    volatile long double product =
        static_cast<long double>(b) * static_cast<long double>(kVoltsPerStep);
    volatile long double sum = product + static_cast<long double>(kLowestVolts);
    volatile long double scaled = sum * static_cast<long double>(kHundredthsPerVolt);
    return static_cast<int>(scaled);
}

// The decoder receives a bare pointer and no length, so the string must hold a whole record.
DecodedRecord decoded(const std::string& bytes)
{
    return decode_log_record(reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

// Takes the record by value, so shared constants stay untouched and calls can be nested to set
// several bytes. The offset must lie inside the string.
std::string with_byte(std::string bytes, int offset, int value)
{
    bytes[offset] = static_cast<char>(value);
    return bytes;
}

// Numbers are written without padding, so a month of 4 shows as 4 and a year of 99 as 99, and
// out-of-range figures stay visible.
std::string date_of(const DecodedRecord& e)
{
    return std::to_string(e.date.year) + "-" + std::to_string(e.date.month) + "-" +
           std::to_string(e.date.day) + " " + std::to_string(e.hour) + ":" +
           std::to_string(e.minute) + ":" + std::to_string(e.second);
}

// Digits above 9 are not refused: 0x1A gives 1 * 10 + 10 = 20, and 0xFF gives 165, the largest
// result for a byte.
int bcd_value(int byte) { return (byte >> 4) * 10 + (byte & 0x0F); }

// The figure that the one-byte field at `offset` feeds.
long figure_at(const DecodedRecord& e, int offset)
{
    switch (offset) {
    case kYearHighOffset:
    case kYearLowOffset: return e.date.year;
    case kMonthOffset: return e.date.month;
    case kDayOffset: return e.date.day;
    case kHourOffset: return e.hour;
    case kMinuteOffset: return e.minute;
    case kSecondOffset: return e.second;
    case kMainHighestOffset: return e.battery.main_highest;
    case kMainLowestOffset: return e.battery.main_lowest;
    case kSubHighestOffset: return e.battery.sub_highest;
    case kSubLowestOffset: return e.battery.sub_lowest;
    case kSerialUseOffset: return static_cast<long>(e.serial_units);
    }
    return -1;
}

// That figure for the byte `v` at `offset`, all other bytes 0.
long expected_figure(int offset, int v)
{
    if (offset == kYearHighOffset)
        return bcd_value(v) * 100;
    // The four reading bytes lie next to each other in the record, so a range test covers them; it
    // would break if another field were placed between them.
    if (offset >= kMainHighestOffset && offset <= kSubLowestOffset)
        return exact_reading(v);
    if (offset == kSerialUseOffset)
        return (v & 0x0F) + (v >> 4);
    return bcd_value(v);
}

// Every field of the record.
bool same_figures(const DecodedRecord& a, const DecodedRecord& b)
{
    return a.date.year == b.date.year && a.date.month == b.date.month && a.date.day == b.date.day &&
           a.hour == b.hour && a.minute == b.minute && a.second == b.second &&
           a.battery.main_average == b.battery.main_average &&
           a.battery.main_highest == b.battery.main_highest &&
           a.battery.main_lowest == b.battery.main_lowest &&
           a.battery.sub_average == b.battery.sub_average &&
           a.battery.sub_highest == b.battery.sub_highest &&
           a.battery.sub_lowest == b.battery.sub_lowest && a.serial_units == b.serial_units;
}

// Parentheses matter: braces would select the initializer-list constructor and make a
// two-character string.
const std::string kZeroRecord(kLogRecordSize, '\0');

}  // namespace

TEST(ReadingOfByte, TellingBytes)
{
    struct Case {
        int byte;
        int reading;
    };
    // Bytes 63, 126, 189 and 252 would land on whole hundredths in decimal (63 steps reach 3.30
    // V), but the double step is slightly too small, so truncation gives 329, 502, 675 and 848.
    // Rounding to nearest would already fail at byte 1, where 159.7 becomes 159.
    const Case cases[] = {{0, 157},   {1, 159},   {40, 266},  {63, 329}, {126, 502},
                          {189, 675}, {252, 848}, {254, 854}, {255, 857}};
    for (const Case& c : cases)
        EXPECT_EQ(kReadingOfByte[static_cast<std::uint8_t>(c.byte)], c.reading)
            << "byte " << c.byte;
}

TEST(ReadingOfByte, EveryByteIsTheExactValueTruncated)
{
    for (int b = 0; b <= 255; ++b)
        EXPECT_EQ(kReadingOfByte[static_cast<std::uint8_t>(b)], exact_reading(b)) << "byte " << b;
}

TEST(ReadingOfByte, EveryByteMatchesExtendedPrecisionSteps)
{
    // Where long double has another width, the steps would round differently and the comparison
    // would not test what it is meant to.
    if (LDBL_MANT_DIG != 64)
        GTEST_SKIP() << "long double has no 64-bit significand here";
    for (int b = 0; b <= 255; ++b)
        EXPECT_EQ(kReadingOfByte[static_cast<std::uint8_t>(b)], extended_precision_reading(b))
            << "byte " << b;
}

TEST(DecodeLogRecord, DatesAndTimes)
{
    struct Case {
        const char* bytes;
        const char* date_and_time;
    };
    const Case cases[] = {
        {"19 97 04 02 09 40 00", "1997-4-2 9:40:0"},
        {"20 05 12 31 23 59 59", "2005-12-31 23:59:59"},
        {"00 99 01 01 00 00 00", "99-1-1 0:0:0"},
        {"19 97 1A 3F 24 60 99", "1997-20-45 24:60:99"},  // nothing is validated
    };
    // Each case spells only the seven date and time bytes; zeros fill the rest, since the decoder
    // needs a full record.
    for (const Case& c : cases)
        EXPECT_EQ(date_of(decoded(bytes_of_hex(c.bytes) + std::string(kLogRecordSize - 7, '\0'))),
                  c.date_and_time)
            << c.bytes;
}

TEST(DecodeLogRecord, FiguresOfTheExampleRecord)
{
    // The averages are low byte first: 5A 0A is 0x0A5A = 2650. They count thousandths of a volt
    // while the readings count hundredths, so 0x28 = 40 gives 266. Serial byte 0x21 adds its
    // halves, 2 + 1 = 3.
    DecodedRecord e =
        decoded(bytes_of_hex("19 97 04 02 09 40 00 00 5A 0A 72 0B 28 27 32 31 00 00 21 00"));
    EXPECT_EQ(e.battery.main_average, 2650);
    EXPECT_EQ(e.battery.sub_average, 2930);
    EXPECT_EQ(e.battery.main_highest, 266);
    EXPECT_EQ(e.battery.main_lowest, 264);
    EXPECT_EQ(e.battery.sub_highest, 294);
    EXPECT_EQ(e.battery.sub_lowest, 291);
    EXPECT_EQ(e.serial_units, 3);
}

// Bytes that stand for one figure alone, with the figure each gives.
TEST(DecodeLogRecord, NamedByteValues)
{
    struct Case {
        int offset, byte, figure;
    };
    const Case cases[] = {
        {kMonthOffset, 0x1A, 20},  // BCD digits above 9 count with their value
        {kHourOffset, 0xFF, 165},       {kYearLowOffset, 0x99, 99},  {kYearHighOffset, 0xFF, 16500},
        {kSerialUseOffset, 0x21, 3},  // two counts added, not BCD
        {kSerialUseOffset, 0xFF, 30},   {kSerialUseOffset, 0x10, 1}, {kSerialUseOffset, 0x00, 0},
        {kMainHighestOffset, 255, 857}, {kMainLowestOffset, 0, 157}, {kSubHighestOffset, 63, 329},
        {kSubLowestOffset, 189, 675},
    };
    for (const Case& c : cases)
        EXPECT_EQ(figure_at(decoded(with_byte(kZeroRecord, c.offset, c.byte)), c.offset), c.figure)
            << "offset " << c.offset << " byte " << c.byte;
    // The two year bytes are added without a carry limit: 165 * 100 + 165 = 16665.
    EXPECT_EQ(
        decoded(with_byte(with_byte(kZeroRecord, kYearHighOffset, 0xFF), kYearLowOffset, 0xFF))
            .date.year,
        16665);
}

TEST(DecodeLogRecord, EveryValueOfEachOneByteField)
{
    const int offsets[] = {kYearHighOffset,   kYearLowOffset,     kMonthOffset,
                           kDayOffset,        kHourOffset,        kMinuteOffset,
                           kSecondOffset,     kMainHighestOffset, kMainLowestOffset,
                           kSubHighestOffset, kSubLowestOffset,   kSerialUseOffset};
    // All other bytes stay 0, which is what lets the expected year be computed from a single byte.
    for (int offset : offsets)
        for (int v = 0; v <= 255; ++v)
            EXPECT_EQ(figure_at(decoded(with_byte(kZeroRecord, offset, v)), offset),
                      expected_figure(offset, v))
                << "offset " << offset << " byte " << v;
}

TEST(DecodeLogRecord, AveragesAreSignedLittleEndianWords)
{
    struct Case {
        int low;
        int high;
        int millivolts;
    };
    // The values sit at the byte boundary and the sign change: 00 80 is 0x8000, read as -32768.
    // Swapped bytes would show up, as 5A 0A would then give 23050.
    const Case cases[] = {{0x00, 0x00, 0},      {0xFF, 0x00, 255},   {0x00, 0x01, 256},
                          {0x5A, 0x0A, 2650},   {0xFF, 0x7F, 32767}, {0x00, 0x80, -32768},
                          {0x01, 0x80, -32767}, {0xFF, 0xFF, -1},    {0x00, 0xFF, -256}};
    for (const Case& c : cases) {
        std::string main = with_byte(with_byte(kZeroRecord, kMainAverageOffset, c.low),
                                     kMainAverageOffset + 1, c.high);
        std::string sub = with_byte(with_byte(kZeroRecord, kSubAverageOffset, c.low),
                                    kSubAverageOffset + 1, c.high);
        EXPECT_EQ(decoded(main).battery.main_average, c.millivolts)
            << "bytes " << c.low << " " << c.high;
        EXPECT_EQ(decoded(sub).battery.sub_average, c.millivolts)
            << "bytes " << c.low << " " << c.high;
    }
}

TEST(DecodeLogRecord, EveryAverageWord)
{
    // The counter is an int because a 16-bit one would wrap at 0xFFFF and never end the loop.
    for (int word = 0; word <= 0xFFFF; ++word) {
        LogRecordFields fields;
        fields.main_average = static_cast<std::uint16_t>(word);
        // The second average gets the complement, which can never equal the first, so mixing up
        // the two fields fails for every word.
        fields.sub_average = static_cast<std::uint16_t>(0xFFFF - word);
        DecodedRecord e = decoded(record_bytes(fields));
        // ASSERT stops at the first wrong word instead of printing up to 65,536 failures.
        ASSERT_EQ(e.battery.main_average, static_cast<std::int16_t>(word)) << "word " << word;
        ASSERT_EQ(e.battery.sub_average, static_cast<std::int16_t>(0xFFFF - word))
            << "word " << word;
    }
}

TEST(DecodeLogRecord, UnusedBytesChangeNothing)
{
    // The base record has figures in its fields, so an unused byte that leaked into one would be
    // compared against real values, not just zeros.
    const std::string base =
        bytes_of_hex("19 97 04 02 09 40 00 00 5A 0A 72 0B 28 27 32 31 00 00 21 00");
    const DecodedRecord expected = decoded(base);
    const int unused[] = {kUnusedAfterTimeOffset, kUnusedAfterReadingsOffset,
                          kUnusedAfterReadingsOffset + 1, kUnusedLastOffset};
    for (int offset : unused)
        for (int v = 0; v <= 255; ++v)
            EXPECT_TRUE(same_figures(decoded(with_byte(base, offset, v)), expected))
                << "offset " << offset << " value " << v;
}

// Each byte reaches its own field and no other: the fields that differ from
// an all-zero record when one byte is set.
TEST(DecodeLogRecord, NoByteReachesAnotherField)
{
    // Indexed by byte offset; an empty string marks a byte that feeds no field. The trailing
    // spaces must match the names appended below.
    const char* expected[kLogRecordSize] = {"year ",
                                            "year ",
                                            "month ",
                                            "day ",
                                            "hour ",
                                            "minute ",
                                            "second ",
                                            "",
                                            "main_average ",
                                            "main_average ",
                                            "sub_average ",
                                            "sub_average ",
                                            "main_highest ",
                                            "main_lowest ",
                                            "sub_highest ",
                                            "sub_lowest ",
                                            "",
                                            "",
                                            "serial_units ",
                                            ""};
    const DecodedRecord zero = decoded(kZeroRecord);
    for (int offset = 0; offset < kLogRecordSize; ++offset) {
        // 0x11 has both halves set and changes every kind of field from its zero value: BCD gives
        // 11, a reading goes from 157 to 203, and the serial count becomes 2.
        DecodedRecord e = decoded(with_byte(kZeroRecord, offset, 0x11));
        // Collects the name of each field that differs, so a byte reaching a second field makes
        // the string longer than expected and the failure names both.
        std::string changed;
        if (e.date.year != zero.date.year)
            changed += "year ";
        if (e.date.month != zero.date.month)
            changed += "month ";
        if (e.date.day != zero.date.day)
            changed += "day ";
        if (e.hour != zero.hour)
            changed += "hour ";
        if (e.minute != zero.minute)
            changed += "minute ";
        if (e.second != zero.second)
            changed += "second ";
        if (e.battery.main_average != zero.battery.main_average)
            changed += "main_average ";
        if (e.battery.sub_average != zero.battery.sub_average)
            changed += "sub_average ";
        if (e.battery.main_highest != zero.battery.main_highest)
            changed += "main_highest ";
        if (e.battery.main_lowest != zero.battery.main_lowest)
            changed += "main_lowest ";
        if (e.battery.sub_highest != zero.battery.sub_highest)
            changed += "sub_highest ";
        if (e.battery.sub_lowest != zero.battery.sub_lowest)
            changed += "sub_lowest ";
        if (e.serial_units != zero.serial_units)
            changed += "serial_units ";
        EXPECT_EQ(changed, expected[offset]) << "offset " << offset;
    }
}
