// What only Windows shows: text streams that end each line with CR LF, drive
// C that is the machine's own, and an own path that is the running file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"

namespace {

class NativeTest : public testing::Test {
protected:
    void SetUp() override
    {
        sandbox.write_settings(kValidSettings);
        sandbox.write_log(kAprilRecord);
    }

    // The bytes the program wrote to standard output, sent to a file so that
    // they reach the test as they are.
    std::string raw_output(const std::vector<std::string>& args) const
    {
        const ProgramRun run = sandbox.run(args, {.stdout_file = "out.txt"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::ifstream file(sandbox.path("out.txt"), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    Sandbox sandbox;
};

TEST_F(NativeTest, RecordListingEndsWithCarriageReturnAndLineFeed)
{
    EXPECT_EQ(raw_output({"-3"}), "1997/04/02,09:40:00,2.65,2.66,2.64,2.93,2.94,2.91,  60\r\n");
}

TEST_F(NativeTest, EveryChartLineEndsWithCarriageReturnAndLineFeed)
{
    sandbox.write_log(kAprilRecord + kAprilRecord);  // a day's second record marks its slot
    EXPECT_EQ(raw_output({}),
              "       8     9     10    11    12    13    14    15    16    17    \r\n"
              "       +-----+-----+-----+-----+-----+-----+-----+-----+-----+-----\r\n"
              "01>0402..........O.................................................\r\n");
}

// c:\battlog.log is drive C's own file: a drive root from the environment,
// as POSIX uses it, changes nothing.
TEST_F(NativeTest, DriveCIsTheMachinesOwn)
{
    sandbox.write_file("elsewhere/battlog.log", kDecemberRecord);
    const RunOptions options = {.env = {{"BATTREP_DRIVE_C", sandbox.path("elsewhere")}}};
    EXPECT_EQ(sandbox.run({"-3"}, options), succeeded_with(kAprilLine));
}

TEST_F(NativeTest, ForwardSlashesNameTheSameFile)
{
    EXPECT_EQ(sandbox.run({"-3", "c:/battlog.log"}), succeeded_with(kAprilLine));
}

// The settings stand beside the file that runs, whatever argv[0] says.
TEST_F(NativeTest, SettingsBesideTheRunningFileWhateverArgvZeroSays)
{
    sandbox.write_file("c/TOOLS/REPORT.env", "24,23,5\n");
    EXPECT_EQ(sandbox.run({"-3"}, {.argv0 = "C:\\TOOLS\\REPORT.EXE"}), succeeded_with(kAprilLine));
}

TEST_F(NativeTest, MessageNamesTheRunningFilesSettings)
{
    sandbox.write_settings("24,23,5\n");
    const ProgramRun expected = {.out = "Check 'Start Time' in " + sandbox.path("bin/battrep.env") +
                                        "\n",
                                 .err = "",
                                 .status = 1};
    EXPECT_EQ(sandbox.run({"-3"}, {.argv0 = "battrep"}), expected);
}

}  // namespace
