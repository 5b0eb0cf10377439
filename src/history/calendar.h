// The calendar that the battery history and the page's charts over days use.
//
// A date is a calendar date when its month is 1 to 12 and its day lies in
// that month of that year (Gregorian, any year from 1). Each calendar date
// has a day number, the days since 1970-01-01, so that a difference of day
// numbers is a count of days and the days of a log can be put in date order
// whatever order the log holds them in. Days whose date is no calendar date
// have no place on an axis: they are counted, and left to the tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "log/day_list.h"
#include "log/record.h"

bool is_calendar_date(const Date& date);

int days_in_month(int year, int month);

// The day number of a calendar date.
std::int64_t day_number_of(const Date& date);

// The calendar date of a day number.
Date date_of_day_number(std::int64_t day_number);

// 0 for Monday to 6 for Sunday.
int weekday_of(std::int64_t day_number);

// The months since year 0 of a date, year * 12 + month - 1: consecutive
// months have consecutive indexes.
inline std::int64_t month_index_of(const Date& date)
{
    return std::int64_t{date.year} * 12 + date.month - 1;
}

// A day of the log at its place on the calendar.
struct PlacedDay {
    std::int64_t day_number;
    const DayEntry* day;
};

// The days of a list that have a calendar date, in date order, and how many
// were left out for having none.
struct PlacedDays {
    std::vector<PlacedDay> days;
    std::size_t left_out = 0;
};

PlacedDays placed_days_of(const DayList& list);

// The placed days from day number `first` on: a tail of `placed`.
std::vector<PlacedDay> placed_days_from(const std::vector<PlacedDay>& placed, std::int64_t first);

// The days a page covers: from `from` and to `to`, both included, where
// given. Dates compare by year, then month, then day, so that a range also
// takes the dates without a calendar place that lie among its dates.
struct DateRange {
    bool has_from = false;
    Date from = {};
    bool has_to = false;
    Date to = {};
};

inline bool in_range(const DateRange& range, const Date& date)
{
    return (!range.has_from || date_key(date) >= date_key(range.from)) &&
           (!range.has_to || date_key(date) <= date_key(range.to));
}
