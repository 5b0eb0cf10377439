// The sub battery's replacements, found in the day means when no --sub-rise
// is given.
//
// A sub battery only falls while it is in use, slowly and steadily; a new
// one stands higher. So a replacement is a rise of the day means (each
// day's sub-battery averages over its records) that lasts and stands clear
// of the log's own variation from one day to the next:
//
// - the level before a day is the median of the means of the 7 days of the
//   log before it, the level after the median of it and the 6 after it (at
//   the log's ends, what there is, from 3 days a side): a rise that the
//   following days do not keep moves no median;
// - the log's steady change a day is the median of the changes from one
//   day of the log to the next, and its variation the median distance of
//   those changes from it; the rise at a day is the level after less the
//   level before and less the steady change over the days between the
//   two medians, so that the battery's fall does not hide a small rise;
// - a rise counts from max(10 mV, 6 times the variation): a log whose day
//   means move by well under a millivolt finds every rise of 20 mV and
//   more, with room for the noise of its days, and a noisy log only what
//   stands clear of its noise. Where the rise counts on several days near
//   one another (a replacement in the middle of a day raises that day's
//   mean half way), the day of the largest, within 7 days either side,
//   is the replacement's;
// - the medians keep a rise whether it is on the day or up to 3 days
//   before or after it, so the new battery begins at the record of the
//   largest rise over the record before it from 4 days before the day to
//   3 after it (the battery history keeps each date's, from 5 mV): a
//   lasting rise with no jump of 5 mV between two records is a slow
//   drift, not a new battery.
//
// Days are taken in date order, calendar dates alone; days without records
// are no days of the log, so a replacement across a gap is found where the
// records begin again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "history/battery_history.h"
#include "log/day_list.h"

// Days each side of a day whose medians give the levels before and after
// it, and the fewest that will do at the log's ends.
constexpr std::size_t kLevelDays = 7;
constexpr std::size_t kFewestLevelDays = 3;
// The smallest rise that counts, in microvolts, and how many times the
// log's variation a rise must exceed.
constexpr std::int64_t kLeastRiseMicrovolts = 10000;
constexpr std::int64_t kTimesTheVariation = 6;

// The places in `means` (each day's mean in microvolts, in date order) at
// which a lasting rise begins, in order; none in fewer than 6 days.
std::vector<std::size_t> lasting_rises(const std::vector<std::int64_t>& means);

// The sub batteries of `history` with the replacements that the day means
// of `days` show, each from its record of the largest rise to the record
// before the next, in log order; `history`'s own list when it has no
// records.
std::vector<BatteryPeriod> found_sub_batteries(const BatteryHistory& history, const DayList& days);
