#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "log/day_list.h"

namespace {

// The mean as the formula gives it, widened and truncated toward zero, with
// no shortcut.
std::int16_t mean_by_formula(std::int16_t mean, std::int64_t count, std::int16_t value)
{
    return static_cast<std::int16_t>((std::int64_t{mean} * count + value) / (count + 1));
}

// Counts of a short day, of long days, and past 16 and 32 bits.
const std::int64_t kCounts[] = {1,     2,     3,     7,     59,     1440,
                                32767, 32768, 65535, 65536, 100000, std::int64_t{1} << 40};

void expect_formula(std::int16_t mean, std::int64_t count, int value)
{
    auto v = static_cast<std::int16_t>(value);
    ASSERT_EQ(running_mean(mean, count, v), mean_by_formula(mean, count, v))
        << "mean " << mean << " count " << count << " value " << value;
}

}  // namespace

TEST(RunningMean, NamedSteps)
{
    struct Case {
        int mean;
        std::int64_t count;
        int value, expected;
    };
    const Case cases[] = {
        {2600, 1, 2605, 2602},                 // two records: 5205 / 2
        {2602, 2, 2610, 2604},                 // three: 7814 / 3
        {2600, 1, 2599, 2599},                 // a lower value pulls the mean down by one
        {2600, 9, 2590, 2599},                 // 25990 / 10 exactly
        {2600, 9, 2589, 2598},                 // just past count + 1 below
        {2600, 9, 2610, 2601},                 // exactly count + 1 above
        {0, 3, 0, 0},          {-5, 1, 5, 0},  // truncated toward zero, not down
        {-5, 2, -4, -4},                       // -14 / 3
        {32767, 1, -32768, 0}, {-32768, 1, -32768, -32768},
    };
    for (const Case& c : cases)
        EXPECT_EQ(running_mean(static_cast<std::int16_t>(c.mean), c.count,
                               static_cast<std::int16_t>(c.value)),
                  c.expected)
            << c.mean << " after " << c.count << " with " << c.value;
}

// Values within a few of count + 1 around the mean, where the shortcut
// decides, for means across the whole range.
TEST(RunningMean, ValuesNearTheMeanFollowTheFormula)
{
    for (std::int64_t count : kCounts)
        for (int mean = -32768; mean <= 32767; mean += 61) {
            std::int64_t reach = count + 3 < 400 ? count + 3 : 400;
            for (std::int64_t d = -reach; d <= reach; ++d) {
                std::int64_t value = mean + d;
                if (value >= -32768 && value <= 32767)
                    expect_formula(static_cast<std::int16_t>(mean), count, static_cast<int>(value));
            }
        }
}

// Every value against a spread of means, edges included.
TEST(RunningMean, EveryValueFollowsTheFormula)
{
    const std::vector<int> means = {-32768, -32767, -1000, -1,   0,     1,
                                    2,      157,    2600,  6505, 32766, 32767};
    for (std::int64_t count : kCounts)
        for (int mean : means)
            for (int value = -32768; value <= 32767; ++value)
                expect_formula(static_cast<std::int16_t>(mean), count, value);
}
