// What the batteries did, found record by record as the log is read: the
// charges of the main battery, the replacements of the sub battery and the
// spacing of the records.
//
// A charge begins at the first record of the log and at every record whose
// main-battery average lies more than `main_rise` millivolts above the
// previous record's (the previous in log order, across days too); it ends
// with the record before the next charge, or with the log. A sub battery
// is in use likewise from the first record and from every record whose
// sub-battery average rises by more than `sub_rise`, when one is given:
// each one after the first is a replacement. A battery's ordinary ups (a
// rested battery recovers some 20 mV, the averages vary by some 10 mV from
// one record to the next) stay far below these rises. Without `sub_rise`
// the replacements are found later, in the day means (history/replacements.h),
// and placed at the record of the largest rise of their days: the history
// keeps, for each run of records of one date, its record of the largest
// rise over the record before it.
//
// The spacing counts, for consecutive records of one date, how many
// minutes apart they are; the interval check compares the most common of
// them with the settings' interval.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "log/log_file.h"
#include "log/record.h"

// The thresholds of the charges, the replacements and the low-battery
// warnings, all in millivolts.
// kNoSubRise, a rise no record reaches, leaves the sub battery's
// replacements to the day means.
constexpr int kNoSubRise = 65535;

struct BatteryThresholds {
    int main_rise = 250;
    int sub_rise = kNoSubRise;
    int main_low = 5600;  // the latest main-battery lowest reading below this warns
    int sub_low = 2900;
};

// One set of batteries in use: a charge of the main battery, or one sub
// battery. Its first and last record, the records it ran for, their
// serial-use units and on how many dates it ran (one more than the changes
// of date between its consecutive records).
struct BatteryPeriod {
    DecodedRecord first;
    DecodedRecord last;
    std::uint64_t records;
    std::uint64_t serial_units;
    std::uint64_t days;
};

// Spacings of 1 to this many minutes are counted one by one; longer ones are
// pauses.
constexpr int kLongestSpacing = 60;

struct SpacingCounts {
    std::uint64_t of_minutes[kLongestSpacing + 1];  // [m]: pairs of records m minutes apart
    std::uint64_t measured;                         // pairs of one date, the later one later
};

// A record whose sub-battery average rose over the record before it by
// kLeastSubJump millivolts or more, and more than any earlier record of its
// run of one date did; where the log stands at it.
constexpr int kLeastSubJump = 5;

struct SubJump {
    DecodedRecord record;
    DecodedRecord before;          // the record before it
    int rise;                      // millivolts
    std::uint64_t records_before;  // in the log
    std::uint64_t serial_before;   // units of those records
    std::uint64_t run;             // of its date, counted from 0 in log order
};

struct BatteryHistory {
    BatteryThresholds thresholds;
    std::vector<BatteryPeriod> charges;  // of the main battery, in log order
    std::vector<BatteryPeriod> sub_batteries;
    SpacingCounts spacing;
    std::vector<SubJump> sub_jumps;  // one at most for each run, in log order
    std::uint64_t records = 0;       // taken so far, their serial-use units
    std::uint64_t serial_units = 0;  // and the runs of one date they make
    std::uint64_t date_runs = 0;
};

// A history with `thresholds` and no records yet.
BatteryHistory empty_history(const BatteryThresholds& thresholds);

// Takes the next record of the log into `history`. Throws std::bad_alloc
// when a new charge or sub battery cannot be kept.
void take_record(BatteryHistory& history, const DecodedRecord& record);

// The log reader's fold (log/log_file.h) that takes every record into
// `history`. A stretch of the log read on a thread of its own is taken into
// a history of its own, begun as if the stretch were a log; merged, its
// first charge and sub battery join the last ones before them unless its
// first record rises over the record before it, and the spacing of that
// pair of records is counted, so that the history is the one-pass history.
RecordFold history_fold(BatteryHistory& history);

// The low-battery warnings: the latest lowest reading of the main (the sub)
// battery lies below its threshold. Neither warns before the first record.
bool main_battery_low(const BatteryHistory& history);
bool sub_battery_low(const BatteryHistory& history);

// The most common spacing of consecutive records of one date, in minutes;
// 0 when it is unclear: fewer than kFewestSpacings pairs, or no spacing
// that holds more than half of them.
constexpr std::uint64_t kFewestSpacings = 10;
int record_spacing(const SpacingCounts& spacing);
