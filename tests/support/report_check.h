// Shared steps of the report tests: run the program on a log with a given
// settings line, make runs of records a day at a time, and compare a whole
// run with the report it should write.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "support/log_builder.h"
#include "support/run_program.h"
#include "support/sjis.h"

// Runs the program with `args` in a fresh sandbox whose settings file holds
// `settings_line` and whose default log, c:\battlog.log, holds `log`.
inline ProgramRun run_on_log(const std::string& settings_line, const std::string& log,
                             const std::vector<std::string>& args)
{
    Sandbox sandbox;
    sandbox.write_settings(settings_line + "\n");
    sandbox.write_log(log);
    return sandbox.run(args);
}

// Copies of `base`, one every `step` minutes from `first` to `last` (both
// given as hour * 60 + minute, both included), each with its own time.
inline std::vector<LogRecordFields> records_every(const LogRecordFields& base, int first, int last,
                                                  int step)
{
    std::vector<LogRecordFields> records;
    for (int at = first; at <= last; at += step) {
        LogRecordFields r = base;
        r.hour = at / 60;
        r.minute = at % 60;
        records.push_back(r);
    }
    return records;
}

// `more` appended to `records`.
inline void append(std::vector<LogRecordFields>& records, const std::vector<LogRecordFields>& more)
{
    records.insert(records.end(), more.begin(), more.end());
}

// The chart form of the time axis of the window 8 to 17 (six columns an hour).
inline const std::string kChartAxis8To17 =
    "       8     9     10    11    12    13    14    15    16    17    \n"
    "       +-----+-----+-----+-----+-----+-----+-----+-----+-----+-----\n";

// The five header lines of the daily table, as UTF-8 (convert with sjis()).
inline const std::string kTableHeader =
    "+----------+--------------+--------------+----+---------+\n"
    "|          |メインバッテリ| サブバッテリ |記録|シリアル |\n"
    "|   日付   +--------------+--------------+    |   IR    |\n"
    "|          |平均|最大|最小|平均|最大|最小|回数|使用時間 |\n"
    "+----------+--------------+--------------+----+---------+\n";

// The rule that closes the table's rows, and the last line of the totals.
inline const std::string kTableRule = "+----------+--------------+--------------+----+---------+\n";
inline const std::string kTotalsEnd = "+-------------------------------------------------------+\n";

// Shift-JIS output as UTF-8 where it converts, so that a failure can be read.
inline std::string readable(const std::string& bytes)
{
    try {
        return utf8_of_sjis(bytes);
    } catch (const std::exception&) {
        return bytes;
    }
}

// A complete run: exactly `expected` on standard output, nothing on
// standard error, exit status 0.
inline void expect_report(const ProgramRun& run, const std::string& expected)
{
    EXPECT_EQ(run.out, expected) << "standard output as UTF-8:\n" << readable(run.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}
