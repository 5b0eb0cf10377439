// The settings file as the built program finds, reads and checks it.
//
// Every run lists a one-record log (-3), so an accepted settings line shows
// as that record's line with exit status 0, and a refused one as its message
// on standard output with exit status 1 and no listing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/program_copy.h"
#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"

namespace {

using namespace std::string_literals;

const std::string kFallbackPath = "c:\\_dat\\battrep.env";

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { sandbox.write_log(kAprilRecord); }

    ProgramRun list_log(const RunOptions& options = {}) const
    {
        return sandbox.run({"-3"}, options);
    }
    std::string beside_path() const { return sandbox.path("bin/battrep.env"); }

    Sandbox sandbox;
};

const ProgramRun kListed = succeeded_with(kAprilLine);

ProgramRun refused(const std::string& check, const std::string& settings_path)
{
    return {.out = check + " in " + settings_path + "\n", .err = "", .status = 1};
}

ProgramRun settings_missing(const std::string& fallback_path)
{
    return failed_with("Check your " + fallback_path + "\n");
}

// ---- the first line, checked ----

struct SettingsLineCase {
    const char* name;
    std::string line;
    const char* check;  // the message's first words, or nullptr when accepted
};

void PrintTo(const SettingsLineCase& c, std::ostream* os) { *os << c.name; }

const char* const kFormat = "Check format";
const char* const kInterval = "Check 'Interval'";
const char* const kStart = "Check 'Start Time'";
const char* const kEnd = "Check 'End Time'";
const char* const kOrder = "Check 'Start and End'";

// 121 spaces and "8,20,1" fill the 127 characters that are read: the "5"
// after them is never seen, so the interval is 1.
const std::string kIntervalCutTo1 = std::string(121, ' ') + "8,20,15\n";
// 122 spaces leave "8,20," of the numbers inside the 127 characters.
const std::string kThirdNumberCutOff = std::string(122, ' ') + "8,20,5\n";

const SettingsLineCase kSettingsLines[] = {
    {"ThirteenHours", "8,20,5\n", nullptr},
    {"WholeDayEveryMinute", "0,23,1\n", nullptr},
    {"NineHours", "9,17,5\n", nullptr},
    {"SixHours", "12,17,5\n", nullptr},
    {"TrailingText", "8,20,5 and more text\n", nullptr},
    {"FourthNumber", "8,20,5,9\n", nullptr},
    {"NoLineEnd", "8,20,5", nullptr},
    {"CrLf", "8,20,5\r\n", nullptr},
    {"SecondLineIgnored", "8,20,5\n30,40,3\n", nullptr},
    {"SpacesAndTabsBeforeNumbers", "  8, 20,\t5\n", nullptr},
    {"PlusSigns", "+8,+20,+5\n", nullptr},
    {"MinusZero", "-0,20,5\n", nullptr},
    {"LeadingZeros", "0008,020,05\n", nullptr},
    {"ManyLeadingZeros", "00000000000000000000000000000008,20,5\n", nullptr},
    {"FractionStopsThirdNumber", "8,20,1.5\n", nullptr},
    {"NulAfterNumbers", "8,20,5\0garbage\n"s, nullptr},
    {"CutAt127Characters", kIntervalCutTo1, nullptr},

    {"SpaceBeforeComma", "8 ,20,5\n", kFormat},
    {"TwoNumbers", "8,20\n", kFormat},
    {"ThirdNumberMissing", "8,20,\n", kFormat},
    {"EmptyFile", "", kFormat},
    {"EmptyLine", "\n", kFormat},
    {"EmptyLineBeforeValidLine", "\n8,20,5\n", kFormat},
    {"NotANumber", "x,20,5\n", kFormat},
    {"NumbersAcrossTwoLines", "8,\n20,5\n", kFormat},
    {"SecondLineDoesNotMend", "8,20\n8,20,5\n", kFormat},
    {"NulInsideNumbers",
     "8,2\0"
     "0,5\n"s,
     kFormat},
    {"NulFirst",
     "\0"
     "8,20,5\n"s,
     kFormat},
    {"ThirdNumberBeyond127", kThirdNumberCutOff, kFormat},

    {"IntervalCheckedFirst", "30,40,3\n", kInterval},
    {"IntervalZero", "8,20,0\n", kInterval},
    {"IntervalFifteen", "8,20,15\n", kInterval},
    {"IntervalMinusFive", "8,20,-5\n", kInterval},
    // 4294967301 is 5 after a 32-bit wrap; its true value is no interval.
    {"IntervalBeyondInt", "8,20,4294967301\n", kInterval},
    {"IntervalHuge", "8,20,99999999999999999999999\n", kInterval},

    {"StartAfterLastHour", "24,23,5\n", kStart},
    {"StartNegative", "-1,5,5\n", kStart},
    {"StartTooLargeEndEarly", "99999,1,5\n", kStart},
    {"StartTooLarge", "99999,23,5\n", kStart},
    // 4294967296 is 0 after a 32-bit wrap.
    {"StartBeyondInt", "4294967296,20,5\n", kStart},
    {"StartHugeNegative", "-99999999999999999999,20,5\n", kStart},
    {"StartCheckedBeforeEnd", "24,24,5\n", kStart},

    {"EndAfterLastHour", "8,24,5\n", kEnd},
    {"EndNegative", "8,-1,5\n", kEnd},
    // 4294967304 is 8 after a 32-bit wrap.
    {"EndBeyondInt", "8,4294967304,5\n", kEnd},

    {"StartLaterThanEnd", "20,8,5\n", kOrder},
    {"LastHourBeforeFirst", "23,0,1\n", kOrder},
};

class SettingsLineTest : public SettingsTest,
                         public testing::WithParamInterface<SettingsLineCase> {};

TEST_P(SettingsLineTest, AcceptedOrRefusedWithItsMessage)
{
    const SettingsLineCase& c = GetParam();
    sandbox.write_settings(c.line);
    EXPECT_EQ(list_log(), c.check ? refused(c.check, beside_path()) : kListed);
}

INSTANTIATE_TEST_SUITE_P(Lines, SettingsLineTest, testing::ValuesIn(kSettingsLines),
                         [](const testing::TestParamInfo<SettingsLineCase>& info) {
                             return info.param.name;
                         });

// ---- which file is read ----

TEST_F(SettingsTest, FileBesideTheProgramComesFirst)
{
    sandbox.write_settings(kValidSettings);
    sandbox.write_file("c/_dat/battrep.env", "8,20\n");
    EXPECT_EQ(list_log(), kListed);
}

TEST_F(SettingsTest, FallbackInDatFolderOfDriveC)
{
    sandbox.write_file("c/_dat/battrep.env", kValidSettings);
    EXPECT_EQ(list_log(), kListed);
}

TEST_F(SettingsTest, FallbackMessageNamesFallbackAsWritten)
{
    sandbox.write_file("c/_dat/battrep.env", "20,8,5\n");
    EXPECT_EQ(list_log(), refused(kOrder, kFallbackPath));
}

TEST_F(SettingsTest, WrongFileBesideIsNotMendedByValidFallback)
{
    sandbox.write_settings("8,20\n");
    sandbox.write_file("c/_dat/battrep.env", kValidSettings);
    EXPECT_EQ(list_log(), refused(kFormat, beside_path()));
}

TEST_F(SettingsTest, EmptyFileBesideIsNotMendedByValidFallback)
{
    sandbox.write_settings("");
    sandbox.write_file("c/_dat/battrep.env", kValidSettings);
    EXPECT_EQ(list_log(), refused(kFormat, beside_path()));
}

TEST_F(SettingsTest, DirectoryBesideCountsAsMissing)
{
    sandbox.make_dir("bin/battrep.env");
    sandbox.write_file("c/_dat/battrep.env", "8,20\n");
    EXPECT_EQ(list_log(), refused(kFormat, kFallbackPath));
}

// A link to itself is there but never opens, for root too.
TEST_F(SettingsTest, LinkLoopBesideCountsAsMissing)
{
    std::filesystem::create_symlink("battrep.env", beside_path());
    sandbox.write_file("c/_dat/battrep.env", "8,20\n");
    EXPECT_EQ(list_log(), refused(kFormat, kFallbackPath));
}

#ifndef _WIN32  // file modes are POSIX's
TEST_F(SettingsTest, UnreadableFileBesideCountsAsMissing)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root opens a file of mode 000";
    sandbox.write_settings("8,20\n");
    chmod(beside_path().c_str(), 0);
    sandbox.write_file("c/_dat/battrep.env", kValidSettings);
    EXPECT_EQ(list_log(), kListed);
}
#endif

TEST_F(SettingsTest, NoFileAnywhere) { EXPECT_EQ(list_log(), settings_missing(kFallbackPath)); }

TEST_F(SettingsTest, OnlyDirectoriesAnywhere)
{
    sandbox.make_dir("bin/battrep.env");
    sandbox.make_dir("c/_dat/battrep.env");
    EXPECT_EQ(list_log(), settings_missing(kFallbackPath));
}

TEST_F(SettingsTest, MissingSettingsStopBeforeTheLogIsOpened)
{
    EXPECT_EQ(sandbox.run({"-3", "missing.log"}), settings_missing(kFallbackPath));
}

TEST_F(SettingsTest, WrongSettingsStopBeforeTheLogIsOpened)
{
    sandbox.write_settings("8,20\n");
    EXPECT_EQ(sandbox.run({"-3", "missing.log"}), refused(kFormat, beside_path()));
}

// ---- the program's own name ----

struct ProgramNameCase {
    const char* name;
    const char* program;   // where the copy of the program stands
    const char* settings;  // the settings file that it reads beside itself
};

void PrintTo(const ProgramNameCase& c, std::ostream* os) { *os << c.name; }

const ProgramNameCase kProgramNames[] = {
    {"ExtensionReplaced", "tools/REPORT.EXE", "tools/REPORT.env"},
    {"CaseKept", "tools/Report.Exe", "tools/Report.env"},
    {"NoExtension", "tools/report", "tools/report.env"},
    {"OnlyLastDotEndsBaseName", "tools/report.v2.exe", "tools/report.v2.env"},
    {"DotInFolderOnly", "tools.d/report", "tools.d/report.env"},
};

class ProgramNameTest : public SettingsTest, public testing::WithParamInterface<ProgramNameCase> {};

// A wrong line in the file beside the copy shows which file was read.
TEST_P(ProgramNameTest, SettingsFileCarriesBaseName)
{
    const ProgramNameCase& c = GetParam();
    sandbox.write_settings(kValidSettings);
    sandbox.write_file(c.settings, "8,20\n");
    const std::string copy = copy_program_to(sandbox, c.program);
    EXPECT_EQ(list_log({.argv0 = copy}), refused(kFormat, sandbox.path(c.settings)));
}

INSTANTIATE_TEST_SUITE_P(Names, ProgramNameTest, testing::ValuesIn(kProgramNames),
                         [](const testing::TestParamInfo<ProgramNameCase>& info) {
                             return info.param.name;
                         });

TEST_F(SettingsTest, RenamedProgramFallsBackToItsOwnBaseName)
{
    sandbox.write_file("c/_dat/REPORT.env", kValidSettings);
    const std::string copy = copy_program_to(sandbox, "tools/REPORT.EXE");
    EXPECT_EQ(list_log({.argv0 = copy}), kListed);
}

TEST_F(SettingsTest, RenamedProgramIgnoresFilesOfOtherNames)
{
    sandbox.write_settings(kValidSettings);
    sandbox.write_file("c/_dat/battrep.env", kValidSettings);
    const std::string copy = copy_program_to(sandbox, "tools/REPORT.EXE");
    EXPECT_EQ(list_log({.argv0 = copy}), settings_missing("c:\\_dat\\REPORT.env"));
}

// A DOS path as the program's own path: its settings file is on drive C too,
// and the message shows it as written.
TEST_F(SettingsTest, ProgramOnDriveC)
{
    sandbox.write_file("c/TOOLS/REPORT.env", "24,23,5\n");
    const RunOptions options = {.argv0 = "C:\\TOOLS\\REPORT.EXE",
                                .env = {{"PATH", sandbox.path("bin")}}};
    EXPECT_EQ(list_log(options), refused(kStart, "C:\\TOOLS\\REPORT.env"));
}

}  // namespace
