// Runs under faults from outside: memory that runs out, standard output
// that cannot be written, settings files that are not what a user meant to
// write, and logs cut anywhere. Each run either writes its report or one
// message with exit status 1, keeping every line written before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/log_builder.h"
#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"
#include "support/sanitizer.h"
#include "support/sjis.h"

namespace {

constexpr long kMegabyte = 1024 * 1024;

class FaultsTest : public testing::Test {
protected:
    void SetUp() override { sandbox.write_settings(kValidSettings); }

    Sandbox sandbox;
};

// ---- memory ----

// The n-th of many distinct dates: 28 days of each month of the years from
// 1000 on, so that each record starts a day of its own.
LogRecordFields record_of_date(int n)
{
    return {.year = 1000 + n / (12 * 28), .month = n / 28 % 12 + 1, .day = n % 28 + 1};
}

// The record listing's line of record_of_date(n): the figures of a default
// record, 6500 mV and 3000 mV, reading bytes 0 (1.57 V), no serial use.
std::string listing_line_of_date(int n)
{
    const LogRecordFields r = record_of_date(n);
    char line[80];
    std::snprintf(line, sizeof line, "%04d/%02d/%02d,00:00:00,6.50,1.57,1.57,3.00,1.57,1.57,   0\n",
                  r.year, r.month, r.day);
    return line;
}

std::string log_of_distinct_dates(int count)
{
    std::string log;
    log.reserve(static_cast<std::size_t>(count) * 20);
    for (int n = 0; n < count; ++n)
        log += record_bytes(record_of_date(n));
    return log;
}

// Runs under an address-space limit.
class MemoryTest : public FaultsTest {
protected:
    void SetUp() override
    {
        if (kShadowingSanitizer)
            GTEST_SKIP() << "no address-space limit under a sanitizer";
        FaultsTest::SetUp();
    }
};

// A million days need far more than 32 MB, the program itself far less.
constexpr int kManyDates = 1'000'000;
constexpr long kTightLimit = 32 * kMegabyte;

TEST_F(MemoryTest, MemoryRunsOutWhileDaysAreAdded)
{
    sandbox.write_log(log_of_distinct_dates(kManyDates));
    for (const char* mode : {"-0", "-1", "-2", "-4", "-7"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(sandbox.run({mode}, {.address_space_limit = kTightLimit}),
                  failed_with("Not enough memory!\n"));
    }
}

// The record lines written before memory ran out all reach standard output,
// each one whole and right, in file order.
TEST_F(MemoryTest, RecordLinesBeforeMemoryRanOutStayWritten)
{
    sandbox.write_log(log_of_distinct_dates(kManyDates));
    const ProgramRun run = sandbox.run({"-3"}, {.address_space_limit = kTightLimit});
    EXPECT_EQ(run.err, "Not enough memory!\n");
    EXPECT_EQ(run.status, 1);
    ASSERT_TRUE(run.out.empty() || run.out.back() == '\n') << "the last line is cut";
    std::size_t at = 0;
    int lines = 0;
    for (; at < run.out.size(); ++lines) {
        const std::string expected = listing_line_of_date(lines);
        ASSERT_EQ(run.out.substr(at, expected.size()), expected) << "line " << lines + 1;
        at += expected.size();
    }
    EXPECT_GT(lines, 1000);
    EXPECT_LT(lines, kManyDates);
}

// A record is listed only once its day has been taken in: the days of
// exactly the listed records fit in the same memory.
TEST_F(MemoryTest, RecordWhoseDayFindsNoMemoryIsNotListed)
{
    const std::string log = log_of_distinct_dates(kManyDates);
    sandbox.write_log(log);
    const ProgramRun run = sandbox.run({"-3"}, {.address_space_limit = kTightLimit});
    ASSERT_EQ(run.err, "Not enough memory!\n");
    const std::size_t listed =
        static_cast<std::size_t>(std::count(run.out.begin(), run.out.end(), '\n'));

    // The same listing, with the same output buffers, of those records alone.
    sandbox.write_log(log.substr(0, listed * 20));
    const ProgramRun again = sandbox.run({"-3"}, {.address_space_limit = kTightLimit});
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out == run.out) << "the listing differs";
}

// Output that cannot be written stops the read at once: the listing of a
// log whose days would not fit the memory ends with the lost output, long
// before the days fill it.
TEST_F(MemoryTest, LostOutputStopsTheReadBeforeMemoryRunsOut)
{
    sandbox.write_log(log_of_distinct_dates(kManyDates));
    EXPECT_EQ(sandbox.run({"-3"}, {.stdout_file = "/dev/full", .address_space_limit = kTightLimit}),
              failed_with("Can't write to standard output\n"));
}

// The usage histogram writes each bar row as it makes it: beyond what the
// days themselves need, it takes no memory. A run that holds the days but
// writes nothing needs as much address space as one that writes the
// histogram of all of them.
TEST_F(MemoryTest, HistogramOfManyDaysNeedsNoMemoryBeyondTheDays)
{
    // 50000 days, each running at 19:00 and 19:10: every day sets the
    // column of 19:10 and each one has its own bar row.
    constexpr int kDays = 50'000;
    std::string log;
    for (int n = 0; n < kDays; ++n) {
        LogRecordFields r = record_of_date(n);
        r.hour = 19;
        log += record_bytes(r);
        r.minute = 10;
        log += record_bytes(r);
    }
    sandbox.write_settings("19,23,5\n");
    sandbox.write_log(log);

    // The least limit, to a quarter of a megabyte, under which the days fit.
    constexpr long kStep = kMegabyte / 4;
    long too_small = 0, enough = 256 * kMegabyte;
    ASSERT_EQ(sandbox.run({"-7"}, {.address_space_limit = enough}).status, 0);
    while (enough - too_small > kStep) {
        const long middle = (too_small + enough) / 2;
        (sandbox.run({"-7"}, {.address_space_limit = middle}).status == 0 ? enough : too_small) =
            middle;
    }

    std::string histogram = "   ↑\n";
    for (int n = 0; n < kDays; ++n)
        histogram += "   ｜ *                            \n";
    histogram += "   ＋+-----+-----+-----+-----+-----\n"
                 "     19    20    21    22    23    \n";
    // A megabyte to spare: a row held per day would take 50000 of them.
    const ProgramRun run = sandbox.run({"-1"}, {.address_space_limit = enough + kMegabyte});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out == sjis(histogram)) << "the histogram differs";
}

// Memory that runs out while threads read the log is all given back, their
// stacks included, before one thread reads it again: in the least address
// space in which one thread holds the days, 15 threads hold them too.
TEST_F(MemoryTest, ThreadsReadTheLogWhereverOneThreadDoes)
{
    sandbox.write_log(log_of_distinct_dates(20'000));
    const RunOptions one = {.env = {{"BATTREP_THREADS", "1"}}};

    // The least limit, to a quarter of a megabyte, under which one thread
    // reads the log (-7 writes nothing).
    constexpr long kStep = kMegabyte / 4;
    long too_small = 0, enough = 256 * kMegabyte;
    while (enough - too_small > kStep) {
        const long middle = (too_small + enough) / 2;
        RunOptions limited = one;
        limited.address_space_limit = middle;
        (sandbox.run({"-7"}, limited).status == 0 ? enough : too_small) = middle;
    }

    // A quarter of a megabyte to spare, for what a run's own start may vary
    // by: the stacks of 14 threads take far more.
    EXPECT_EQ(sandbox.run({"-7"}, {.env = {{"BATTREP_THREADS", "15"}},
                                   .address_space_limit = enough + kStep}),
              succeeded_with(""));
}

// ---- standard output that cannot be written ----

struct FullOutputCase {
    const char* mode;
    std::string log;
};

// Every mode that writes something: the time axis, the arrow and axis of
// the histogram and the table's header stand even over an empty log.
const FullOutputCase kFullOutputCases[] = {
    {"-0", ""}, {"-0", kAprilRecord}, {"-1", ""},           {"-1", kAprilRecord},
    {"-2", ""}, {"-2", kAprilRecord}, {"-3", kAprilRecord}, {"-4", kAprilRecord + kDecemberRecord},
};

TEST_F(FaultsTest, FullOutputInEveryModeThatWrites)
{
    for (const FullOutputCase& c : kFullOutputCases) {
        SCOPED_TRACE(std::string(c.mode) + " on a log of " + std::to_string(c.log.size()) +
                     " bytes");
        sandbox.write_log(c.log);
        EXPECT_EQ(sandbox.run({c.mode}, {.stdout_file = "/dev/full"}),
                  failed_with("Can't write to standard output\n"));
    }
}

// Nothing is lost when nothing is written.
TEST_F(FaultsTest, FullOutputInModesThatWriteNothing)
{
    sandbox.write_log(kAprilRecord);
    for (const char* mode : {"-7", "--1"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(sandbox.run({mode}, {.stdout_file = "/dev/full"}), succeeded_with(""));
    }
    sandbox.write_log("");
    EXPECT_EQ(sandbox.run({"-4"}, {.stdout_file = "/dev/full"}), succeeded_with(""));
}

// ---- settings files ----

// A link to a file that is not there cannot be opened, by root either: the
// next candidate is read.
TEST_F(FaultsTest, DanglingLinkBesideCountsAsMissing)
{
    std::filesystem::remove(sandbox.path("bin/battrep.env"));
    std::filesystem::create_symlink("nowhere.env", sandbox.path("bin/battrep.env"));
    sandbox.write_log(kAprilRecord);
    EXPECT_EQ(sandbox.run({"-3"}), failed_with("Check your c:\\_dat\\battrep.env\n"));
    sandbox.write_file("c/_dat/battrep.env", kValidSettings);
    EXPECT_EQ(sandbox.run({"-3"}), succeeded_with(kAprilLine));
}

struct LongLineCase {
    const char* name;
    std::string settings;
    bool accepted;
};

// First lines far longer than the 127 characters that are read, with and
// without a line end, and with a second line that would be valid.
const std::string kMegabyteOfText(kMegabyte, 'x');
const std::string kMegabyteOfSpaces(kMegabyte, ' ');
const LongLineCase kLongLines[] = {
    {"NumbersThenAMegabyte", "8,20,5" + kMegabyteOfText + "\n", true},
    {"NumbersThenAMegabyteWithoutLineEnd", "8,20,5" + kMegabyteOfText, true},
    {"NumbersThenAMegabyteThenWrongLine", "8,20,5" + kMegabyteOfText + "\n8,20\n", true},
    {"MegabyteOfSpacesThenNumbers", kMegabyteOfSpaces + "8,20,5\n", false},
    {"MegabyteOfTextThenValidLine", kMegabyteOfText + "\n8,20,5\n", false},
};

TEST_F(FaultsTest, VeryLongFirstLine)
{
    sandbox.write_log(kAprilRecord);
    for (const LongLineCase& c : kLongLines) {
        SCOPED_TRACE(c.name);
        sandbox.write_settings(c.settings);
        const ProgramRun refused = {.out =
                                        "Check format in " + sandbox.path("bin/battrep.env") + "\n",
                                    .err = "",
                                    .status = 1};
        EXPECT_EQ(sandbox.run({"-3"}), c.accepted ? succeeded_with(kAprilLine) : refused);
    }
}

// ---- logs cut anywhere ----

// The day listing of a log cut at every length from 0 to 41 bytes: a day
// comes only from a whole record, and the start of the December record,
// whatever the April record left in the buffer, never makes a day.
TEST_F(FaultsTest, DayListingOfLogCutAtEveryLength)
{
    const std::string log = kAprilRecord + kDecemberRecord + "\x7F";
    const std::string april_row = "1997/04/02,2.65,2.66,2.64,2.93,2.94,2.91,   1,  1分 0秒\n";
    const std::string december_row = "2005/12/31,6.00,1.57,1.57,3.00,8.57,8.57,   1, 10分 0秒\n";
    for (std::size_t length = 0; length <= log.size(); ++length) {
        SCOPED_TRACE("log of " + std::to_string(length) + " bytes");
        sandbox.write_log(log.substr(0, length));
        std::string rows;
        if (length >= 20)
            rows += april_row;
        if (length >= 40)
            rows += december_row;
        EXPECT_EQ(sandbox.run({"-4"}), succeeded_with(sjis(rows)));
    }
}

}  // namespace
