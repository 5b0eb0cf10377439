// The sub battery's replacements found in the day means: lasting rises of
// made-up series of day means (a steady fall, noise, steps, spikes), then
// whole logs built record by record, whose replacements land on the record
// of the jump, with the periods' figures known by construction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "history/history_of.h"
#include "history/replacements.h"
#include "log/day_list.h"
#include "log/log_file.h"
#include "settings/window.h"
#include "support/log_builder.h"

namespace {

// `days` day means in microvolts, falling `fall` a day from 3.05 V, with
// noise of up to `noise` either way, and a rise of `step` microvolts from
// each day of `steps` on.
std::vector<std::int64_t> day_means(int days, std::int64_t fall, std::int64_t noise,
                                    const std::vector<std::pair<int, std::int64_t>>& steps,
                                    unsigned seed = 1)
{
    std::mt19937 random(seed);
    std::vector<std::int64_t> means;
    std::int64_t level = 3050000;
    for (int day = 0; day < days; ++day) {
        for (const auto& [at, step] : steps)
            level += day == at ? step : 0;
        std::int64_t jitter =
            noise == 0 ? 0 : static_cast<std::int64_t>(random() % (2 * noise + 1)) - noise;
        means.push_back(level + jitter);
        level -= fall;
    }
    return means;
}

TEST(ReplacementsTest, LastingRisesOfTheDayMeans)
{
    const struct {
        const char* what;
        std::vector<std::int64_t> means;
        std::vector<std::size_t> rises;
    } cases[] = {
        {"none in a steady fall", day_means(400, 800, 300, {}), {}},
        {"20 mV found though the battery falls 0.8 mV a day",
         day_means(400, 800, 300, {{200, 20000}}),
         {200}},
        {"two, 30 and 100 mV, 50 days apart",
         day_means(400, 300, 300, {{100, 30000}, {150, 100000}}),
         {100, 150}},
        {"10 mV is not more than the least rise", day_means(400, 0, 0, {{200, 10000}}), {}},
        {"a spike of 3 days does not last",
         day_means(400, 300, 300, {{200, 50000}, {203, -50000}}),
         {}},
        {"four days of the rise do",
         day_means(400, 300, 300, {{200, 50000}, {204, -50000}}),
         {200}},
        {"3 days after the rise are enough", day_means(100, 300, 300, {{97, 50000}}), {97}},
        {"the last day alone is not", day_means(100, 300, 300, {{99, 50000}}), {}},
        {"in day noise of 20 mV, 0.05 V does not stand clear",
         day_means(400, 300, 20000, {{200, 50000}}),
         {}},
        {"0.25 V does", day_means(400, 300, 20000, {{200, 250000}}), {200}},
        {"too few days", day_means(5, 0, 0, {{3, 90000}}), {}},
    };
    // A rise is found on its day, or up to kLevelDays / 2 days from it,
    // where the medians keep it as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::size_t> found = lasting_rises(c.means);
        ASSERT_EQ(found.size(), c.rises.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            EXPECT_LE(found[i] > c.rises[i] ? found[i] - c.rises[i] : c.rises[i] - found[i],
                      kLevelDays / 2)
                << found[i];
    }
}

// Records of one day each hour from 8:00, `per_day` a day from 2001/03/01,
// the sub average `subs[i]`.
std::vector<LogRecordFields> daily_records(const std::vector<int>& subs, int per_day)
{
    std::vector<LogRecordFields> records;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        LogRecordFields r;
        r.year = 2001;
        r.month = 3 + static_cast<int>(i) / per_day / 30;
        r.day = 1 + static_cast<int>(i) / per_day % 30;
        r.hour = 8 + static_cast<int>(i) % per_day;
        r.sub_average = static_cast<std::uint16_t>(subs[i]);
        r.serial = i % 7 == 0 ? 0x02 : 0;
        records.push_back(r);
    }
    return records;
}

// The page's day list of `records`.
DayList days_of(const std::vector<LogRecordFields>& records)
{
    DayFolder folder;
    std::string log = log_of(records);
    merge_log_records(folder, reinterpret_cast<const std::uint8_t*>(log.data()),
                      log.size() / kLogRecordSize, column_table(window_of(0, 23, 5)));
    return std::move(folder.list);
}

// Forty days of 10 records, the sub average falling 1 mV a record with 2 mV
// of noise, and a new battery 40 mV higher at record `at`.
std::vector<int> subs_replaced_at(std::size_t at)
{
    std::vector<int> subs;
    for (std::size_t i = 0; i < 400; ++i)
        subs.push_back(3050 - static_cast<int>(i % 50) / 10 + static_cast<int>(i % 3) -
                       (i >= at ? 0 : 40) + 40);
    return subs;
}

TEST(ReplacementsTest, ANewBatteryBeginsAtTheJump)
{
    for (std::size_t at : {200u, 205u, 209u}) {  // a day's first record, its middle, its last
        SCOPED_TRACE("replaced at record " + std::to_string(at));
        std::vector<LogRecordFields> records = daily_records(subs_replaced_at(at), 10);
        const BatteryHistory history = history_of(records);
        const std::vector<BatteryPeriod> subs = found_sub_batteries(history, days_of(records));
        ASSERT_EQ(subs.size(), 2u);
        EXPECT_EQ(subs[0].records, at);
        EXPECT_EQ(subs[1].records, 400 - at);
        EXPECT_EQ(subs[1].first.hour, records[at].hour);
        EXPECT_EQ(subs[1].first.date.day, records[at].day);
        EXPECT_EQ(subs[0].last.hour, records[at - 1].hour);
        EXPECT_EQ(subs[0].days, (at - 1) / 10 + 1);
        EXPECT_EQ(subs[1].days, 40 - at / 10);
        std::uint64_t serial_before = 2 * ((at + 6) / 7);  // every 7th record from the first
        EXPECT_EQ(subs[0].serial_units, serial_before);
        EXPECT_EQ(subs[0].serial_units + subs[1].serial_units, history.serial_units);
    }
}

TEST(ReplacementsTest, NoneWithoutAJumpOrARecord)
{
    // The same 40 mV, as a rise of 1 mV a record over 4 days: no jump.
    std::vector<int> subs;
    for (int i = 0; i < 400; ++i)
        subs.push_back(3000 + std::clamp(i - 180, 0, 40));
    std::vector<LogRecordFields> records = daily_records(subs, 10);
    EXPECT_EQ(found_sub_batteries(history_of(records), days_of(records)).size(), 1u);
    // No records: the history's own list.
    EXPECT_TRUE(found_sub_batteries(empty_history({}), DayList{}).empty());
}

}  // namespace
