/*
 * Converts dates to day numbers and back by integer arithmetic, and orders a log's days with it.
 * The conversions check nothing, so placed_days_of passes each date through is_calendar_date
 * first. Both directions count years from March in eras of 146097 days, so their constants must
 * agree. placed_days_from relies on the order that placed_days_of leaves.
 */
#include "history/calendar.h"

#include <algorithm>

bool is_calendar_date(const Date& date)
{
    // The month is tested before days_in_month, which uses it as a table index.
    return date.year >= 1 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= days_in_month(date.year, date.month);
}

int days_in_month(int year, int month)
{
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Counted in eras of 400 years from 1 March of year 0, so that the leap day
// is the last of its year.
std::int64_t day_number_of(const Date& date)
{
    std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
    std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    std::int64_t year_of_era = year - era * 400;
    std::int64_t month_from_march = date.month > 2 ? date.month - 3 : date.month + 9;
    // The fraction is the days before the month: April is 1 and gives 155 / 5 = 31, May is 2 and
    // gives 308 / 5 = 61.
    std::int64_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
    std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

Date date_of_day_number(std::int64_t day_number)
{
    std::int64_t z = day_number + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t day_of_era = z - era * 146097;
    // Takes out the leap days before dividing, so that a leap day stays in its year: day 1460
    // gives 1459 / 365 = 3, not 4.
    std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    std::int64_t month_from_march = (5 * day_of_year + 2) / 153;
    int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    int month =
        static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    std::int64_t year = year_of_era + era * 400 + (month <= 2);
    return {static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month),
            static_cast<std::uint8_t>(day)};
}

// The second modulo lifts a negative remainder: day -4 gives -1, then 6, a Sunday.
int weekday_of(std::int64_t day_number)
{
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((day_number + 3) % 7 + 7) % 7);
}

PlacedDays placed_days_of(const DayList& list)
{
    PlacedDays placed;
    placed.days.reserve(list.days.size());
    // Each placed day points into `list`, which must outlive the result with its entries unmoved.
    for (const DayEntry& day : list.days) {
        if (is_calendar_date(day.date))
            placed.days.push_back({day_number_of(day.date), &day});
        else
            ++placed.left_out;
    }
    std::sort(placed.days.begin(), placed.days.end(),
              [](const PlacedDay& a, const PlacedDay& b) { return a.day_number < b.day_number; });
    return placed;
}

std::vector<PlacedDay> placed_days_from(const std::vector<PlacedDay>& placed, std::int64_t first)
{
    auto start = std::lower_bound(
        placed.begin(), placed.end(), first,
        [](const PlacedDay& day, std::int64_t number) { return day.day_number < number; });
    return {start, placed.end()};
}
