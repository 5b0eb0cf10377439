// The calendar against the standard library's: every day number,
// date and weekday from 1600 to 2400, and which dates are calendar dates.
#include <gtest/gtest.h>

#include <chrono>

#include "history/calendar.h"

namespace {

// Walks one day at a time and holds each conversion against std::chrono, there and back; an ASSERT
// ends the walk at the first mismatch.
TEST(PageCalendarTest, DayNumbersDatesAndWeekdaysAsTheStandardCalendar)
{
    using namespace std::chrono;
    const sys_days first{year{1600} / January / 1}, last{year{2400} / December / 31};
    for (sys_days day = first; day <= last; day += days{1}) {
        const year_month_day ymd{day};
        // chrono's month and day convert explicitly to unsigned only, hence the double casts.
        const Date date = {static_cast<std::int16_t>(int(ymd.year())),
                           static_cast<std::uint8_t>(unsigned(ymd.month())),
                           static_cast<std::uint8_t>(unsigned(ymd.day()))};
        // Days since 1970/01/01, so negative for earlier dates.
        const long number = day.time_since_epoch().count();
        ASSERT_TRUE(is_calendar_date(date)) << number;
        ASSERT_EQ(day_number_of(date), number);
        ASSERT_EQ(date_key(date_of_day_number(number)), date_key(date)) << number;
        // ISO counts Monday 1 to Sunday 7; less one, weekday_of runs from Monday 0 to Sunday 6.
        ASSERT_EQ(weekday_of(number), int(weekday{day}.iso_encoding()) - 1) << number;
        // Qualified because the local `last` hides chrono's.
        ASSERT_EQ(days_in_month(date.year, date.month),
                  int(unsigned((ymd.year() / ymd.month() / std::chrono::last).day())));
    }
}

TEST(PageCalendarTest, DatesOffTheCalendar)
{
    const Date off[] = {{1997, 13, 1},  {1997, 0, 1},     {1997, 1, 0}, {1997, 4, 31},
                        {1900, 2, 29},  {1997, 2, 29},    {0, 1, 1},    {1997, 20, 10},
                        {1997, 5, 165}, {16665, 165, 165}};
    for (const Date& date : off)
        EXPECT_FALSE(is_calendar_date(date))
            << date.year << "/" << int(date.month) << "/" << int(date.day);
    EXPECT_TRUE(is_calendar_date({2000, 2, 29}));
    // The year 16665 itself is accepted, so {16665, 165, 165} above fails by its month and day.
    EXPECT_TRUE(is_calendar_date({16665, 12, 31}));
}

// The days of a list in date order, whatever the log's order, and those
// without a calendar date counted apart.
TEST(PageCalendarTest, PlacedDaysInDateOrder)
{
    DayList list;
    for (Date date : {Date{1998, 1, 2}, Date{1997, 13, 1}, Date{1997, 12, 31}, Date{1998, 1, 1}}) {
        DayEntry day = {};
        day.date = date;
        list.days.push_back(day);
    }
    // Taken once the list is full: the placed days point into list.days, and a later push_back
    // could move the entries.
    const PlacedDays placed = placed_days_of(list);
    EXPECT_EQ(placed.left_out, 1u);
    ASSERT_EQ(placed.days.size(), 3u);
    EXPECT_EQ(placed.days[0].day, &list.days[2]);
    EXPECT_EQ(placed.days[1].day, &list.days[3]);
    EXPECT_EQ(placed.days[2].day, &list.days[0]);
    // 1997/12/31 to 1998/01/02, across the year's end.
    EXPECT_EQ(placed.days[2].day_number - placed.days[0].day_number, 2);
    // The starting day is included: 1998/01/01 and 1998/01/02 remain.
    EXPECT_EQ(placed_days_from(placed.days, placed.days[1].day_number).size(), 2u);
}

}  // namespace
