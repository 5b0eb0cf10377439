// The command line as the built program reads it: the leftmost option sets
// the report mode, the leftmost other argument names the log.
//
// Mode 3 shows itself as the record listing and a mode outside 0 to 4 as an
// empty standard output; for the other reports only the exit status counts
// here, their contents are checked with the reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"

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
                         [](const testing::TestParamInfo<ArgumentsCase>& info) { return info.param.name; });

TEST_F(CommandLineTest, AbsolutePathOfAnExistingLogIsAnOption)
{
    EXPECT_EQ(sandbox.run({"-3", sandbox.path("a.log")}), kDefaultLogListed);
}

// No option, an option without digits, or one whose low 16 bits are 0.
TEST_F(CommandLineTest, DailyChartOptions)
{
    const std::vector<std::vector<std::string>> daily_chart = {
        {}, {"-"}, {"/"}, {"-x"}, {"/abc"}, {"-", "-3"}, {"-x", "-3"}, {"/tmp/x.log", "-3"}, {"-65536", "-3"},
    };
    for (const std::vector<std::string>& args : daily_chart) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ProgramRun run = sandbox.run(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_NE(run.out, kAprilLine) << "the record listing is mode 3, not the daily chart";
    }
}

TEST_F(CommandLineTest, EveryReportModeCompletes)
{
    const std::vector<std::vector<std::string>> report_modes = {
        {"-0"}, {"-1"}, {"-2"}, {"-4"}, {"/4"}, {"-2", "-4"}, {"-65538"},
    };
    for (const std::vector<std::string>& args : report_modes) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ProgramRun run = sandbox.run(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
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
