#include "history/replacements.h"

#include <algorithm>
#include <array>
#include <utility>

#include "history/calendar.h"
#include "history/median.h"

namespace {

// The median of the means of days `first` to `end`, at most kLevelDays,
// taken on a copy in a small array.
std::int64_t median_between(const std::vector<std::int64_t>& means, std::size_t first,
                            std::size_t end)
{
    std::array<std::int64_t, kLevelDays> values;
    std::copy(means.begin() + static_cast<std::ptrdiff_t>(first),
              means.begin() + static_cast<std::ptrdiff_t>(end), values.begin());
    return median_of(values.data(), values.data() + (end - first));
}

// The log's steady change from one day to the next and its variation
// around it, in microvolts.
struct DayChanges {
    std::int64_t steady;
    std::int64_t variation;
};

DayChanges day_changes_of(const std::vector<std::int64_t>& means)
{
    std::vector<std::int64_t> changes;
    for (std::size_t i = 1; i < means.size(); ++i)
        changes.push_back(means[i] - means[i - 1]);
    std::int64_t steady = median_of(changes);
    for (std::int64_t& change : changes)
        change = change > steady ? change - steady : steady - change;
    return {steady, median_of(changes)};
}

// The rise at each day from kFewestLevelDays to kFewestLevelDays before
// the end; 0 elsewhere, where none can count. The days before a day are
// the days after the one kLevelDays before it, so each median of
// kLevelDays days is taken once, and the rises replace them from the last
// day back.
std::vector<std::int64_t> rises_of(const std::vector<std::int64_t>& means, std::int64_t steady)
{
    std::size_t count = means.size();
    std::vector<std::int64_t> rises(count);  // first the medians after each day
    for (std::size_t day = 0; day < count; ++day)
        rises[day] = median_between(means, day, std::min(count, day + kLevelDays));
    for (std::size_t day = count; day-- > 0;) {
        if (day < kFewestLevelDays || day + kFewestLevelDays > count) {
            rises[day] = 0;
            continue;
        }
        std::size_t first = day >= kLevelDays ? day - kLevelDays : 0;
        std::int64_t before = day >= kLevelDays ? rises[first] : median_between(means, 0, day);
        std::size_t end = std::min(count, day + kLevelDays);
        // The medians stand (end - first) / 2 days apart.
        rises[day] -= before + steady * static_cast<std::int64_t>(end - first) / 2;
    }
    return rises;
}

// Whether the rise at `day` is the largest within kLevelDays - 1 days either
// side (the earliest of equal ones).
bool is_largest_near(const std::vector<std::int64_t>& rises, std::size_t day)
{
    std::size_t first = day + 1 >= kLevelDays ? day + 1 - kLevelDays : 0;
    std::size_t end = std::min(rises.size(), day + kLevelDays);
    for (std::size_t other = first; other < end; ++other) {
        if (other < day ? rises[other] >= rises[day] : rises[other] > rises[day])
            return false;
    }
    return true;
}

// The jumps of `history` by the date key of their record, in log order
// within one date.
std::vector<std::pair<std::uint32_t, std::size_t>> jumps_by_date(const BatteryHistory& history)
{
    std::vector<std::pair<std::uint32_t, std::size_t>> index;
    for (std::size_t i = 0; i < history.sub_jumps.size(); ++i)
        index.push_back({date_key(history.sub_jumps[i].record.date), i});
    std::sort(index.begin(), index.end());
    return index;
}

// The jump of the largest rise on `date` that beats `best` (the index of
// the best so far, or none), the earlier of equal ones.
void best_jump_of(const BatteryHistory& history,
                  const std::vector<std::pair<std::uint32_t, std::size_t>>& index, const Date& date,
                  std::size_t& best)
{
    std::uint32_t key = date_key(date);
    auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(key, std::size_t{0}));
    for (; it != index.end() && it->first == key; ++it) {
        const SubJump& jump = history.sub_jumps[it->second];
        if (best == history.sub_jumps.size() || jump.rise > history.sub_jumps[best].rise ||
            (jump.rise == history.sub_jumps[best].rise && it->second < best))
            best = it->second;
    }
}

// The calendar days of a list in date order: each one's date and the mean
// of its sub-battery averages in microvolts.
struct DayMeans {
    std::vector<Date> dates;
    std::vector<std::int64_t> means;
};

DayMeans day_means_of(const DayList& days)
{
    PlacedDays placed = placed_days_of(days);
    DayMeans made;
    made.dates.reserve(placed.days.size());
    made.means.reserve(placed.days.size());
    for (const PlacedDay& day : placed.days) {
        made.dates.push_back(day.day->date);
        made.means.push_back(day.day->sub_average_sum * 1000 /
                             static_cast<std::int64_t>(day.day->record_count));
    }
    return made;
}

// Where a sub battery begins: its first record and where the log stands
// at it.
struct SubStart {
    DecodedRecord first;
    std::uint64_t records_before;
    std::uint64_t serial_before;
    std::uint64_t run;
};

// The sub battery from `start` to the record before `next`.
BatteryPeriod period_before(const SubStart& start, const SubJump& next)
{
    std::uint64_t last_run = next.run - (next.record.date == next.before.date ? 0 : 1);
    return {start.first, next.before, next.records_before - start.records_before,
            next.serial_before - start.serial_before, last_run - start.run + 1};
}

}  // namespace

std::vector<std::size_t> lasting_rises(const std::vector<std::int64_t>& means)
{
    if (means.size() < 2 * kFewestLevelDays)
        return {};
    DayChanges changes = day_changes_of(means);
    std::int64_t least = std::max(kLeastRiseMicrovolts, kTimesTheVariation * changes.variation);
    std::vector<std::int64_t> rises = rises_of(means, changes.steady);
    std::vector<std::size_t> found;
    for (std::size_t day = 0; day < rises.size(); ++day) {
        if (rises[day] > least && is_largest_near(rises, day))
            found.push_back(day);
    }
    return found;
}

std::vector<BatteryPeriod> found_sub_batteries(const BatteryHistory& history, const DayList& days)
{
    if (history.charges.empty())
        return history.sub_batteries;
    DayMeans placed = day_means_of(days);
    std::vector<std::pair<std::uint32_t, std::size_t>> index = jumps_by_date(history);
    std::vector<std::size_t> chosen;
    for (std::size_t day : lasting_rises(placed.means)) {
        std::size_t best = history.sub_jumps.size();
        std::size_t first = day > kLevelDays / 2 ? day - kLevelDays / 2 - 1 : 0;
        std::size_t end = std::min(placed.dates.size(), day + kLevelDays / 2 + 1);
        for (std::size_t near = first; near < end; ++near)
            best_jump_of(history, index, placed.dates[near], best);
        if (best != history.sub_jumps.size())
            chosen.push_back(best);
    }
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());

    std::vector<BatteryPeriod> periods;
    SubStart start = {history.charges.front().first, 0, 0, 0};
    for (std::size_t jump : chosen) {
        const SubJump& next = history.sub_jumps[jump];
        periods.push_back(period_before(start, next));
        start = {next.record, next.records_before, next.serial_before, next.run};
    }
    periods.push_back({start.first, history.charges.back().last,
                       history.records - start.records_before,
                       history.serial_units - start.serial_before, history.date_runs - start.run});
    return periods;
}
