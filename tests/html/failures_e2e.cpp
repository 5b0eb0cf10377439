// battrep-html's runs that do not write a page: every failure writes one
// line on standard error and nothing on standard output and ends with
// status 1, a wrong command line writes the usage and ends with status 2,
// and --help and --version write their text alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "html/html_program.h"
#include "support/log_builder.h"
#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"
#include "support/sanitizer.h"

namespace {

const std::string kUsage = "Usage: battrep-html [OPTION]... [LOG]...\n"
                           "Try 'battrep-html --help' for more information.\n";

class HtmlFailuresTest : public testing::Test {
protected:
    void SetUp() override
    {
        // No settings file is written here: NoSettingsFile, HtmlUsageTest and
        // HelpAndVersionNeedNoSettings rely on its absence.
        add_html_program(sandbox);
        sandbox.write_log(kAprilRecord);
    }

    Sandbox sandbox;
};

// The name becomes the last part of the test's name, so it must be unique in its table and hold no
// spaces or punctuation. The line is the whole settings file, and check is the message up to " in
// ".
struct SettingsCase {
    const char* name;
    const char* line;
    const char* check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SettingsCase.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class HtmlSettingsTest : public HtmlFailuresTest,
                         public testing::WithParamInterface<SettingsCase> {};

// The settings file is battrep's, beside the program, and it is checked as
// battrep checks it; unlike battrep, every message goes to standard error.
TEST_P(HtmlSettingsTest, WrongLineIsReportedOnStandardError)
{
    sandbox.write_settings(GetParam().line);
    EXPECT_EQ(run_html(sandbox, {}), failed_with(std::string(GetParam().check) + " in " +
                                                 sandbox.path("bin/battrep.env") + "\n"));
}

// 24,17,5 also has its start after its end, so that case fixes too that the start's own range is
// reported before the order. In 9,8,5 both hours are accepted by themselves and only their order
// is wrong.
INSTANTIATE_TEST_SUITE_P(Html, HtmlSettingsTest,
                         testing::Values(SettingsCase{"Format", "8;17;5\n", "Check format"},
                                         SettingsCase{"Interval", "8,17,2\n", "Check 'Interval'"},
                                         SettingsCase{"Start", "24,17,5\n", "Check 'Start Time'"},
                                         SettingsCase{"End", "8,24,5\n", "Check 'End Time'"},
                                         SettingsCase{"Order", "9,8,5\n", "Check 'Start and End'"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(HtmlFailuresTest, NoSettingsFile)
{
    EXPECT_EQ(run_html(sandbox, {}), failed_with("Check your c:\\_dat\\battrep.env\n"));
}

TEST_F(HtmlFailuresTest, SettingsFoundInTheFallbackFolder)
{
    sandbox.write_file("c/_dat/battrep.env", kValidSettings);
    const ProgramRun run = run_html(sandbox, {});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("1997/04/02"), std::string::npos);
}

TEST_F(HtmlFailuresTest, SettingsOptionNamesTheFile)
{
    // The file beside the program is made wrong on purpose: the next run can succeed only if that
    // file is not used.
    sandbox.write_settings("not settings\n");
    sandbox.write_file("other.env", kValidSettings);
    EXPECT_EQ(run_html(sandbox, {"--settings", "other.env"}).status, 0);
    EXPECT_EQ(run_html(sandbox, {"--settings=missing.env"}),
              failed_with("Check your missing.env\n"));
    sandbox.write_file("other.env", "8,17,2\n");
    EXPECT_EQ(run_html(sandbox, {"--settings", "other.env"}),
              failed_with("Check 'Interval' in other.env\n"));
}

TEST_F(HtmlFailuresTest, LogCannotBeOpened)
{
    sandbox.write_settings(kValidSettings);
    sandbox.make_dir("logs");
    EXPECT_EQ(run_html(sandbox, {"missing.log"}), failed_with("Can't open file at missing.log\n"));
    EXPECT_EQ(run_html(sandbox, {"logs"}), failed_with("No *.log file in folder logs\n"));
    std::filesystem::remove(sandbox.path("c/battlog.log"));
    EXPECT_EQ(run_html(sandbox, {}), failed_with("Can't open file at c:\\battlog.log\n"));
}

// Control bytes of a path or an argument reach the terminal escaped in
// battrep-html's messages ("\x1b"), so that no name sends it a sequence;
// backslashes stay as DOS paths hold them. battrep's own messages keep the
// bytes as typed.
TEST_F(HtmlFailuresTest, ControlBytesInMessagesAreEscaped)
{
    sandbox.write_settings(kValidSettings);
    const std::string name = "\x1b]2;X\x07\t\x7f.log";
    const std::string escaped = "\\x1b]2;X\\x07\\x09\\x7f.log";
    EXPECT_EQ(run_html(sandbox, {name}), failed_with("Can't open file at " + escaped + "\n"));
    EXPECT_EQ(run_html(sandbox, {"-o", "missing/a\\" + name}),
              failed_with("Can't write file at missing/a\\" + escaped + "\n"));
    EXPECT_EQ(run_html(sandbox, {"--from", "\x1b[2J"}),
              failed_with("battrep-html: invalid date '\\x1b[2J' for '--from' "
                          "(YYYY-MM-DD or YYYY/MM/DD)\n" +
                              kUsage,
                          2));
    EXPECT_EQ(sandbox.run({name}).err, "Can't open file at " + name + "\n");
}

#ifndef _WIN32
// Reading /proc/self/mem from its start fails with an I/O error.
TEST_F(HtmlFailuresTest, LogCannotBeRead)
{
    sandbox.write_settings(kValidSettings);
    std::filesystem::create_symlink("/proc/self/mem", sandbox.path("mem.log"));
    EXPECT_EQ(run_html(sandbox, {"mem.log"}), failed_with("Can't read file at mem.log\n"));
}

TEST_F(HtmlFailuresTest, StandardOutputFull)
{
    sandbox.write_settings(kValidSettings);
    EXPECT_EQ(run_html(sandbox, {}, {.stdout_file = "/dev/full"}),
              failed_with("Can't write to standard output\n"));
}

// A million days need far more than 32 MB, the program itself far less.
TEST_F(HtmlFailuresTest, MemoryRunsOutWhileDaysAreAdded)
{
    // A sanitizer's shadow memory reserves far more address space than the limit allows.
    if (kShadowingSanitizer)
        GTEST_SKIP() << "no address-space limit under a sanitizer";
    sandbox.write_settings(kValidSettings);
    std::string log;
    // Each date is new, so no record repeats an earlier day. A year counts 12 months of 31 days,
    // 372 in all: n = 31 is 1900/2/1, n = 372 is 1901/1/1 and the last, n = 999999, is 4588/3/2.
    for (int n = 0; n < 1'000'000; ++n)
        log += record_bytes({.year = 1900 + n / 372, .month = n / 31 % 12 + 1, .day = n % 31 + 1});
    sandbox.write_log(log);
    EXPECT_EQ(run_html(sandbox, {}, {.address_space_limit = 32L << 20}),
              failed_with("Not enough memory!\n"));
}
#endif

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* problem;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class HtmlUsageTest : public HtmlFailuresTest, public testing::WithParamInterface<UsageCase> {};

// A wrong command line is found before the settings are looked for.
TEST_P(HtmlUsageTest, WrongCommandLineShowsTheUsage)
{
    // The sandbox has no settings file, so a program that looked for it first would give another
    // message and status 1.
    EXPECT_EQ(run_html(sandbox, GetParam().args),
              failed_with("battrep-html: " + std::string(GetParam().problem) + "\n" + kUsage, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Html, HtmlUsageTest,
    testing::Values(
        UsageCase{"UnknownLongOption", {"--chart"}, "unknown option '--chart'"},
        UsageCase{"UnknownShortOption", {"-2"}, "unknown option '-2'"},
        UsageCase{"OutputWithoutFile", {"x.log", "-o"}, "option '-o' needs an argument"},
        UsageCase{"LongOutputWithoutFile", {"--output"}, "option '--output' needs an argument"},
        UsageCase{"SettingsWithoutFile", {"--settings"}, "option '--settings' needs an argument"},
        UsageCase{"HelpWithArgument", {"--help=all"}, "option '--help' takes no argument"},
        UsageCase{"NoCalendarDate",
                  {"--from", "1997-02-29"},
                  "invalid date '1997-02-29' for '--from' (YYYY-MM-DD or YYYY/MM/DD)"},
        UsageCase{"ToWithoutDate", {"--to"}, "option '--to' needs an argument"},
        UsageCase{"FromAfterTo",
                  {"--to=1997/05/01", "--from", "1997/05/02"},
                  "'--from' date after '--to' date"},
        UsageCase{"WrongVolts",
                  {"--charge-rise", "0,3"},
                  "option '--charge-rise' takes volts, as 0.25: '0,3'"},
        UsageCase{"UnknownTable",
                  {"--csv=records"},
                  "option '--csv' takes days, months or charges: 'records'"}),
    [](const auto& info) { return info.param.name; });

TEST_F(HtmlFailuresTest, HelpAndVersionNeedNoSettings)
{
    const ProgramRun help = run_html(sandbox, {"missing.log", "--help", "--bogus"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: battrep-html [OPTION]... [LOG]...\n")) << help.out;
    EXPECT_EQ(run_html(sandbox, {"-h"}), help);
    EXPECT_EQ(run_html(sandbox, {"--version"}), succeeded_with("battrep-html 1.0.0\n"));
}

// After "--" every argument is the log, one that starts with "-" too.
TEST_F(HtmlFailuresTest, DoubleDashEndsTheOptions)
{
    sandbox.write_settings(kValidSettings);
    // Read as an option, -o would lack its argument and end with status 2; the message about the
    // log shows that it was taken as a name.
    EXPECT_EQ(run_html(sandbox, {"--", "-o"}), failed_with("Can't open file at -o\n"));
    sandbox.write_file("-o", kAprilRecord);
    EXPECT_EQ(run_html(sandbox, {"--", "-o"}).status, 0);
}

}  // namespace
