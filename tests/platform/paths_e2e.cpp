// DOS paths as the built program opens them, and where it finds itself.
//
// A path with a drive letter is opened below that drive's root folder
// (BATTREP_DRIVE_X; drive C falls back to HOME, then the current folder);
// any other path is opened as typed. Messages show the path as written.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "support/program_copy.h"
#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"

namespace {

class PathsTest : public testing::Test {
protected:
    void SetUp() override { sandbox.write_settings(kValidSettings); }

    Sandbox sandbox;
};

const ProgramRun kAprilListed = succeeded_with(kAprilLine);

struct DrivePathCase {
    const char* name;
    const char* typed;  // the log path on the command line
    const char* host;   // the file that it names, inside the sandbox
};

void PrintTo(const DrivePathCase& c, std::ostream* os) { *os << c.name; }

const DrivePathCase kDrivePaths[] = {
    {"Backslash", "c:\\battlog.log", "c/battlog.log"},
    {"UpperCaseDrive", "C:\\battlog.log", "c/battlog.log"},
    {"NoSeparator", "c:battlog.log", "c/battlog.log"},
    {"Slash", "c:/battlog.log", "c/battlog.log"},
    {"SeveralSeparators", "c:\\\\/battlog.log", "c/battlog.log"},
    {"Subfolder", "c:\\logs\\1997\\april.log", "c/logs/1997/april.log"},
    {"MixedSeparators", "c:\\logs/1997\\april.log", "c/logs/1997/april.log"},
    {"OtherDrive", "d:\\x.log", "d/x.log"},
    {"OtherDriveUpperCase", "D:x.log", "d/x.log"},
    // Not a drive: opened as typed, relative to the current folder.
    {"BackslashInName", "a\\b.log", "a\\b.log"},
    {"DigitBeforeColon", "1:x", "1:x"},
};

class DrivePathTest : public PathsTest, public testing::WithParamInterface<DrivePathCase> {};

TEST_P(DrivePathTest, NamesTheFile)
{
    const DrivePathCase& c = GetParam();
    sandbox.write_file(c.host, kAprilRecord);
    // A decoy where a\b.log would lead if its backslash were a separator.
    sandbox.write_file("a/b.log", kDecemberRecord);
    const RunOptions options = {.env = {{"BATTREP_DRIVE_D", sandbox.path("d")}}};
    EXPECT_EQ(sandbox.run({"-3", c.typed}, options), kAprilListed);
}

INSTANTIATE_TEST_SUITE_P(Paths, DrivePathTest, testing::ValuesIn(kDrivePaths),
                         [](const testing::TestParamInfo<DrivePathCase>& info) {
                             return info.param.name;
                         });

TEST_F(PathsTest, DefaultLogOnDriveC)
{
    sandbox.write_log(kAprilRecord);
    EXPECT_EQ(sandbox.run({"-3"}), kAprilListed);
}

TEST_F(PathsTest, DriveWithoutRoot)
{
    sandbox.write_file("d/x.log", kAprilRecord);
    EXPECT_EQ(sandbox.run({"-3", "d:\\x.log"}), failed_with("Can't open file at d:\\x.log\n"));
}

TEST_F(PathsTest, EmptyDriveRootCountsAsUnset)
{
    sandbox.write_file("d/x.log", kAprilRecord);
    const RunOptions options = {.env = {{"BATTREP_DRIVE_D", ""}}};
    EXPECT_EQ(sandbox.run({"-3", "d:\\x.log"}, options),
              failed_with("Can't open file at d:\\x.log\n"));
}

TEST_F(PathsTest, DriveCFallsBackToHome)
{
    sandbox.write_file("home/battlog.log", kAprilRecord);
    EXPECT_EQ(sandbox.run({"-3"}, {.unset = {"BATTREP_DRIVE_C"}}), kAprilListed);
}

TEST_F(PathsTest, EmptyDriveCRootFallsBackToHome)
{
    sandbox.write_file("home/battlog.log", kAprilRecord);
    const RunOptions options = {.env = {{"BATTREP_DRIVE_C", ""}}};
    EXPECT_EQ(sandbox.run({"-3"}, options), kAprilListed);
}

TEST_F(PathsTest, DriveCFallsBackToCurrentFolder)
{
    sandbox.write_file("battlog.log", kAprilRecord);
    const RunOptions options = {.unset = {"BATTREP_DRIVE_C", "HOME"}};
    EXPECT_EQ(sandbox.run({"-3"}, options), kAprilListed);
}

TEST_F(PathsTest, SettingsFallbackThroughHome)
{
    std::filesystem::remove(sandbox.path("bin/battrep.env"));
    sandbox.write_file("home/_dat/battrep.env", kValidSettings);
    sandbox.write_file("home/battlog.log", kAprilRecord);
    EXPECT_EQ(sandbox.run({"-3"}, {.unset = {"BATTREP_DRIVE_C"}}), kAprilListed);
}

// Paths far longer than 127 characters are used whole.
TEST_F(PathsTest, LongPaths)
{
    const std::string folder = "long/" + std::string(100, 'f') + "/" + std::string(100, 'g');
    sandbox.write_file(folder + "/battrep.env", kValidSettings);
    sandbox.write_file(folder + "/april.log", kAprilRecord);
    const std::string program = copy_program_to(sandbox, folder + "/battrep");
    const RunOptions options = {.argv0 = program};
    EXPECT_EQ(sandbox.run({"-3", folder + "/april.log"}, options), kAprilListed);
}

TEST_F(PathsTest, LongDosPath)
{
    const std::string folder = std::string(150, 'x');
    sandbox.write_file("c/" + folder + "/april.log", kAprilRecord);
    EXPECT_EQ(sandbox.run({"-3", "c:\\" + folder + "\\april.log"}), kAprilListed);
}

// ---- the program's own path ----

// A program started through PATH gets only its bare name as argv[0]; it
// still reads the settings beside itself, not those of the current folder.
TEST_F(PathsTest, BareNameFoundThroughPath)
{
    sandbox.write_file("battrep.env", "8,20\n");
    sandbox.write_file("c/_dat/battrep.env", "8,20\n");
    sandbox.write_log(kAprilRecord);
    const RunOptions options = {.argv0 = "battrep", .env = {{"PATH", sandbox.path("bin")}}};
    EXPECT_EQ(sandbox.run({"-3"}, options), kAprilListed);
}

TEST_F(PathsTest, BareNameFoundInLaterPathFolder)
{
    sandbox.make_dir("empty");
    sandbox.write_file("c/_dat/battrep.env", "8,20\n");
    sandbox.write_log(kAprilRecord);
    const std::string path = sandbox.path("empty") + ":" + sandbox.path("bin");
    const RunOptions options = {.argv0 = "battrep", .env = {{"PATH", path}}};
    EXPECT_EQ(sandbox.run({"-3"}, options), kAprilListed);
}

TEST_F(PathsTest, BareNameMessageShowsFoundPath)
{
    sandbox.write_settings("24,23,5\n");
    sandbox.write_log(kAprilRecord);
    const RunOptions options = {.argv0 = "battrep", .env = {{"PATH", sandbox.path("bin")}}};
    const ProgramRun expected = {.out = "Check 'Start Time' in " + sandbox.path("bin/battrep.env") +
                                        "\n",
                                 .err = "",
                                 .status = 1};
    EXPECT_EQ(sandbox.run({"-3"}, options), expected);
}

TEST_F(PathsTest, RelativeProgramPath)
{
    sandbox.write_file("c/_dat/battrep.env", "8,20\n");
    sandbox.write_log(kAprilRecord);
    EXPECT_EQ(sandbox.run({"-3"}, {.argv0 = "bin/battrep"}), kAprilListed);
}

}  // namespace
