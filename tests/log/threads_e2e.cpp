// A log read by several threads gives the same report, byte for byte, as
// one thread reading it: for random logs of every awkward shape (dates that
// recur, dates apart only in their century byte, one date's records longer
// than a stretch, stretches of one record, malformed dates, a partial last
// record), in every mode, with BATTREP_THREADS 1, 2, 3, 7 and 16; and a bad
// BATTREP_THREADS is a message of its own.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/log_builder.h"
#include "support/program_run_compare.h"
#include "support/run_program.h"

namespace {

const char* const kThreadCounts[] = {"2", "3", "7", "16"};
const char* const kModes[] = {"-0", "-1", "-2", "-3", "-4"};

// A log of `runs` runs of records, each of one date drawn from `dates`
// (so dates recur), 1 to `longest` records long at random times.
std::string random_log(std::mt19937& random, const std::vector<LogRecordFields>& dates, int runs,
                       int longest)
{
    std::vector<LogRecordFields> records;
    for (int run = 0; run < runs; ++run) {
        LogRecordFields r = dates[random() % dates.size()];
        int length = 1 + static_cast<int>(random() % longest);
        for (int i = 0; i < length; ++i) {
            r.hour = static_cast<int>(random() % 24);
            r.minute = static_cast<int>(random() % 60);
            r.main_average = static_cast<std::uint16_t>(5000 + random() % 2500);
            r.sub_average = static_cast<std::uint16_t>(2800 + random() % 400);
            r.main_highest = static_cast<std::uint8_t>(random());
            r.main_lowest = static_cast<std::uint8_t>(random());
            r.serial = static_cast<std::uint8_t>(random() % 3 == 0 ? random() : 0);
            records.push_back(r);
        }
    }
    return log_of(records);
}

std::vector<LogRecordFields> dates_of(std::initializer_list<LogRecordFields> dates)
{
    return dates;
}

struct LogCase {
    const char* name;
    std::string log;
};

std::vector<LogCase> log_cases()
{
    std::mt19937 random(20261220);
    const auto ordinary = dates_of({{.year = 1997, .month = 5, .day = 12},
                                    {.year = 1997, .month = 5, .day = 13},
                                    {.year = 1997, .month = 5, .day = 14},
                                    {.year = 1998, .month = 1, .day = 1}});
    // 1997 and 2097 differ in the century byte alone; months 0x1A and 0x20
    // are both month 20, and 0x00 is month 0.
    const auto malformed = dates_of({{.year = 1997, .month = 5, .day = 12},
                                     {.year = 2097, .month = 5, .day = 12},
                                     {.year = 1997, .day = 12, .raw_month = 0x1A},
                                     {.year = 1997, .day = 12, .raw_month = 0x20},
                                     {.year = 1997, .day = 12, .raw_month = 0x00}});
    std::vector<LogCase> cases;
    cases.push_back({"recurring dates", random_log(random, ordinary, 400, 30)});
    cases.push_back({"malformed and century dates", random_log(random, malformed, 400, 30)});
    // 20,000 records of one date: its run is cut between stretches.
    cases.push_back({"one long day among others", random_log(random, ordinary, 3, 12)});
    cases.back().log += random_log(random, dates_of({{.year = 2000, .month = 2, .day = 29}}), 1, 1);
    for (int i = 0; i < 20; ++i)
        cases.back().log +=
            random_log(random, dates_of({{.year = 2000, .month = 3, .day = 1}}), 1, 1000);
    cases.back().log += random_log(random, ordinary, 50, 30);
    cases.push_back({"fewer records than threads", random_log(random, malformed, 5, 1)});
    // 60,000 records: the listing is made in ten chunks or so.
    cases.push_back({"many blocks", random_log(random, ordinary, 3000, 40)});
    cases.push_back(
        {"a partial last record", random_log(random, ordinary, 200, 20) + "\x19\x97\x05"});
    cases.push_back({"an empty log", ""});
    return cases;
}

}  // namespace

TEST(ThreadsTest, EveryThreadCountGivesTheOneThreadReport)
{
    Sandbox sandbox;
    sandbox.write_settings("0,23,1\n");
    for (const LogCase& c : log_cases()) {
        SCOPED_TRACE(c.name);
        sandbox.write_log(c.log);
        for (const char* mode : kModes) {
            SCOPED_TRACE(mode);
            const ProgramRun one = sandbox.run({mode}, {.env = {{"BATTREP_THREADS", "1"}}});
            ASSERT_EQ(one.status, 0) << one.err;
            for (const char* threads : kThreadCounts) {
                // Compared whole, not shown: a diff of such outputs takes
                // more memory than the test has.
                const ProgramRun run = sandbox.run({mode}, {.env = {{"BATTREP_THREADS", threads}}});
                EXPECT_TRUE(run == one)
                    << "BATTREP_THREADS=" << threads << " differs: " << run.out.size()
                    << " bytes out, err " << run.err;
            }
        }
    }
}

// Left to the reader, the threads change nothing either.
TEST(ThreadsTest, UnsetOrEmptyLeavesTheChoiceToTheReader)
{
    Sandbox sandbox;
    sandbox.write_settings("0,23,1\n");
    std::mt19937 random(7);
    sandbox.write_log(random_log(random, dates_of({{.year = 1997, .month = 5, .day = 12}}), 1, 10));
    const ProgramRun one = sandbox.run({"-2"}, {.env = {{"BATTREP_THREADS", "1"}}});
    EXPECT_EQ(sandbox.run({"-2"}, {.unset = {"BATTREP_THREADS"}}), one);
    EXPECT_EQ(sandbox.run({"-2"}, {.env = {{"BATTREP_THREADS", ""}}}), one);
}

TEST(ThreadsTest, ABadValueIsReportedBeforeAnythingElse)
{
    Sandbox sandbox;  // no settings and no log: the value is looked at first
    for (const char* value : {"0", "-1", "two", "3x", " 4", "1025", "99999999999999999999"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(
            sandbox.run({"-2"}, {.env = {{"BATTREP_THREADS", value}}}),
            failed_with("BATTREP_THREADS must be a whole number from 1 to 1024 (or empty)\n"));
    }
    sandbox.write_settings("0,23,1\n");
    sandbox.write_log("");
    EXPECT_EQ(sandbox.run({"-4"}, {.env = {{"BATTREP_THREADS", "1024"}}}), succeeded_with(""));
}

#ifdef BATTREP_FAILING_READS
// A read that fails in the last stretch of a log ends the run as it does on
// one thread: its message and status, and no report. (One thread reads
// through stdio, which the preloaded library cannot reach; its read errors
// are tried in read_error_test.cpp.)
TEST(ThreadsTest, AReadErrorInTheLastStretchIsTheOneThreadFailure)
{
    Sandbox sandbox;
    sandbox.write_settings("0,23,1\n");
    std::mt19937 random(11);
    const std::string log = random_log(
        random,
        dates_of({{.year = 1997, .month = 5, .day = 12}, {.year = 1997, .month = 5, .day = 13}}),
        500, 40);
    sandbox.write_log(log);
    const std::string fails_at = std::to_string(log.size() - 100);
    for (const char* threads : {"2", "4", "16"}) {
        SCOPED_TRACE(std::string("BATTREP_THREADS=") + threads);
        for (const char* mode : {"-0", "-2", "-4"}) {
            SCOPED_TRACE(mode);
            const ProgramRun run =
                sandbox.run({mode}, {.env = {{"BATTREP_THREADS", threads},
                                             {"LD_PRELOAD", BATTREP_FAILING_READS},
                                             {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                                             {"BATTREP_TEST_READ_FAILS_AT", fails_at}}});
            EXPECT_EQ(run, failed_with("Can't read file at c:\\battlog.log\n"));
        }
    }
}
#endif
