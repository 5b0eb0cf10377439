// The command line as the built program reads it: the leftmost option sets
// the report mode, the leftmost other argument names the log (on POSIX an
// absolute path too), and --help and --version show their text alone.
//
// Mode 3 shows itself as the record listing and a mode outside 0 to 4 as an
// empty standard output; the other reports by their first line here, their
// contents are checked with the reports.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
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

// Arguments that begin with "/", and paths of the sandbox: "$S/NAME" in the
// arguments and in the expected run stands for the sandbox's NAME, up to the
// end of its argument or line.
struct SlashCase {
    const char* name;
    std::vector<std::string> args;
    ProgramRun expected;
};

void PrintTo(const SlashCase& c, std::ostream* os) { *os << c.name; }

#ifndef _WIN32
// "/" begins every absolute path here: an argument that begins with it is
// the log when it holds a second "/" or names an existing file that is not
// a directory, and an option otherwise.
const SlashCase kSlashCases[] = {
    {"ExistingLog", {"-3", "$S/a.log"}, succeeded_with(kDecemberLine)},
    {"ExistingLogBeforeTheOption", {"$S/a.log", "-3"}, succeeded_with(kDecemberLine)},
    {"Directory", {"-3", "$S/logs"}, failed_with("Can't open file at $S/logs\n")},
    {"DirectoryWithSlash", {"-3", "$S/logs/"}, failed_with("Can't open file at $S/logs/\n")},
    {"MissingFile", {"-3", "$S/missing.log"}, failed_with("Can't open file at $S/missing.log\n")},
    {"MissingFileInModeWithoutReport",
     {"-7", "$S/missing.log"},
     failed_with("Can't open file at $S/missing.log\n")},
    {"AbsoluteBeforeRelative", {"-3", "$S/a.log", "b.log"}, succeeded_with(kDecemberLine)},
    {"RelativeBeforeAbsolute",
     {"-3", "b.log", "$S/a.log"},
     succeeded_with(kAprilLine + kAprilLine)},
    {"DeviceIsAnEmptyLog", {"-3", "/dev/null"}, succeeded_with("")},
    {"SlashDigitIsAnOption", {"/3", "$S/a.log"}, succeeded_with(kDecemberLine)},
    {"SlashDigitAfterTheMode", {"-3", "/2"}, succeeded_with(kAprilLine)},
    {"SlashAloneIsAnOption", {"-3", "/"}, succeeded_with(kAprilLine)},
    {"SlashWordIsAnOption", {"-3", "/abc"}, succeeded_with(kAprilLine)},
    {"SlashDirectoryIsAnOption", {"-3", "/dev"}, succeeded_with(kAprilLine)},
};
#else
// On Windows "/" begins an option only, as on DOS: a path has its drive.
const SlashCase kSlashCases[] = {
    {"SlashDigitIsAnOption", {"/3", "$S/a.log"}, succeeded_with(kDecemberLine)},
    {"SlashDigitAfterTheMode", {"-3", "/2"}, succeeded_with(kAprilLine)},
    {"SlashPathIsAnOption", {"-3", "/tmp/x.log"}, succeeded_with(kAprilLine)},
    {"SlashPathSetsTheMode", {"/3", "/tmp/x.log"}, succeeded_with(kAprilLine)},
    {"DrivePath", {"-3", "$S/a.log"}, succeeded_with(kDecemberLine)},
    {"MissingDrivePath",
     {"-3", "$S/missing.log"},
     failed_with("Can't open file at $S/missing.log\n")},
};
#endif

// `text` with each "$S/NAME" replaced by the sandbox's path of NAME.
std::string in_sandbox(const Sandbox& sandbox, std::string text)
{
    for (std::size_t at; (at = text.find("$S/")) != std::string::npos;) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        text.replace(at, end - at, sandbox.path(text.substr(at + 3, end - at - 3)));
    }
    return text;
}

class SlashTest : public CommandLineTest, public testing::WithParamInterface<SlashCase> {};

TEST_P(SlashTest, LogOrOption)
{
    sandbox.make_dir("logs");
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args)
        args.push_back(in_sandbox(sandbox, arg));
    ProgramRun expected = GetParam().expected;
    expected.err = in_sandbox(sandbox, expected.err);
    EXPECT_EQ(sandbox.run(args), expected);
}

INSTANTIATE_TEST_SUITE_P(Slash, SlashTest, testing::ValuesIn(kSlashCases),
                         [](const testing::TestParamInfo<SlashCase>& info) {
                             return info.param.name;
                         });

#ifndef _WIN32
TEST_F(CommandLineTest, FifoIsALog)
{
    const std::string fifo = sandbox.path("lx.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    // The writer waits for the program to open the FIFO, or for the run to
    // end without opening it.
    std::atomic<bool> run_ended = false;
    std::thread writer([&] {
        while (!run_ended) {
            const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                EXPECT_EQ(write(fd, kDecemberRecord.data(), kDecemberRecord.size()),
                          static_cast<ssize_t>(kDecemberRecord.size()));
                close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const ProgramRun run = sandbox.run({"-3", fifo});
    run_ended = true;
    writer.join();
    EXPECT_EQ(run, succeeded_with(kDecemberLine));
}

// "/battlog.log" holds a single "/": it is the log only when it exists.
// The test makes it where it may (as root, as CI runs) and finds it absent.
TEST_F(CommandLineTest, FileInTheRootFolderIsTheLogOnlyWhenItExists)
{
    const char* const root_log = "/battlog.log";
    if (access(root_log, F_OK) == 0)
        GTEST_SKIP() << root_log << " exists already";
    EXPECT_EQ(sandbox.run({"-3", root_log}), succeeded_with(kAprilLine));
    const int fd = open(root_log, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        GTEST_SKIP() << "cannot make " << root_log << ": " << std::strerror(errno);
    const bool written = write(fd, kDecemberRecord.data(), kDecemberRecord.size()) ==
                         static_cast<ssize_t>(kDecemberRecord.size());
    close(fd);
    const ProgramRun run = sandbox.run({"-3", root_log});
    unlink(root_log);
    ASSERT_TRUE(written);
    EXPECT_EQ(run, succeeded_with(kDecemberLine));
}
#endif

constexpr const char* kUsageLines = "Usage: battrep [-MODE] [LOG]\n"
                                    "       battrep --help | --version\n";
const ProgramRun kVersionShown = succeeded_with("battrep 1.0.0\n");

// The help names the modes, the default log, both settings files and the
// environment variable of every platform, in lines of at most 79 columns.
TEST_F(CommandLineTest, HelpShowsUsageModesFilesAndEnvironment)
{
    const ProgramRun help = sandbox.run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with(kUsageLines)) << help.out;
    for (const char* text :
         {"-0 ", "-1 ", "-2 ", "-3 ", "-4 ", "/MODE", "c:\\battlog.log", "battrep.env",
          "c:\\_dat\\battrep.env", "BATTREP_CHARSET", "--version"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
#ifndef _WIN32
    for (const char* text : {"/battlog.log", "BATTREP_DRIVE_X", "HOME", "LANG"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
#endif
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 79u) << line;
}

TEST_F(CommandLineTest, HelpAndVersionAnywhere)
{
    const ProgramRun help = sandbox.run({"--help"});
    struct Case {
        std::vector<std::string> args;
        const ProgramRun& expected;
    };
    const Case cases[] = {
        {{"-3", "--help"}, help},
        {{"--help", "-3"}, help},
        {{"missing.log", "--help", "/2"}, help},
        {{"-2", "a.log", "--help", "--version"}, help},
        {{"--version"}, kVersionShown},
        {{"-2", "missing.log", "--version"}, kVersionShown},
        {{"--version", "--help"}, kVersionShown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sandbox.run(c.args), c.expected) << testing::PrintToString(c.args);
}

// Neither reads the settings or the log, or minds the character set.
TEST_F(CommandLineTest, HelpAndVersionNeedNoSettings)
{
    const ProgramRun help = sandbox.run({"--help"});
    std::filesystem::remove(sandbox.path("bin/battrep.env"));
    EXPECT_EQ(sandbox.run({"--help", "missing.log"}), help);
    EXPECT_EQ(sandbox.run({"--version"}), kVersionShown);
    sandbox.write_settings("8,20\n");
    EXPECT_EQ(sandbox.run({"--help"}), help);
    EXPECT_EQ(sandbox.run({"--version"}, {.env = {{"BATTREP_CHARSET", "latin1"}}}), kVersionShown);
}

#ifndef _WIN32
TEST_F(CommandLineTest, HelpThatCannotBeWrittenFails)
{
    EXPECT_EQ(sandbox.run({"--help"}, {.stdout_file = "/dev/full"}),
              failed_with("Can't write to standard output\n"));
}
#endif

// Other words that begin with "-" are mode options, as they always were.
TEST_F(CommandLineTest, NearlyHelpIsAModeOption)
{
    for (const char* option : {"-help", "--h", "--help=all", "--HELP", "--version2"})
        EXPECT_EQ(sandbox.run({"-3", option}), succeeded_with(kAprilLine)) << option;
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
    {{}, kChartFirstLine},           {{"-"}, kChartFirstLine},
    {{"/"}, kChartFirstLine},        {{"-x"}, kChartFirstLine},
    {{"/abc"}, kChartFirstLine},     {{"-", "-3"}, kChartFirstLine},
    {{"-x", "-3"}, kChartFirstLine}, {{"-65536", "-3"}, kChartFirstLine},
    {{"-0"}, kChartFirstLine},       {{"-1"}, kHistogramFirstLine},
    {{"-2"}, kTableFirstLine},       {{"-4"}, kListingFirstLine},
    {{"/4"}, kListingFirstLine},     {{"-2", "-4"}, kTableFirstLine},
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
