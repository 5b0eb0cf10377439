/*
 * Checks encode_log_record against written-out record bytes and against decode_log_record, so that
 * the two agree on layout, digits and readings. A case goes from RecordContents to bytes through
 * encoded, back through decoded_contents, and both ends are compared as text. Further tests sweep
 * the reading table, values between its readings, and the range of a BCD byte. The tests share no
 * changing state, so their order doesn't matter.
 */
#include "log/record_encoder.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "log/record.h"

namespace {

std::string hex_of(const std::uint8_t* bytes)
{
    std::string hex;
    // Room for a space, two hex digits and the terminating null.
    char pair[4];
    for (int i = 0; i < kLogRecordSize; ++i) {
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : " %02X", bytes[i]);
        hex += pair;
    }
    return hex;
}

// Wraps the array so that a function can return it by value.
struct EncodedRecord {
    std::uint8_t bytes[kLogRecordSize];
};

EncodedRecord encoded(const RecordContents& contents)
{
    // Left uninitialized: the encoder has to write all the bytes, also those at offsets 7, 16, 17
    // and 19, which the expected strings hold as 00.
    EncodedRecord record;
    encode_log_record(contents, record.bytes);
    return record;
}

// Puts the fields in one string, so a single comparison covers them and a failure shows both
// records whole. The serial counts appear only as their sum, since decoding doesn't give them
// separately.
std::string text_of(const RecordContents& c)
{
    const BatteryFigures& b = c.battery;
    return std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
           std::to_string(c.date.day) + " " + std::to_string(c.hour) + ":" +
           std::to_string(c.minute) + ":" + std::to_string(c.second) + " " +
           std::to_string(b.main_average) + "/" + std::to_string(b.main_highest) + "/" +
           std::to_string(b.main_lowest) + " " + std::to_string(b.sub_average) + "/" +
           std::to_string(b.sub_highest) + "/" + std::to_string(b.sub_lowest) + " serial " +
           std::to_string(c.serial_low + c.serial_high);
}

// The decoding in the encoder's terms; the serial counts come back as
// their sum, given here as the low count.
RecordContents decoded_contents(const std::uint8_t* bytes)
{
    DecodedRecord r = decode_log_record(bytes);
    // Two counts of at most 15 add up to at most 30, so the cast loses nothing.
    return {r.date,   r.hour,    r.minute,
            r.second, r.battery, static_cast<std::uint8_t>(r.serial_units),
            0};
}

RecordContents with_serial_as_sum(RecordContents c)
{
    c.serial_low = static_cast<std::uint8_t>(c.serial_low + c.serial_high);
    c.serial_high = 0;
    return c;
}

struct EncodingCase {
    const char* name;
    RecordContents contents;
    const char* bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class EncodingTest : public testing::TestWithParam<EncodingCase> {};

// The bytes written, and the contents their decoding gives back.
TEST_P(EncodingTest, WritesTheBytesWhoseDecodingGivesTheContentsBack)
{
    EncodedRecord record = encoded(GetParam().contents);
    EXPECT_EQ(hex_of(record.bytes), GetParam().bytes);
    EXPECT_EQ(text_of(decoded_contents(record.bytes)),
              text_of(with_serial_as_sum(GetParam().contents)));
}

// A BCD value v takes v / 10 as its high digit, up to 15, and the rest as its low digit: 149 is
// E9, while 160 is FA (15 * 10 + 10). The year splits into hundreds and remainder the same way,
// with hundreds stopping at 165: 16599 is FF 99 and 16665 is FF FF. Averages are little-endian
// two's complement, so 2650 is 5A 0A. The serial byte holds the high count in its upper digit:
// counts 1 and 2 give 21.
INSTANTIATE_TEST_SUITE_P(
    Records, EncodingTest,
    testing::Values(
        // 2.65 V, highest 2.66, lowest 2.64; 2.93 V, 2.94, 2.91; 60 seconds.
        EncodingCase{"Example",
                     {{1997, 4, 2}, 9, 40, 0, {2650, 266, 264, 2930, 294, 291}, 1, 2},
                     "19 97 04 02 09 40 00 00 5A 0A 72 0B 28 27 32 31 00 00 21 00"},
        EncodingCase{"LeastOfEveryField",
                     {{0, 0, 0}, 0, 0, 0, {-32768, 157, 157, -32768, 157, 157}, 0, 0},
                     "00 00 00 00 00 00 00 00 00 80 00 80 00 00 00 00 00 00 00 00"},
        EncodingCase{"MostOfEveryField",
                     {{16665, 165, 165}, 165, 165, 165, {32767, 857, 857, 32767, 857, 857}, 15, 15},
                     "FF FF FF FF FF FF FF 00 FF 7F FF 7F FF FF FF FF 00 00 FF 00"},
        EncodingCase{"TwoDigitsEnd",
                     {{9999, 99, 9}, 10, 59, 59, {-1, 266, 329, 0, 502, 675}, 0, 1},
                     "99 99 99 09 10 59 59 00 FF FF 00 00 28 3F 7E BD 00 00 10 00"},
        EncodingCase{"TensDigitPastNine",
                     {{10000, 100, 149}, 150, 159, 160, {256, 159, 162, 255, 854, 851}, 15, 0},
                     "A0 00 A0 E9 F0 F9 FA 00 00 01 FF 00 01 02 FE FD 00 00 0F 00"},
        EncodingCase{"HundredsAsFarAsTheyGo",
                     {{16599, 1, 1}, 23, 0, 0, {6500, 599, 599, 3000, 299, 299}, 0, 0},
                     "FF 99 01 01 23 00 00 00 64 19 B8 0B A1 A1 34 34 00 00 00 00"}),
    [](const auto& info) { return info.param.name; });

// The 256 readings are distinct, so each goes back to the one byte giving it.
TEST(ReadingEncodingTest, EveryByteComesBackFromItsReading)
{
    // An int counter, because an 8-bit one would wrap after 255 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        std::int16_t reading = kReadingOfByte[b];
        RecordContents contents{
            {1997, 1, 1}, 0, 0, 0, {0, reading, reading, 0, reading, reading}, 0, 0};
        EncodedRecord record = encoded(contents);
        for (int offset :
             {kMainHighestOffset, kMainLowestOffset, kSubHighestOffset, kSubLowestOffset})
            ASSERT_EQ(record.bytes[offset], b) << "reading " << reading << " at " << offset;
    }
}

struct NearestCase {
    int hundredths;
    int byte;
};

// Bytes 0, 1 and 2 give 157, 159 and 162; 254 and 255 give 854 and 857.
TEST(ReadingEncodingTest, OtherValuesTakeTheByteOfTheNearestReading)
{
    // 158 is equally far from 157 and 159 and takes the lower byte, 0. Values beyond either end of
    // the table take its first or last byte.
    const NearestCase cases[] = {{-32768, 0}, {0, 0},     {156, 0},   {158, 0},   {160, 1},
                                 {161, 2},    {855, 254}, {856, 255}, {858, 255}, {32767, 255}};
    for (const NearestCase& c : cases) {
        auto reading = static_cast<std::int16_t>(c.hundredths);
        RecordContents contents{{1997, 1, 1}, 0, 0, 0, {0, reading, 0, 0, 0, 0}, 0, 0};
        EXPECT_EQ(encoded(contents).bytes[kMainHighestOffset], c.byte) << c.hundredths;
    }
}

// Every value that a BCD byte can give is written to a byte giving it.
TEST(BcdEncodingTest, EveryValueComesBack)
{
    for (int v = 0; v <= 165; ++v) {
        auto value = static_cast<std::int16_t>(v);
        auto small = static_cast<std::uint8_t>(v);
        // The readings are 157 because 0 would come back as 157, the lowest reading, and the texts
        // would differ.
        RecordContents contents{{value, small, small},      value, value, value,
                                {0, 157, 157, 0, 157, 157}, 0,     0};
        EXPECT_EQ(text_of(decoded_contents(encoded(contents).bytes)), text_of(contents)) << v;
    }
}

}  // namespace
