/*
 * Reduces each complete charge to its day number, minutes and fall, and takes medians over time
 * from that one list. wear_of sorts the list by date before using it, because groups_of reads
 * groups as runs of neighbours and now_of reads the first year as a leading part. The line, the
 * yearly table and the comparison are then made from it independently. Medians are taken on fresh
 * copies, since median_of reorders its values.
 */
#include "history/wear.h"

#include <algorithm>
#include <map>

#include "history/median.h"

std::int64_t wear_group_of(std::int64_t day_number, bool by_quarter)
{
    Date date = date_of_day_number(day_number);
    // May 1997 is 1997 * 4 + 1 = 7989; consecutive quarters get consecutive numbers, also across a
    // year's end.
    return by_quarter ? std::int64_t{date.year} * 4 + (date.month - 1) / 3 : date.year;
}

std::int64_t wear_group_start(std::int64_t group, bool by_quarter)
{
    std::int64_t year = by_quarter ? group / 4 : group;
    // 7989 % 4 = 1 gives month 4, April. The number after the last quarter of 1997 is 7992, which
    // gives January 1998, so group + 1 can serve as a group's end.
    int month = by_quarter ? static_cast<int>(group % 4) * 3 + 1 : 1;
    return day_number_of({static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month), 1});
}

namespace {

// The group `group` of the charges from `first` to `end`, all begun in it.
WearGroup group_over(std::int64_t group, bool by_quarter, const ChargeWear* first,
                     const ChargeWear* end)
{
    std::vector<std::int64_t> minutes, falls;
    for (const ChargeWear* charge = first; charge != end; ++charge) {
        minutes.push_back(charge->minutes);
        falls.push_back(charge->fall_tenths);
    }
    return {wear_group_start(group, by_quarter),
            wear_group_start(group + 1, by_quarter),
            by_quarter ? group / 4 : group,
            static_cast<std::size_t>(end - first),
            median_of(minutes),
            median_of(falls)};
}

// The groups of `charges` (in date order) that hold one or more.
std::vector<WearGroup> groups_of(const std::vector<ChargeWear>& charges, bool by_quarter)
{
    std::vector<WearGroup> groups;
    const ChargeWear* end = charges.data() + charges.size();
    for (const ChargeWear* first = charges.data(); first != end;) {
        std::int64_t group = wear_group_of(first->day_number, by_quarter);
        const ChargeWear* last = first;
        // The first charge is in its own group, so `last` moves at least once: the outer loop
        // advances and no group is empty when its medians are taken.
        while (last != end && wear_group_of(last->day_number, by_quarter) == group)
            ++last;
        groups.push_back(group_over(group, by_quarter, first, last));
        first = last;
    }
    return groups;
}

// The median running minutes of the charges from `first` to `end`.
std::int64_t median_minutes(const ChargeWear* first, const ChargeWear* end)
{
    std::vector<std::int64_t> minutes;
    for (const ChargeWear* charge = first; charge != end; ++charge)
        minutes.push_back(charge->minutes);
    return median_of(minutes);
}

WearNow now_of(const std::vector<ChargeWear>& charges, std::int64_t first_day)
{
    const ChargeWear* begin = charges.data();
    const ChargeWear* end = begin + charges.size();
    const ChargeWear* first_year_end = std::find_if(
        begin, end, [first_day](const ChargeWear& c) { return c.day_number >= first_day + 365; });
    auto first_year = static_cast<std::size_t>(first_year_end - begin);
    // Capped at the size so that end - now_charges stays within the list.
    const std::size_t now_charges = std::min(kChargesNow, charges.size());
    if (charges.size() < kFewestCompared || first_year < kFewestCompared)
        return {false, 0, 0, now_charges, first_year};
    return {true, median_minutes(end - now_charges, end), median_minutes(begin, first_year_end),
            now_charges, first_year};
}

// The table's years: those of the days and those of the charges.
std::vector<WearYear> years_of(const std::vector<ChargeWear>& charges, const PlacedDays& placed)
{
    std::map<std::int64_t, WearYear> years;
    for (const PlacedDay& day : placed.days) {
        std::int64_t year = day.day->date.year;
        auto [at, added] = years.try_emplace(year, WearYear{});
        // A year without charges keeps this entry, with its bounds set and its count and medians
        // 0.
        if (added)
            at->second.charges = {
                wear_group_start(year, false), wear_group_start(year + 1, false), year, 0, 0, 0};
        at->second.records += day.day->record_count;
        at->second.serial_units += day.day->serial_units;
    }
    // Replaces the charges alone, so the days' sums stay; a year with charges but no days is added
    // here with sums of 0.
    for (const WearGroup& group : groups_of(charges, false))
        years[group.year].charges = group;
    std::vector<WearYear> table;
    for (const auto& [year, figures] : years)
        table.push_back(figures);
    return table;
}

}  // namespace

Wear wear_of(const PeriodSpan& charges, std::size_t log_charges, const PlacedDays& placed,
             int interval)
{
    Wear wear = {};
    if (placed.days.empty())
        return wear;
    for (std::size_t i = 0; i < charges.count; ++i) {
        const BatteryPeriod& charge = charges.periods[i];
        // The log's last charge has the number log_charges: of 12 charges, a span of 10 to 12
        // keeps 10 and 11.
        if (charges.first_number + i >= log_charges || !is_calendar_date(charge.first.date))
            continue;
        wear.charges.push_back({day_number_of(charge.first.date), running_minutes(charge, interval),
                                fall_per_hour_tenths(charge, interval)});
    }
    // Stable, so that charges begun on one day keep their log order, which can decide which are
    // among the last kChargesNow.
    std::stable_sort(
        wear.charges.begin(), wear.charges.end(),
        [](const ChargeWear& a, const ChargeWear& b) { return a.day_number < b.day_number; });
    std::int64_t first_day = placed.days.front().day_number;
    // Both end days count: day numbers 0 to 1093 are 1094 days and go by quarter, 0 to 1094 are
    // 1095 and go by year.
    wear.by_quarter = placed.days.back().day_number - first_day + 1 < kYearlyFromDays;
    wear.line = groups_of(wear.charges, wear.by_quarter);
    wear.years = years_of(wear.charges, placed);
    wear.now = now_of(wear.charges, first_day);
    return wear;
}
