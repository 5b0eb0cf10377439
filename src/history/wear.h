// How the main battery wears over the years: what each complete charge
// gave, year by year, and what a charge gives now against the first year.
//
// A complete charge is every charge of the log but the last, which is
// still in use; it stands at the date of its first record, and one whose
// first record has no calendar date is left out. Its figures are its
// running minutes and its fall per running hour (history/battery_history.h).
// Medians are of the middle charge, or of the two middle ones their mean
// truncated toward zero. The charges are grouped by the calendar year
// they began in, or by quarter when the days span less than three years,
// for the line of medians; the table is by year, with the running records
// and serial-use units of the year's days beside the charges. What a
// charge gives now is the median running time of the last 5 complete
// charges, against the median of those begun in the first 365 days of the
// days; known only when each holds 3 charges or more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "history/battery_periods.h"
#include "history/calendar.h"

// Days from which the medians go by year, not by quarter: three years.
constexpr std::int64_t kYearlyFromDays = 3 * 365;
// The charges of "now", and the fewest that a comparison takes.
constexpr std::size_t kChargesNow = 5;
constexpr std::size_t kFewestCompared = 3;

struct ChargeWear {
    std::int64_t day_number;  // of its first record
    std::int64_t minutes;
    std::int64_t fall_tenths;  // tenths of a millivolt per running hour
};

// The charges begun in one year or quarter: from day number `first_day`
// to the day before `end_day`.
struct WearGroup {
    std::int64_t first_day;
    std::int64_t end_day;
    std::int64_t year;
    std::size_t charges;
    std::int64_t median_minutes;
    std::int64_t median_fall_tenths;
};

// One year of the table: its charges (none: no medians), and its days'
// records and serial-use units.
struct WearYear {
    WearGroup charges;
    std::uint64_t records;
    std::uint64_t serial_units;
};

struct WearNow {
    bool known;
    std::int64_t now_minutes;
    std::int64_t first_year_minutes;
    std::size_t now_charges;  // the last kChargesNow, or all when there are fewer
    std::size_t first_year_charges;
};

struct Wear {
    std::vector<ChargeWear> charges;  // complete, in date order
    bool by_quarter;
    std::vector<WearGroup> line;  // the groups that hold charges, in order
    std::vector<WearYear> years;  // every year of the days or the charges
    WearNow now;
};

// The group of day number `day_number`: its year, or its quarter as
// year * 4 + (month - 1) / 3; and the day number of a group's first day.
std::int64_t wear_group_of(std::int64_t day_number, bool by_quarter);
std::int64_t wear_group_start(std::int64_t group, bool by_quarter);

// The wear of the complete charges of `charges` (those numbered below
// `log_charges`, the log's count) over the calendar days of `placed`, at
// `interval` minutes a record. Empty lists when there are no days.
Wear wear_of(const PeriodSpan& charges, std::size_t log_charges, const PlacedDays& placed,
             int interval);
