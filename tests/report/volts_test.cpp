/*
 * Checks how signed 16-bit readings, in thousandths or hundredths of a volt, become text with two
 * decimals. Hand-picked values pin the rounding and the signs. One sweep then holds format_volts
 * to an independent reference over the whole 16-bit range, and a second holds volts_text to
 * format_volts, so the second proves little unless the first passes.
 */
#include "report/volts.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "support/printf_reference.h"

namespace {

std::string formatted(int value, VoltsUnit unit)
{
    // The returned length must leave out the terminating null, as strlen does. A wrong length is
    // reported without ending the test, so the text is still compared by the caller.
    char text[kVoltsTextSize];
    int length = format_volts(static_cast<std::int16_t>(value), unit, text);
    EXPECT_EQ(length, static_cast<int>(std::strlen(text))) << value;
    return text;
}

const char* unit_name(VoltsUnit unit)
{
    return unit == VoltsUnit::millivolts ? "mV" : "hundredths";
}

}  // namespace

TEST(FormatVolts, NamedValues)
{
    struct Case {
        int value;
        VoltsUnit unit;
        const char* text;
    };
    // A half in millivolts does not simply round up: 6505 gives 6.51 but 8075 gives 8.07. A
    // negative value keeps its sign even when it rounds to zero, as -1 does. Hundredths need no
    // rounding.
    const Case cases[] = {
        {6505, VoltsUnit::millivolts, "6.51"},  // 6.5049999999999999 to 16 digits is 6.505
        {6125, VoltsUnit::millivolts, "6.13"},
        {8075, VoltsUnit::millivolts, "8.07"},  // 8.0749999999999993 stays below the half
        {2655, VoltsUnit::millivolts, "2.66"},
        {2650, VoltsUnit::millivolts, "2.65"},
        {1005, VoltsUnit::millivolts, "1.01"},
        {4, VoltsUnit::millivolts, "0.00"},
        {5, VoltsUnit::millivolts, "0.01"},
        {-5, VoltsUnit::millivolts, "-0.01"},
        {-1, VoltsUnit::millivolts, "-0.00"},
        {0, VoltsUnit::millivolts, "0.00"},
        {32767, VoltsUnit::millivolts, "32.77"},
        {-32768, VoltsUnit::millivolts, "-32.77"},
        {0, VoltsUnit::hundredths, "0.00"},
        {5, VoltsUnit::hundredths, "0.05"},
        {-5, VoltsUnit::hundredths, "-0.05"},
        {157, VoltsUnit::hundredths, "1.57"},
        {329, VoltsUnit::hundredths, "3.29"},
        {857, VoltsUnit::hundredths, "8.57"},
        {32767, VoltsUnit::hundredths, "327.67"},
        {-32768, VoltsUnit::hundredths, "-327.68"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatted(c.value, c.unit), c.text) << c.value << " " << unit_name(c.unit);
}

TEST(FormatVolts, EveryValueOfBothUnitsMatchesTheDecimalRule)
{
    for (VoltsUnit unit : {VoltsUnit::millivolts, VoltsUnit::hundredths})
        for (int value = INT16_MIN; value <= INT16_MAX; ++value)
            ASSERT_EQ(formatted(value, unit), reference_volts(value, unit))
                << value << " " << unit_name(unit);
}

TEST(VoltsText, EveryValueOfBothUnitsEqualsFormatVolts)
{
    for (VoltsUnit unit : {VoltsUnit::millivolts, VoltsUnit::hundredths})
        for (int value = INT16_MIN; value <= INT16_MAX; ++value)
            ASSERT_EQ(text_of(volts_text(static_cast<std::int16_t>(value), unit)),
                      formatted(value, unit))
                << value << " " << unit_name(unit);
}

TEST(VoltsText, RepeatedCallsGiveTheSameText)
{
    // The same number is asked for in one unit, then the other, then the first again, so a result
    // kept from an earlier call under the number alone would show up here.
    EXPECT_EQ(text_of(volts_text(6505, VoltsUnit::millivolts)), "6.51");
    EXPECT_EQ(text_of(volts_text(6505, VoltsUnit::hundredths)), "65.05");
    EXPECT_EQ(text_of(volts_text(6505, VoltsUnit::millivolts)), "6.51");
}
