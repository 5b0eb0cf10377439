// The command line as the built program reads it: the leftmost option sets
// the report mode, the leftmost other argument names the log.
//
// Mode 3 shows itself as the record listing and a mode outside 0 to 4 as an
// empty standard output; the other reports by their first line here, their
// contents are checked with the reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"
#include "support/sjis.h"

namespace {

class CommandLineTest : public testing::Test {
protected:
    void SetUp() override
    {
        sandbox.write_settings(kValidSettings);
        sandbox.write_log(kAprilRecord);
        sandbox.write_file("a.log", kDecemberRecord);
        sandbox.write_file("b.log", kAprilRecord + kAprilRecord);
    }

    Sandbox sandbox;
};

const ProgramRun kDefaultLogListed = succeeded_with(kAprilLine);
const ProgramRun kALogListed = succeeded_with(kDecemberLine);
const ProgramRun kNothingWritten = succeeded_with("");

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> args;
    const ProgramRun& expected;
};

void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

const ArgumentsCase kArguments[] = {
    {"ListingOfDefaultLog", {"-3"}, kDefaultLogListed},
    {"SlashOption", {"/3"}, kDefaultLogListed},
    {"LeftmostOptionCounts", {"-3", "-7"}, kDefaultLogListed},
    {"LaterOptionIgnored", {"-7", "-3"}, kNothingWritten},
    {"LeftmostPathCounts", {"-3", "a.log", "b.log"}, kALogListed},
    {"PathBeforeOption", {"a.log", "-3"}, kALogListed},
    {"PathsAroundOption", {"a.log", "-3", "b.log"}, kALogListed},
    {"SpacesAfterDash", {"-  3"}, kDefaultLogListed},
    {"TabAfterDash", {"-\t3"}, kDefaultLogListed},
    {"PlusSign", {"-+3"}, kDefaultLogListed},
    {"LeadingZeros", {"-0003"}, kDefaultLogListed},
    {"TextAfterDigits", {"-3abc"}, kDefaultLogListed},
    // Only the low 16 bits of the number count: 65539 is 0x10003.
    {"Low16BitsOf65539", {"-65539"}, kDefaultLogListed},
    {"NegativeWrapsTo3", {"--65533"}, kDefaultLogListed},
    // 4294967299 wraps to 3 in 32 bits.
    {"Wraps32Bits", {"-4294967299"}, kDefaultLogListed},
    {"ModeWithoutReport", {"-7"}, kNothingWritten},
    {"NegativeModeWithoutReport", {"--1"}, kNothingWritten},
    {"SpaceThenNegative", {"- -3"}, kNothingWritten},
    {"SlashModeWithoutReport", {"/32767"}, kNothingWritten},
    {"Low16BitsOf65541", {"-65541"}, kNothingWritten},
    // An absolute path begins with "/": it is an option, never the log.
    {"AbsolutePathIsAnOption", {"-3", "/tmp/x.log"}, kDefaultLogListed},
};

class ArgumentsTest : public CommandLineTest, public testing::WithParamInterface<ArgumentsCase> {};

TEST_P(ArgumentsTest, ModeAndLogPath)
{
    EXPECT_EQ(sandbox.run(GetParam().args), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ArgumentsTest, testing::ValuesIn(kArguments),
                         [](const testing::TestParamInfo<ArgumentsCase>& info) {
                             return info.param.name;
                         });

TEST_F(CommandLineTest, AbsolutePathOfAnExistingLogIsAnOption)
{
    EXPECT_EQ(sandbox.run({"-3", sandbox.path("a.log")}), kDefaultLogListed);
}

// The first line of each report of the sample record in the window 8 to 17,
// as UTF-8.
constexpr const char* kChartFirstLine =
    "       8     9     10    11    12    13    14    15    16    17    \n";
constexpr const char* kHistogramFirstLine = "   ↑\n";
constexpr const char* kTableFirstLine =
    "+----------+--------------+--------------+----+---------+\n";
constexpr const char* kListingFirstLine =
    "1997/04/02,2.65,2.66,2.64,2.93,2.94,2.91,   1,  1分 0秒\n";

std::string first_line(const std::string& out) { return out.substr(0, out.find('\n') + 1); }

struct ReportCase {
    std::vector<std::string> args;
    const char* first_line;
};

// No option, an option without digits, or one whose low 16 bits are 0,
// give the daily chart; the other options the report of their mode.
const ReportCase kReports[] = {
    {{}, kChartFirstLine},
    {{"-"}, kChartFirstLine},
    {{"/"}, kChartFirstLine},
    {{"-x"}, kChartFirstLine},
    {{"/abc"}, kChartFirstLine},
    {{"-", "-3"}, kChartFirstLine},
    {{"-x", "-3"}, kChartFirstLine},
    {{"/tmp/x.log", "-3"}, kChartFirstLine},
    {{"-65536", "-3"}, kChartFirstLine},
    {{"-0"}, kChartFirstLine},
    {{"-1"}, kHistogramFirstLine},
    {{"-2"}, kTableFirstLine},
    {{"-4"}, kListingFirstLine},
    {{"/4"}, kListingFirstLine},
    {{"-2", "-4"}, kTableFirstLine},
    {{"-65538"}, kTableFirstLine},  // 0x10002
};

TEST_F(CommandLineTest, EveryReportModeWritesItsReport)
{
    for (const ReportCase& c : kReports) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const ProgramRun run = sandbox.run(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(first_line(run.out), sjis(c.first_line));
    }
}

TEST_F(CommandLineTest, EmptyArgumentIsALogPath)
{
    EXPECT_EQ(sandbox.run({"-3", ""}), failed_with("Can't open file at \n"));
}

TEST_F(CommandLineTest, ModeWithoutReportStillOpensTheLog)
{
    EXPECT_EQ(sandbox.run({"-7", "missing.log"}), failed_with("Can't open file at missing.log\n"));
}

TEST_F(CommandLineTest, WrongSettingsAndMissingLogGiveOnlyTheSettingsMessage)
{
    sandbox.write_settings("8,20\n");
    const ProgramRun expected = {
        .out = "Check format in " + sandbox.path("bin/battrep.env") + "\n", .err = "", .status = 1};
    EXPECT_EQ(sandbox.run({"-3", "missing.log"}), expected);
}

}  // namespace
