#include "history/battery_history.h"

#include <array>
#include <memory>

namespace {

std::int64_t seconds_of_day(const DecodedRecord& record)
{
    return std::int64_t{record.hour} * 3600 + record.minute * 60 + record.second;
}

BatteryPeriod period_from(const DecodedRecord& record)
{
    return {record, record, 1, static_cast<std::uint64_t>(record.serial_units), 1};
}

void extend(BatteryPeriod& period, const DecodedRecord& record)
{
    if (!(record.date == period.last.date))
        ++period.days;
    period.last = record;
    ++period.records;
    period.serial_units += static_cast<std::uint64_t>(record.serial_units);
}

// Takes `record` into `periods`: a new period when its average rose by more
// than `rise` over `previous`'s, else into the one in use.
void take_into(std::vector<BatteryPeriod>& periods, std::int16_t average,
               std::int16_t previous_average, int rise, const DecodedRecord& record)
{
    if (average - previous_average > rise)
        periods.push_back(period_from(record));
    else
        extend(periods.back(), record);
}

// Counts `count` pairs of records `minutes` apart, when that is a spacing
// counted one by one.
void add_spacings(SpacingCounts& spacing, int minutes, std::uint64_t count)
{
    if (minutes >= 1 && minutes <= kLongestSpacing)
        spacing.of_minutes[minutes] += count;
}

// Counts `count` pairs of records of one date, each `seconds` apart.
void add_pairs(SpacingCounts& spacing, int seconds, std::uint64_t count)
{
    if (seconds <= 0)
        return;
    spacing.measured += count;
    add_spacings(spacing, (seconds + 30) / 60, count);
}

void count_spacing(SpacingCounts& spacing, const DecodedRecord& previous,
                   const DecodedRecord& record)
{
    if (record.date == previous.date)
        add_pairs(spacing, static_cast<int>(seconds_of_day(record) - seconds_of_day(previous)), 1);
}

// Keeps `jump` when it rose by kLeastSubJump or more and beyond the one
// kept for its run, if any (an earlier one of an equal rise stays).
void keep_sub_jump(std::vector<SubJump>& jumps, const SubJump& jump)
{
    if (jump.rise < kLeastSubJump)
        return;
    if (jumps.empty() || jumps.back().run != jump.run)
        jumps.push_back(jump);
    else if (jump.rise > jumps.back().rise)
        jumps.back() = jump;
}

// `record` and the record before it, where the history stands now.
SubJump sub_jump_at(const BatteryHistory& history, const DecodedRecord& record,
                    const DecodedRecord& before)
{
    return {record,
            before,
            record.battery.sub_average - before.battery.sub_average,
            history.records,
            history.serial_units,
            history.date_runs - 1};
}

void count_records(BatteryHistory& history, std::uint64_t records, std::uint64_t units)
{
    history.records += records;
    history.serial_units += units;
}

}  // namespace

BatteryHistory empty_history(const BatteryThresholds& thresholds)
{
    BatteryHistory history;
    history.thresholds = thresholds;
    history.spacing = {};
    return history;
}

void take_record(BatteryHistory& history, const DecodedRecord& record)
{
    if (history.charges.empty()) {
        history.charges.push_back(period_from(record));
        history.sub_batteries.push_back(period_from(record));
        history.date_runs = 1;
        count_records(history, 1, static_cast<std::uint64_t>(record.serial_units));
        return;
    }
    const DecodedRecord previous = history.charges.back().last;
    count_spacing(history.spacing, previous, record);
    if (!(record.date == previous.date))
        ++history.date_runs;
    keep_sub_jump(history.sub_jumps, sub_jump_at(history, record, previous));
    count_records(history, 1, static_cast<std::uint64_t>(record.serial_units));
    take_into(history.charges, record.battery.main_average, previous.battery.main_average,
              history.thresholds.main_rise, record);
    take_into(history.sub_batteries, record.battery.sub_average, previous.battery.sub_average,
              history.thresholds.sub_rise, record);
}

namespace {

// What a record's bytes count for, from tables: the seconds of the day of
// each of its hour, minute and second bytes, and the units of its
// serial-use byte.
struct ByteTables {
    std::array<int, 256> of_hour;
    std::array<int, 256> of_minute;
    std::array<int, 256> of_second;
    std::array<std::uint8_t, 256> units_of_serial;
};

const ByteTables& byte_tables()
{
    static const ByteTables tables = [] {
        ByteTables made;
        for (int byte = 0; byte < 256; ++byte) {
            int value = bcd_value(static_cast<std::uint8_t>(byte));
            made.of_hour[byte] = value * 3600;
            made.of_minute[byte] = value * 60;
            made.of_second[byte] = value;
            made.units_of_serial[byte] = static_cast<std::uint8_t>((byte & 0x0F) + (byte >> 4));
        }
        return made;
    }();
    return tables;
}

int seconds_of_bytes(const ByteTables& tables, const std::uint8_t* record)
{
    return tables.of_hour[record[kHourOffset]] + tables.of_minute[record[kMinuteOffset]] +
           tables.of_second[record[kSecondOffset]];
}

std::uint64_t records_between(const std::uint8_t* first, const std::uint8_t* end)
{
    return static_cast<std::uint64_t>(end - first) / kLogRecordSize;
}

// Takes the records from `run` up to `end` that go on from the record
// before each (the same date bytes, no rise that begins a charge or a sub
// battery), as take_record would: counted straight from their bytes into
// locals, the periods brought up to date once, their last record decoded
// once. Returns the end of the run.
const std::uint8_t* take_run(BatteryHistory& history, const ByteTables& tables,
                             const std::uint8_t* run, const std::uint8_t* end)
{
    const int main_rise = history.thresholds.main_rise;
    const int sub_rise = history.thresholds.sub_rise;
    const std::uint8_t* before = run - kLogRecordSize;
    const std::uint32_t date = date_bytes(before);
    int previous_main = little_endian_16(before + kMainAverageOffset);
    int previous_sub = little_endian_16(before + kSubAverageOffset);
    int previous_seconds = seconds_of_bytes(tables, before);
    // Consecutive pairs are nearly all as far apart as the pair before:
    // counted here, from the record where their distance began, and added
    // to their spacing when the distance changes.
    int seconds_apart = 0;
    const std::uint8_t* alike_since = run;
    std::uint64_t units = 0;
    // The run's largest sub-battery rise, from kLeastSubJump on.
    int jump_rise = kLeastSubJump - 1;
    const std::uint8_t* jump = nullptr;
    std::uint64_t units_before_jump = 0;
    const std::uint8_t* record = run;
    for (; record != end; record += kLogRecordSize) {
        int main = little_endian_16(record + kMainAverageOffset);
        int sub = little_endian_16(record + kSubAverageOffset);
        if (date_bytes(record) != date || main - previous_main > main_rise ||
            sub - previous_sub > sub_rise)
            break;
        if (sub - previous_sub > jump_rise) {
            jump_rise = sub - previous_sub;
            jump = record;
            units_before_jump = units;
        }
        previous_main = main;
        previous_sub = sub;
        int seconds = seconds_of_bytes(tables, record);
        if (seconds - previous_seconds != seconds_apart) {
            add_pairs(history.spacing, seconds_apart, records_between(alike_since, record));
            seconds_apart = seconds - previous_seconds;
            alike_since = record;
        }
        previous_seconds = seconds;
        units += tables.units_of_serial[record[kSerialUseOffset]];
    }
    if (record == run)
        return record;
    add_pairs(history.spacing, seconds_apart, records_between(alike_since, record));
    std::uint64_t records = records_between(run, record);
    if (jump != nullptr) {
        SubJump kept =
            sub_jump_at(history, decode_log_record(jump), decode_log_record(jump - kLogRecordSize));
        kept.records_before += records_between(run, jump);
        kept.serial_before += units_before_jump;
        keep_sub_jump(history.sub_jumps, kept);
    }
    count_records(history, records, units);
    DecodedRecord last = decode_log_record(record - kLogRecordSize);
    for (BatteryPeriod* period : {&history.charges.back(), &history.sub_batteries.back()}) {
        period->records += records;
        period->serial_units += units;
        period->last = last;
    }
    return record;
}

// Takes the records of a block. A record that goes on from the one before
// (nearly every record) is only counted from its bytes, and the periods'
// last record is decoded once such a run ends: decoding every record is
// what a whole run of battrep-html would spend most of its time on.
void take_block(BatteryHistory& taker, const std::uint8_t* records, std::size_t count)
{
    const ByteTables& tables = byte_tables();
    const std::uint8_t* end = records + count * kLogRecordSize;
    for (const std::uint8_t* record = records; record != end;) {
        take_record(taker, decode_log_record(record));
        record = take_run(taker, tables, record + kLogRecordSize, end);
    }
}

// Appends `later`, the periods of the stretch after those of `periods`; its
// first one is the last of `periods` going on unless it began with a rise.
void join_periods(std::vector<BatteryPeriod>& periods, const std::vector<BatteryPeriod>& later,
                  bool began_with_rise)
{
    auto next = later.begin();
    if (!began_with_rise) {
        BatteryPeriod& last = periods.back();
        last.days += next->days - (next->first.date == last.last.date ? 1 : 0);
        last.last = next->last;
        last.records += next->records;
        last.serial_units += next->serial_units;
        ++next;
    }
    periods.insert(periods.end(), next, later.end());
}

// Takes the jumps of `later`, the history of the stretch after those of
// `history`, and its counts: its first record, which its own history could
// not weigh, against the record before it, then its jumps, each where it
// stands in the whole log.
void join_sub_jumps(BatteryHistory& history, const BatteryHistory& later,
                    const DecodedRecord& first, const DecodedRecord& previous)
{
    if (!(first.date == previous.date))
        ++history.date_runs;
    std::uint64_t first_run = history.date_runs - 1;
    keep_sub_jump(history.sub_jumps, sub_jump_at(history, first, previous));
    for (SubJump jump : later.sub_jumps) {
        jump.records_before += history.records;
        jump.serial_before += history.serial_units;
        jump.run += first_run;
        keep_sub_jump(history.sub_jumps, jump);
    }
    count_records(history, later.records, later.serial_units);
    history.date_runs = first_run + later.date_runs;
}

// Takes `later`, the history of the stretch after those of `history`.
void merge_part(BatteryHistory& history, BatteryHistory& later)
{
    if (later.charges.empty())
        return;
    if (history.charges.empty()) {
        history.charges.swap(later.charges);
        history.sub_batteries.swap(later.sub_batteries);
        history.spacing = later.spacing;
        history.sub_jumps.swap(later.sub_jumps);
        count_records(history, later.records, later.serial_units);
        history.date_runs = later.date_runs;
        return;
    }
    const DecodedRecord previous = history.charges.back().last;
    const DecodedRecord& first = later.charges.front().first;
    count_spacing(history.spacing, previous, first);
    join_sub_jumps(history, later, first, previous);
    for (int minutes = 0; minutes <= kLongestSpacing; ++minutes)
        history.spacing.of_minutes[minutes] += later.spacing.of_minutes[minutes];
    history.spacing.measured += later.spacing.measured;
    const BatteryThresholds& thresholds = history.thresholds;
    join_periods(history.charges, later.charges,
                 first.battery.main_average - previous.battery.main_average > thresholds.main_rise);
    join_periods(history.sub_batteries, later.sub_batteries,
                 first.battery.sub_average - previous.battery.sub_average > thresholds.sub_rise);
}

// Takes the parts, the histories of the stretches after those of
// `history`, in order. The lists are made as long as all the parts need at
// once, so that none is copied as it grows.
void merge_history(BatteryHistory& history, std::vector<BatteryHistory>& parts)
{
    std::size_t charges = history.charges.size(), sub_batteries = history.sub_batteries.size();
    std::size_t jumps = history.sub_jumps.size() + parts.size();
    for (const BatteryHistory& part : parts) {
        charges += part.charges.size();
        sub_batteries += part.sub_batteries.size();
        jumps += part.sub_jumps.size();
    }
    history.charges.reserve(charges);
    history.sub_batteries.reserve(sub_batteries);
    history.sub_jumps.reserve(jumps);
    for (BatteryHistory& part : parts)
        merge_part(history, part);
}

}  // namespace

RecordFold history_fold(BatteryHistory& history)
{
    auto parts = std::make_shared<std::vector<BatteryHistory>>();
    auto drop_parts = [parts] { std::vector<BatteryHistory>().swap(*parts); };
    return {
        [&history, parts](std::size_t count) {
            parts->assign(count, empty_history(history.thresholds));
        },
        [&history, parts](std::size_t part, const std::uint8_t* records, std::size_t count) {
            take_block(part == 0 ? history : (*parts)[part - 1], records, count);
        },
        [&history, parts, drop_parts] {
            merge_history(history, *parts);
            drop_parts();
        },
        [&history, drop_parts] {
            drop_parts();
            history = empty_history(history.thresholds);
        },
    };
}

bool main_battery_low(const BatteryHistory& history)
{
    return !history.charges.empty() &&
           history.charges.back().last.battery.main_lowest * 10 < history.thresholds.main_low;
}

bool sub_battery_low(const BatteryHistory& history)
{
    return !history.charges.empty() &&
           history.charges.back().last.battery.sub_lowest * 10 < history.thresholds.sub_low;
}

int record_spacing(const SpacingCounts& spacing)
{
    if (spacing.measured < kFewestSpacings)
        return 0;
    int most = 1;
    for (int m = 2; m <= kLongestSpacing; ++m) {
        if (spacing.of_minutes[m] > spacing.of_minutes[most])
            most = m;
    }
    return spacing.of_minutes[most] * 2 > spacing.measured ? most : 0;
}
