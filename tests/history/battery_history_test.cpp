// Charges and sub batteries found record by record, their figures, the
// estimate of the charge in use, the low-battery conditions and the spacing
// of the records: small logs whose answers are known by construction, fed
// through the reader's fold as the program feeds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "history/battery_history.h"
#include "history/battery_periods.h"
#include "history/history_of.h"
#include "support/log_builder.h"

namespace {

// Records of one computer: `minutes` apart from 9:00 of 1997/05/12 on, each
// given main and sub average; a day holds `per_day` of them.
std::vector<LogRecordFields> records_of(const std::vector<int>& mains, const std::vector<int>& subs,
                                        int per_day = 100, int minutes = 5)
{
    std::vector<LogRecordFields> records;
    for (std::size_t i = 0; i < mains.size(); ++i) {
        LogRecordFields r;
        r.month = 5;
        r.day = 12 + static_cast<int>(i) / per_day;
        int minute = static_cast<int>(i) % per_day * minutes;
        r.hour = 9 + minute / 60;
        r.minute = minute % 60;
        r.main_average = static_cast<std::uint16_t>(mains[i]);
        r.sub_average = static_cast<std::uint16_t>(subs.empty() ? 3050 : subs[i]);
        records.push_back(r);
    }
    return records;
}

// The index of each period's first record among `records`, by its time.
std::vector<int> starts_of(const std::vector<BatteryPeriod>& periods,
                           const std::vector<LogRecordFields>& records)
{
    std::vector<int> starts;
    for (const BatteryPeriod& period : periods) {
        for (std::size_t i = 0; i < records.size(); ++i) {
            const LogRecordFields& r = records[i];
            if (r.day == period.first.date.day && r.hour == period.first.hour &&
                r.minute == period.first.minute)
                starts.push_back(static_cast<int>(i));
        }
    }
    return starts;
}

// A battery discharging 0.45 mV a minute with the logger's ±8 mV of
// noise, recovering 20 mV after each pause of a use of 60 records.
std::vector<int> ordinary_noise(int count, int start)
{
    std::vector<int> mains;
    for (int i = 0; i < count; ++i)
        mains.push_back(start - i * 45 / 20 + (i * 37 % 17 - 8) + i / 60 * 20);
    return mains;
}

struct ChargeCase {
    const char* what;
    std::vector<int> mains;
    int per_day;
    BatteryThresholds thresholds;
    std::vector<int> charge_starts;
};

TEST(ChargesTest, ChargesBeginAtTheRisesOfTheAverage)
{
    BatteryThresholds low_rise;
    low_rise.main_rise = 100;
    const ChargeCase cases[] = {
        {"the first record alone", {6800, 6790, 6785, 6770}, 100, {}, {0}},
        {"inside a day", {6000, 5950, 5900, 6800, 6790}, 100, {}, {0, 3}},
        {"across midnight", {6000, 5950, 5900, 6800, 6790}, 3, {}, {0, 3}},
        {"two close together", {5900, 5880, 6200, 6500, 6490}, 100, {}, {0, 2, 3}},
        {"exactly the threshold is no charge", {6000, 6250, 6240}, 100, {}, {0}},
        {"a millivolt more is", {6000, 6251, 6240}, 100, {}, {0, 1}},
        {"a top-up of 0.2 V below the default", {6600, 6590, 6800, 6790}, 100, {}, {0}},
        {"found with --charge-rise 0.1", {6600, 6590, 6800, 6790}, 100, low_rise, {0, 2}},
        {"a fall never is", {6800, 6000, 5200, 5190}, 100, {}, {0}},
    };
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LogRecordFields> records = records_of(c.mains, {}, c.per_day);
        BatteryHistory history = history_of(records, c.thresholds);
        EXPECT_EQ(starts_of(history.charges, records), c.charge_starts);
        EXPECT_EQ(history.sub_batteries.size(), 1u);
    }
}

TEST(ChargesTest, NoChargeInOrdinaryNoise)
{
    std::vector<int> mains = ordinary_noise(1000, 6800);
    std::vector<LogRecordFields> records = records_of(mains, {}, 90);
    EXPECT_EQ(starts_of(history_of(records).charges, records), std::vector<int>{0});
    // Even a threshold of a tenth of the default finds nothing in it.
    BatteryThresholds tight;
    tight.main_rise = 40;
    EXPECT_EQ(history_of(records, tight).charges.size(), 1u);
}

// With --sub-rise, a rise over the record before; without it, none is
// found record by record (the day means find them).
TEST(ChargesTest, SubBatteriesBeginAtTheRisesOfTheSubAverage)
{
    BatteryThresholds explicit_rise;
    explicit_rise.sub_rise = 80;
    BatteryThresholds high_rise;
    high_rise.sub_rise = 300;
    const struct {
        const char* what;
        std::vector<int> subs;
        BatteryThresholds thresholds;
        std::vector<int> starts;
    } cases[] = {
        {"a replacement", {2860, 2855, 3100, 3099}, explicit_rise, {0, 2}},
        {"sub noise of 3 mV", {3050, 3053, 3047, 3052, 3049}, explicit_rise, {0}},
        {"exactly 0.08 V is none", {2900, 2980, 2979}, explicit_rise, {0}},
        {"found no more with --sub-rise 0.3", {2860, 2855, 3100, 3099}, high_rise, {0}},
        {"none record by record without --sub-rise", {2860, 2855, 3100, 3099}, {}, {0}},
        {"the largest rise of 65 535 mV", {-32768, 32767}, {}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> mains(c.subs.size(), 6500);
        std::vector<LogRecordFields> records = records_of(mains, c.subs);
        BatteryHistory history = history_of(records, c.thresholds);
        EXPECT_EQ(starts_of(history.sub_batteries, records), c.starts);
        EXPECT_EQ(history.charges.size(), 1u);
    }
}

TEST(ChargesTest, FiguresOfAKnownCharge)
{
    // 12 records 5 minutes apart on 1997/05/12, then 12 on the 13th, the
    // average falling 10 mV a record: 1 running hour a day, 230 mV fallen
    // over 2 running hours.
    std::vector<int> mains;
    for (int i = 0; i < 24; ++i)
        mains.push_back(6800 - 10 * i);
    std::vector<LogRecordFields> records = records_of(mains, {}, 12);
    records[3].serial = 0x21;  // 3 units
    records[20].serial = 0x01;
    BatteryHistory history = history_of(records);
    ASSERT_EQ(history.charges.size(), 1u);
    const BatteryPeriod& charge = history.charges[0];
    EXPECT_EQ(charge.records, 24u);
    EXPECT_EQ(charge.days, 2u);
    EXPECT_EQ(charge.serial_units, 4u);
    EXPECT_EQ(charge.first.battery.main_average, 6800);
    EXPECT_EQ(charge.last.battery.main_average, 6570);
    EXPECT_EQ(charge.last.date.day, 13);
    EXPECT_EQ(charge.last.hour, 9);
    EXPECT_EQ(charge.last.minute, 55);
    EXPECT_EQ(running_minutes(charge, 5), 120);
    EXPECT_EQ(fall_per_hour_tenths(charge, 5), 1150);  // 115.0 mV an hour
    // With 1-minute settings the same records are 24 running minutes.
    EXPECT_EQ(running_minutes(charge, 1), 24);
    EXPECT_EQ(fall_per_hour_tenths(charge, 1), 5750);
}

// Charges of `records_each` records apiece, each falling from 6800 mV
// towards 5800, the last one in use.
std::vector<BatteryPeriod> charges_of(const std::vector<int>& records_each)
{
    std::vector<int> mains;
    for (int count : records_each) {
        for (int i = 0; i < count; ++i)
            mains.push_back(6800 - i * 1000 / count);
    }
    return history_of(records_of(mains, {}, 200)).charges;
}

TEST(ChargesTest, EstimateFromThreeCompleteCharges)
{
    // 40 complete charges of 2 to 41 records, out of order (17 k mod 41,
    // plus one), then one of 10: the median lies between 21 and 22 records.
    std::vector<int> scrambled;
    for (int k = 1; k <= 40; ++k)
        scrambled.push_back(17 * k % 41 + 1);
    scrambled.push_back(10);
    const struct {
        std::vector<int> records_each;
        bool known;
        std::int64_t median;  // running minutes at 5 minutes a record
        std::int64_t left;
    } cases[] = {
        {scrambled, true, 107, 57},
        {{40}, false, 0, 0},
        {{40, 60, 10}, false, 0, 0},             // two complete
        {{40, 60, 20, 10}, true, 200, 150},      // 20, 40, 60: the middle one
        {{40, 60, 20, 30, 10}, true, 175, 125},  // 20, 30, 40, 60: between 30 and 40
        {{10, 12, 14, 30}, true, 60, 0},         // beyond the median: nothing left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.records_each));
        std::vector<BatteryPeriod> charges = charges_of(c.records_each);
        ASSERT_EQ(charges.size(), c.records_each.size());
        ChargeEstimate estimate = estimate_of(charges, 5);
        EXPECT_EQ(estimate.known, c.known);
        if (c.known) {
            EXPECT_EQ(estimate.median_minutes, c.median);
            EXPECT_EQ(estimate.minutes_left, c.left);
        }
    }
}

TEST(ChargesTest, LowBatteryWarningsExactlyBelowTheirThresholds)
{
    // Reading bytes: 148 is 5.63 V, 147 is 5.60, 146 is 5.57; 48 is 2.88 V,
    // 49 is 2.91.
    const struct {
        std::uint8_t main_lowest, sub_lowest;
        BatteryThresholds thresholds;
        bool main_low, sub_low;
    } cases[] = {
        {148, 49, {}, false, false}, {147, 49, {}, false, false},
        {146, 49, {}, true, false},  {148, 48, {}, false, true},
        {146, 48, {}, true, true},   {148, 49, {250, 80, 5700, 2950}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.main_lowest) << " " << int(c.sub_lowest));
        // Only the latest record counts: the first is low on both.
        std::vector<LogRecordFields> records = records_of({6000, 6000}, {});
        records[0].main_lowest = 0;
        records[0].sub_lowest = 0;
        records[1].main_lowest = c.main_lowest;
        records[1].sub_lowest = c.sub_lowest;
        BatteryHistory history = history_of(records, c.thresholds);
        EXPECT_EQ(main_battery_low(history), c.main_low);
        EXPECT_EQ(sub_battery_low(history), c.sub_low);
    }
    EXPECT_FALSE(main_battery_low(history_of({})));
    EXPECT_FALSE(sub_battery_low(history_of({})));
}

TEST(ChargesTest, MostCommonSpacingOfTheRecordsOfADay)
{
    const struct {
        const char* what;
        int count, per_day, minutes;
        int spacing;
    } cases[] = {
        {"1-minute records", 200, 100, 1, 1}, {"5-minute records", 200, 100, 5, 5},
        {"one record a day", 50, 1, 5, 0},    {"too few pairs", 10, 100, 1, 0},
        {"just enough", 11, 100, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> mains(static_cast<std::size_t>(c.count), 6500);
        BatteryHistory history = history_of(records_of(mains, {}, c.per_day, c.minutes));
        EXPECT_EQ(record_spacing(history.spacing), c.spacing);
    }
}

TEST(ChargesTest, SpacingRoundsSecondsAndNeedsAMajority)
{
    // Seconds that drift by up to 29 still count as 1 minute.
    std::vector<LogRecordFields> records = records_of(std::vector<int>(40, 6500), {}, 100, 1);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].second = i % 2 == 0 ? 0 : 29;
    EXPECT_EQ(record_spacing(history_of(records).spacing), 1);
    // Half 1 minute and half 2 minutes apart: no spacing is clear.
    std::vector<LogRecordFields> mixed;
    for (int i = 0; i < 41; ++i) {
        LogRecordFields r;
        int minute = i / 2 * 3 + i % 2;
        r.hour = 9 + minute / 60;
        r.minute = minute % 60;
        mixed.push_back(r);
    }
    EXPECT_EQ(record_spacing(history_of(mixed).spacing), 0);
}

}  // namespace

namespace {

// Every figure of two periods alike.
void expect_same_periods(const std::vector<BatteryPeriod>& a, const std::vector<BatteryPeriod>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(date_key(a[i].first.date), date_key(b[i].first.date)) << i;
        EXPECT_EQ(a[i].first.minute, b[i].first.minute) << i;
        EXPECT_EQ(a[i].last.minute, b[i].last.minute) << i;
        EXPECT_EQ(a[i].last.battery.main_average, b[i].last.battery.main_average) << i;
        EXPECT_EQ(a[i].records, b[i].records) << i;
        EXPECT_EQ(a[i].serial_units, b[i].serial_units) << i;
        EXPECT_EQ(a[i].days, b[i].days) << i;
    }
}

void expect_same_jumps(const BatteryHistory& a, const BatteryHistory& b)
{
    EXPECT_EQ(a.records, b.records);
    EXPECT_EQ(a.serial_units, b.serial_units);
    EXPECT_EQ(a.date_runs, b.date_runs);
    ASSERT_EQ(a.sub_jumps.size(), b.sub_jumps.size());
    for (std::size_t i = 0; i < a.sub_jumps.size(); ++i) {
        const SubJump &x = a.sub_jumps[i], &y = b.sub_jumps[i];
        EXPECT_EQ(x.rise, y.rise) << i;
        EXPECT_EQ(x.records_before, y.records_before) << i;
        EXPECT_EQ(x.serial_before, y.serial_before) << i;
        EXPECT_EQ(x.run, y.run) << i;
        EXPECT_EQ(x.record.minute, y.record.minute) << i;
        EXPECT_EQ(x.before.battery.sub_average, y.before.battery.sub_average) << i;
    }
}

}  // namespace

// Each run of one date keeps its record of the largest sub-battery rise, 5
// mV or more, the earlier of two equal ones, with the records, units and
// runs before it.
TEST(ChargesTest, EachDatesLargestSubRiseIsKept)
{
    std::vector<int> subs = {3000, 3004, 3009, 3001, 3020, 3012, 3030, 3030, 3049, 3049};
    std::vector<LogRecordFields> records = records_of(std::vector<int>(10, 6500), subs, 4);
    records[1].serial = 0x03;
    const BatteryHistory history = history_of(records);
    // Day 1: +4, +5, -8 (the 5 at record 2); day 2: +19, -8, +18, 0 (record 4);
    // day 3: +19, 0 (the first, record 8).
    ASSERT_EQ(history.sub_jumps.size(), 3u);
    const int expected[][4] = {{2, 5, 3, 0}, {4, 19, 3, 1}, {8, 19, 3, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        const SubJump& jump = history.sub_jumps[i];
        EXPECT_EQ(jump.records_before, static_cast<std::uint64_t>(expected[i][0])) << i;
        EXPECT_EQ(jump.rise, expected[i][1]) << i;
        EXPECT_EQ(jump.serial_before, static_cast<std::uint64_t>(expected[i][2])) << i;
        EXPECT_EQ(jump.run, static_cast<std::uint64_t>(expected[i][3])) << i;
        EXPECT_EQ(jump.before.battery.sub_average,
                  subs[static_cast<std::size_t>(expected[i][0]) - 1]);
    }
    EXPECT_EQ(history.records, 10u);
    EXPECT_EQ(history.serial_units, 3u);
    EXPECT_EQ(history.date_runs, 3u);
}

// A log read on threads is taken in stretches, each a history of its own,
// merged in log order: cut anywhere, the merged history is the one-pass
// history, a charge or a sub battery that goes on across a cut included,
// and one across a stretch of no records.
TEST(ChargesTest, HistoriesOfThreeStretchesMergeIntoTheWholeLogs)
{
    std::vector<int> mains = {6000, 5950, 5900, 6800, 6790, 6780, 6100, 6950, 6940, 6930};
    std::vector<int> subs = {3000, 2990, 3100, 3090, 3080, 3070, 3060, 3200, 3190, 3180};
    std::vector<LogRecordFields> records = records_of(mains, subs, 3);
    records[4].serial = 0x12;
    BatteryThresholds explicit_rise;
    explicit_rise.sub_rise = 80;
    const BatteryHistory whole = history_of(records, explicit_rise);
    const std::string log = log_of(records);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(log.data());
    for (std::size_t first_cut = 0; first_cut <= records.size(); ++first_cut) {
        for (std::size_t second_cut = first_cut; second_cut <= records.size(); ++second_cut) {
            SCOPED_TRACE("cuts before records " + std::to_string(first_cut) + " and " +
                         std::to_string(second_cut));
            BatteryHistory history = empty_history(explicit_rise);
            RecordFold fold = history_fold(history);
            fold.add_parts(2);
            fold.take(0, bytes, first_cut);
            fold.take(1, bytes + first_cut * kLogRecordSize, second_cut - first_cut);
            fold.take(2, bytes + second_cut * kLogRecordSize, records.size() - second_cut);
            fold.merge_parts();
            expect_same_periods(history.charges, whole.charges);
            expect_same_periods(history.sub_batteries, whole.sub_batteries);
            expect_same_jumps(history, whole);
            EXPECT_EQ(history.spacing.measured, whole.spacing.measured);
            EXPECT_EQ(history.spacing.of_minutes[5], whole.spacing.of_minutes[5]);
        }
    }
}

namespace {

// 400 records of random rises and falls and serial use, at random times of
// three dates that change and come back.
std::vector<LogRecordFields> scattered_records(std::mt19937& random)
{
    std::vector<LogRecordFields> records;
    for (int i = 0; i < 400; ++i) {
        LogRecordFields r;
        r.month = 5;
        r.day = 12 + static_cast<int>(random() % 3);
        r.hour = static_cast<int>(random() % 24);
        r.minute = static_cast<int>(random() % 60);
        r.second = static_cast<int>(random() % 60);
        r.main_average = static_cast<std::uint16_t>(5800 + random() % (random() % 8 ? 60 : 900));
        r.sub_average = static_cast<std::uint16_t>(2950 + random() % (random() % 8 ? 20 : 200));
        r.serial = static_cast<std::uint8_t>(random() % 4 ? 0 : random());
        records.push_back(r);
    }
    return records;
}

// 2,000 records as a logger writes them: long runs a minute apart, now and
// then 2 or 5 minutes, seconds that drift, a time set back, a new date and
// a rise; and stretches of 20 records whose hour, minute or second bytes
// are any bytes, digits past 9 too.
std::vector<LogRecordFields> logged_records(std::mt19937& random)
{
    std::vector<LogRecordFields> records;
    int day = 12, seconds = 0, odd_bytes_left = 0, odd_field = 0;
    for (int i = 0; i < 2000; ++i) {
        int event = static_cast<int>(random() % 200);
        seconds += event < 4   ? 120
                   : event < 6 ? 300
                   : event < 9 ? 31 + static_cast<int>(random() % 59)
                               : 60;
        if (event == 9)
            seconds -= 3600;
        if (event == 10 || seconds >= 86400 || seconds < 0) {
            ++day;
            seconds = static_cast<int>(random() % 3600);
        }
        if (event == 11 && odd_bytes_left == 0) {
            odd_bytes_left = 20;
            odd_field = static_cast<int>(random() % 3);
        }
        LogRecordFields r;
        r.month = 5;
        r.day = day;
        r.hour = seconds / 3600;
        r.minute = seconds / 60 % 60;
        r.second = seconds % 60;
        if (odd_bytes_left > 0) {
            --odd_bytes_left;
            auto byte = static_cast<std::uint8_t>(random());
            (odd_field == 0 ? r.raw_hour : odd_field == 1 ? r.raw_minute : r.raw_second) = byte;
        }
        r.main_average = static_cast<std::uint16_t>(6500 - i / 4 + (event == 12 ? 400 : 0));
        r.sub_average = static_cast<std::uint16_t>(3000 - i / 40);
        r.serial = static_cast<std::uint8_t>(random() % 4 ? 0 : random());
        records.push_back(r);
    }
    return records;
}

}  // namespace

// The reader's blocks are taken from their bytes, most records only
// counted: the history is the one that taking each decoded record makes,
// whatever the blocks, on random logs of rises, falls, dates that change
// and come back, and times that go back, scattered or as a logger writes
// them.
TEST(ChargesTest, BlocksTakeTheirRecordsAsOneByOne)
{
    std::mt19937 random(17);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<LogRecordFields> records =
            round % 2 == 0 ? scattered_records(random) : logged_records(random);
        const std::string log = log_of(records);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(log.data());
        BatteryHistory one_by_one = empty_history({});
        for (std::size_t i = 0; i < records.size(); ++i)
            take_record(one_by_one, decode_log_record(bytes + i * kLogRecordSize));
        BatteryHistory blocks = empty_history({});
        RecordFold fold = history_fold(blocks);
        for (std::size_t at = 0; at < records.size();) {
            std::size_t count = std::min<std::size_t>(1 + random() % 900, records.size() - at);
            fold.take(0, bytes + at * kLogRecordSize, count);
            at += count;
        }
        expect_same_periods(blocks.charges, one_by_one.charges);
        expect_same_periods(blocks.sub_batteries, one_by_one.sub_batteries);
        expect_same_jumps(blocks, one_by_one);
        EXPECT_EQ(blocks.spacing.measured, one_by_one.spacing.measured);
        for (int m = 0; m <= kLongestSpacing; ++m)
            EXPECT_EQ(blocks.spacing.of_minutes[m], one_by_one.spacing.of_minutes[m]) << m;
        EXPECT_EQ(blocks.charges.back().last.battery.main_lowest,
                  one_by_one.charges.back().last.battery.main_lowest);
    }
}
