/*
 * Tests the functions that build one line of a report in a fixed buffer: numbers padded with
 * spaces or zeros, volts and plain text. Expected texts are written out by hand for chosen cases
 * and taken from printf for wide ranges of values and widths. Other tests start with a partly
 * filled line to see that text is cut at the end of the buffer and that nothing is written beyond
 * it. The last one builds lines directly in an output's buffer and compares what is captured after
 * a flush.
 */
#include "report/line.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/printf_reference.h"

namespace {

// Returns a string copy, since the text of the line lives in the local room and is gone after the
// return.
std::string number_text(std::int64_t value, int width)
{
    LineRoom room;
    Line line = line_in(room);
    append_number(line, value, width);
    return std::string(line_text(line));
}

std::string zero_padded_text(std::int64_t value, int width)
{
    LineRoom room;
    Line line = line_in(room);
    append_number(line, value, width, Padding::zeros);
    return std::string(line_text(line));
}

// Values where the number of digits changes, and the ends of 16 and 64 bits.
const std::int64_t kBoundaryValues[] = {0,
                                        1,
                                        9,
                                        10,
                                        99,
                                        100,
                                        999,
                                        1000,
                                        9999,
                                        10000,
                                        32767,
                                        32768,
                                        65535,
                                        999999999,
                                        1000000000,
                                        2147483647,
                                        2147483648LL,
                                        999999999999LL,
                                        1000000000000LL,
                                        INT64_MAX,
                                        -1,
                                        -9,
                                        -10,
                                        -99,
                                        -100,
                                        -32768,
                                        -32769,
                                        -2147483648LL,
                                        -2147483649LL,
                                        INT64_MIN + 1,
                                        INT64_MIN};

}  // namespace

// The width is a minimum and never cuts a number. Zeros go between the sign and the digits, spaces
// before the sign: -5 in four places is "-005" or "  -5".
TEST(AppendNumbers, PaddedWithSpacesOrZeros)
{
    struct Case {
        std::int64_t value;
        int width;
        const char* spaces;  // append_number
        const char* zeros;   // the same with Padding::zeros
    };
    const Case cases[] = {
        {60, 4, "  60", "0060"},
        {0, 4, "   0", "0000"},
        {4, 2, " 4", "04"},
        {59, 2, "59", "59"},
        {1997, 4, "1997", "1997"},
        {165, 2, "165", "165"},  // wider than the width: all digits
        {12345, 2, "12345", "12345"},
        {-5, 2, "-5", "-5"},
        {-5, 4, "  -5", "-005"},  // the sign takes one of the width's places
        {-1234, 4, "-1234", "-1234"},
        {7, 1, "7", "7"},
        {INT64_MAX, 4, "9223372036854775807", "9223372036854775807"},
        {INT64_MIN, 4, "-9223372036854775808", "-9223372036854775808"},
        {INT64_MIN, 22, "  -9223372036854775808", "-009223372036854775808"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number_text(c.value, c.width), c.spaces) << c.value << " width " << c.width;
        EXPECT_EQ(zero_padded_text(c.value, c.width), c.zeros) << c.value << " width " << c.width;
    }
}

// Widths up to 24 go past the longest value, INT64_MIN with its 20 characters, so even that one
// gets padding.
TEST(AppendNumbers, MatchPrintfAtEveryBoundaryAndWidth)
{
    for (std::int64_t value : kBoundaryValues) {
        for (int width = 1; width <= 24; ++width) {
            EXPECT_EQ(number_text(value, width), printf_text("%*lld", value, width))
                << value << " width " << width;
            EXPECT_EQ(zero_padded_text(value, width), printf_text("%0*lld", value, width))
                << value << " width " << width;
        }
    }
    // Width 0 asks for no padding, so the digits stand alone.
    EXPECT_EQ(number_text(7, 0), "7");
}

TEST(AppendNumbers, DecimalTakesAsManyCharactersAsTheValueHas)
{
    for (std::int64_t value : kBoundaryValues) {
        // Both signs of a value are tried, except that INT64_MIN has no positive counterpart in 64
        // bits; negating it would overflow, so it is used as it is.
        for (std::int64_t signed_value : {value, value == INT64_MIN ? value : -value}) {
            LineRoom room;
            Line line = line_in(room);
            append_decimal(line, signed_value);
            EXPECT_EQ(line_text(line), printf_text("%*lld", signed_value, 0)) << signed_value;
        }
    }
}

// Numbers that fill their field or less are written digit by digit in
// place, others apart: every number up to five digits in fields up to ten
// wide, and the numbers just past them, as printf writes them, with the
// line empty, half full and nearly full.
TEST(AppendNumbers, EveryShortNumberMatchesPrintf)
{
    for (int filled : {0, 100, 123}) {
        // The upper end goes 21 numbers into six digits, and the negative ones cover one and two
        // digits with a sign.
        for (std::int64_t value = -20; value <= 100020; ++value) {
            for (int width = 0; width <= 10; ++width) {
                LineRoom spaces_room, zeros_room;
                // Setting the length by hand makes the line look already filled, without any text
                // being appended first.
                Line spaces = {spaces_room.text, filled}, zeros = {zeros_room.text, filled};
                append_number(spaces, value, width);
                append_number(zeros, value, width, Padding::zeros);
                // What printf gives is cut to the places left in the line, because a number that
                // does not fit loses its last characters.
                std::string expected_spaces =
                    printf_text("%*lld", value, width).substr(0, kLineBufferSize - filled);
                std::string expected_zeros =
                    printf_text("%0*lld", value, width).substr(0, kLineBufferSize - filled);
                // The leading characters were never written by this test, so they are dropped
                // before comparing.
                ASSERT_EQ(std::string(line_text(spaces)).substr(filled), expected_spaces)
                    << value << " width " << width;
                ASSERT_EQ(std::string(line_text(zeros)).substr(filled), expected_zeros)
                    << value << " width " << width;
            }
        }
    }
}

TEST(AppendVolts, TwoDecimalVoltsOfEitherUnit)
{
    struct Case {
        std::int16_t value;
        VoltsUnit unit;
        const char* text;
    };
    // Millivolts are rounded to two decimals, with a third decimal of 5 going up in 6505, "6.51".
    // A value that rounds to zero keeps its sign, so -1 gives "-0.00". Hundredths need no
    // rounding, only the point: 266 is "2.66".
    const Case cases[] = {
        {6505, VoltsUnit::millivolts, "6.51"},     {2650, VoltsUnit::millivolts, "2.65"},
        {-32768, VoltsUnit::millivolts, "-32.77"}, {-1, VoltsUnit::millivolts, "-0.00"},
        {266, VoltsUnit::hundredths, "2.66"},      {32767, VoltsUnit::hundredths, "327.67"},
    };
    for (const Case& c : cases) {
        LineRoom room;
        Line line = line_in(room);
        append_volts_text(line, volts_text(c.value, c.unit));
        EXPECT_EQ(line_text(line), c.text) << c.value;
    }
}

// Volts near the end of a line are cut there like any text.
TEST(AppendVolts, CutAtTheEndOfTheLine)
{
    // "-327.68" has seven characters, so the room runs from two places to spare down to none. With
    // three places left, only "-32" is kept.
    for (int filled = kLineBufferSize - 9; filled <= kLineBufferSize; ++filled) {
        LineRoom room;
        Line line = {room.text, filled};
        append_volts_text(line, volts_text(-32768, VoltsUnit::hundredths));
        EXPECT_EQ(
            std::string(line_text(line)).substr(static_cast<std::size_t>(filled)),
            std::string("-327.68").substr(0, static_cast<std::size_t>(kLineBufferSize - filled)))
            << filled;
    }
}

TEST(Line, AppendersBuildALineLeftToRight)
{
    LineRoom room;
    Line line = line_in(room);
    append_number(line, 1997, 4);
    append_text(line, "/");
    append_number(line, 4, 2, Padding::zeros);
    append_text(line, "/");
    append_number(line, 2, 2, Padding::zeros);
    append_text(line, ",");
    append_volts_text(line, volts_text(2650, VoltsUnit::millivolts));
    append_text(line, ",");
    append_number(line, 60, 4);
    // Appending an empty text must leave the line and its length unchanged.
    append_text(line, "");
    EXPECT_EQ(line_text(line), "1997/04/02,2.65,  60");
    // The length counts just the characters of the text: 10 for the date, 4 for the volts, 4 for
    // the padded number and 2 commas.
    EXPECT_EQ(line.length, 20);
}

TEST(Line, StartsEmpty)
{
    LineRoom room;
    EXPECT_EQ(line_text(line_in(room)), "");
}

TEST(Line, NeverWritesPastItsBuffer)
{
    // The guard comes after the room in memory, so characters written past the room would
    // overwrite its letters.
    struct Guarded {
        LineRoom room;
        char guard[64];
    };
    Guarded g;
    std::memset(g.guard, 'G', sizeof g.guard);
    // The text has to be at least as long as the line's buffer, so that it leaves no room for what
    // is appended next.
    static const std::string long_text(300, 'x');
    Line line = line_in(g.room);
    append_text(line, long_text);
    // A field of 60 characters is shorter than the guard of 64, so a number written just past the
    // room would land within it.
    append_number(line, INT64_MIN, 60);
    append_number(line, INT64_MIN, 60, Padding::zeros);
    append_volts_text(line, volts_text(-32768, VoltsUnit::hundredths));
    EXPECT_LE(line.length, kLineBufferSize);
    // The line may hold nothing but the start of the long text; a digit or sign from the later
    // calls would show up here as a difference.
    EXPECT_EQ(line_text(line), long_text.substr(0, line_text(line).size()));
    EXPECT_EQ(std::string(g.guard, sizeof g.guard), std::string(sizeof g.guard, 'G'));
}

// A line built in the output's own buffer is output with its newline,
// after what came before it, however full the buffer was.
TEST(StartLine, TheLineAndANewlineFollowTheOutputSoFar)
{
    std::string captured;
    static Output out;  // its buffer is large: kept off the stack
    capture_output(out, &captured);
    std::string expected;
    // The fillers range from nothing to one character short of the capacity. The test does not
    // flush between rounds, so a filler also comes after whatever earlier rounds left in the
    // buffer.
    for (std::size_t before : {std::size_t{0}, Output::kCapacity - 200, Output::kCapacity - 100,
                               Output::kCapacity - 1}) {
        const std::string filler(before, 'f');
        put_text(out, filler);
        Line line = start_line(out);
        append_text(line, "1997/04/02");
        end_line(out, line);
        // A line ended without any text gives a bare newline, which is the second one in the
        // expected text.
        end_line(out, start_line(out));
        expected += filler + "1997/04/02\n\n";
    }
    // Text may still wait in the buffer until the flush, so the captured string is compared only
    // after it has succeeded.
    ASSERT_TRUE(flush_output(out));
    EXPECT_EQ(captured, expected);
}
