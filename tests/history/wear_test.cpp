// The wear of the charges: which charges count, their medians by year and
// by quarter, the table's years and what a charge gives now against the
// first year, on charges and days made here with known figures.
#include <gtest/gtest.h>

#include <vector>

#include "history/wear.h"

namespace {

constexpr int kInterval = 5;

// A charge of `records` records from `date`, its average falling `fall` mV.
BatteryPeriod charge_of(Date date, std::uint64_t records, int fall)
{
    BatteryPeriod charge = {};
    charge.first.date = date;
    charge.first.battery.main_average = 6800;
    charge.last.date = date;
    charge.last.battery.main_average = static_cast<std::int16_t>(6800 - fall);
    charge.records = records;
    charge.days = 1;
    return charge;
}

// Days of 12 records and 3 serial units each, on `dates`.
struct MadeDays {
    std::vector<DayEntry> entries;
    PlacedDays placed;
};

MadeDays days_on(const std::vector<Date>& dates)
{
    MadeDays made;
    for (const Date& date : dates) {
        DayEntry day = {};
        day.date = date;
        day.record_count = 12;
        day.serial_units = 3;
        made.entries.push_back(day);
    }
    for (const DayEntry& day : made.entries)
        made.placed.days.push_back({day_number_of(day.date), &day});
    return made;
}

TEST(WearTest, MediansOfTheCompleteChargesByYear)
{
    const std::vector<BatteryPeriod> charges = {
        charge_of({2001, 2, 1}, 12, 100),  // 60 minutes, 100.0 mV/h
        charge_of({2001, 5, 1}, 24, 100),  // 120 minutes, 50.0
        charge_of({2001, 9, 1}, 36, 90),   // 180 minutes, 30.0
        charge_of({2002, 13, 1}, 24, 10),  // no calendar date: left out
        charge_of({2002, 3, 1}, 12, 33),   // 60 minutes, 33.0
        charge_of({2002, 4, 1}, 25, 100),  // 125 minutes, 48.0
        charge_of({2004, 6, 1}, 600, 10),  // in use: left out
    };
    MadeDays days = days_on({{2001, 1, 1}, {2001, 12, 31}, {2002, 6, 1}, {2004, 6, 1}});
    const Wear wear =
        wear_of({charges.data(), charges.size(), 1}, charges.size(), days.placed, kInterval);
    EXPECT_EQ(wear.charges.size(), 5u);
    EXPECT_FALSE(wear.by_quarter);  // 2001/01/01 to 2004/06/01: over three years
    ASSERT_EQ(wear.line.size(), 2u);
    EXPECT_EQ(wear.line[0].year, 2001);
    EXPECT_EQ(wear.line[0].median_minutes, 120);
    EXPECT_EQ(wear.line[0].median_fall_tenths, 500);
    EXPECT_EQ(wear.line[1].median_minutes, 92);  // (60 + 125) / 2, truncated
    EXPECT_EQ(wear.line[1].median_fall_tenths, 405);
    EXPECT_EQ(wear.line[1].first_day, day_number_of({2002, 1, 1}));
    EXPECT_EQ(wear.line[1].end_day, day_number_of({2003, 1, 1}));
    // The table: every year of the days, 2004's without a complete charge.
    ASSERT_EQ(wear.years.size(), 3u);
    const std::int64_t years[] = {2001, 2002, 2004};
    const std::size_t counts[] = {3, 2, 0};
    const std::uint64_t records[] = {24, 12, 12};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(wear.years[i].charges.year, years[i]);
        EXPECT_EQ(wear.years[i].charges.charges, counts[i]);
        EXPECT_EQ(wear.years[i].records, records[i]);
        EXPECT_EQ(wear.years[i].serial_units, records[i] / 4);
    }
    // The first year's 3 against the last 5, all of them.
    ASSERT_TRUE(wear.now.known);
    EXPECT_EQ(wear.now.first_year_charges, 3u);
    EXPECT_EQ(wear.now.first_year_minutes, 120);
    EXPECT_EQ(wear.now.now_minutes, 120);  // 60, 60, 120, 125, 180
}

TEST(WearTest, QuartersUnderThreeYearsAndTooFewToCompare)
{
    const std::vector<BatteryPeriod> charges = {
        charge_of({2001, 1, 5}, 12, 100), charge_of({2001, 2, 5}, 24, 100),
        charge_of({2001, 7, 5}, 36, 100), charge_of({2002, 2, 1}, 48, 100),
        charge_of({2002, 3, 1}, 60, 100)};
    MadeDays days = days_on({{2001, 1, 5}, {2002, 3, 1}});
    // Numbered from 3 of 9: every one complete.
    const Wear wear = wear_of({charges.data(), charges.size(), 3}, 9, days.placed, kInterval);
    EXPECT_TRUE(wear.by_quarter);
    ASSERT_EQ(wear.line.size(), 3u);  // 2001 Q1, 2001 Q3, 2002 Q1
    EXPECT_EQ(wear.line[0].first_day, day_number_of({2001, 1, 1}));
    EXPECT_EQ(wear.line[0].end_day, day_number_of({2001, 4, 1}));
    EXPECT_EQ(wear.line[0].median_minutes, 90);
    EXPECT_EQ(wear.line[1].first_day, day_number_of({2001, 7, 1}));
    EXPECT_EQ(wear.line[2].median_minutes, 270);
    EXPECT_EQ(wear.years.size(), 2u);  // the table stays by year
    // Three charges in the first 365 days: enough; the last 5 are all five.
    ASSERT_TRUE(wear.now.known);
    EXPECT_EQ(wear.now.first_year_minutes, 120);
    EXPECT_EQ(wear.now.now_minutes, 180);
    EXPECT_EQ(wear.now.now_charges, 5u);
    // Three complete charges: "now" is the median of those three.
    const Wear three = wear_of({charges.data(), 4, 1}, 4, days.placed, kInterval);
    ASSERT_TRUE(three.now.known);
    EXPECT_EQ(three.now.now_charges, 3u);
    EXPECT_EQ(three.now.now_minutes, 120);
    // Two complete charges are too few.
    const Wear two = wear_of({charges.data(), 3, 1}, 3, days.placed, kInterval);
    EXPECT_EQ(two.charges.size(), 2u);
    EXPECT_FALSE(two.now.known);
    // So are two in the first year, however many after it.
    MadeDays later = days_on({{2000, 3, 1}, {2002, 3, 1}});
    const Wear late = wear_of({charges.data(), charges.size(), 1}, 9, later.placed, kInterval);
    EXPECT_EQ(late.now.first_year_charges, 2u);
    EXPECT_FALSE(late.now.known);
    // No days, no wear.
    EXPECT_TRUE(
        wear_of({charges.data(), charges.size(), 1}, 9, PlacedDays{}, kInterval).years.empty());
}

}  // namespace
