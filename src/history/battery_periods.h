// What a battery period (a charge of the main battery, or one sub battery,
// as the battery history finds them) tells: which periods ran in a range
// of days, how long a period ran, how fast the main battery fell over it,
// and what the complete charges tell of the one in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "history/battery_history.h"
#include "history/calendar.h"

// Consecutive periods of a list, numbered from `first_number` (1 for the
// log's first).
struct PeriodSpan {
    const BatteryPeriod* periods;
    std::size_t count;
    std::size_t first_number;
};

// The periods of `periods` that ran on a day of `range`: whose last record
// is not before its start and whose first is not after its end.
PeriodSpan periods_in(const std::vector<BatteryPeriod>& periods, const DateRange& range);

// Running minutes of `period`: its records times the interval.
inline std::int64_t running_minutes(const BatteryPeriod& period, int interval)
{
    return static_cast<std::int64_t>(period.records) * interval;
}

// How far the average fell from the period's first record to its last, in
// tenths of a millivolt per running hour, truncated toward zero (a rise
// is negative).
std::int64_t fall_per_hour_tenths(const BatteryPeriod& period, int interval);

// The charge in use now and what the complete ones (every charge but the
// last) tell of it: their median running minutes (of the two middle ones,
// their mean truncated, for an even count) and what that leaves of the
// one in use, never below 0. Known only from three complete charges on.
struct ChargeEstimate {
    bool known;
    std::int64_t median_minutes;
    std::int64_t minutes_left;
};

ChargeEstimate estimate_of(const std::vector<BatteryPeriod>& charges, int interval);
