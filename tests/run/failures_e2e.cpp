// Runs that end in failure: a log that cannot be opened or read, and
// standard output that cannot be written. Each writes its one message on
// standard error and ends with exit status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"

namespace {

class FailuresTest : public testing::Test {
protected:
    void SetUp() override { sandbox.write_settings(kValidSettings); }

    Sandbox sandbox;
};

TEST_F(FailuresTest, MissingLog)
{
    EXPECT_EQ(sandbox.run({"-3", "missing.log"}), failed_with("Can't open file at missing.log\n"));
}

TEST_F(FailuresTest, MissingDefaultLog)
{
    EXPECT_EQ(sandbox.run({}), failed_with("Can't open file at c:\\battlog.log\n"));
}

TEST_F(FailuresTest, LogIsADirectory)
{
    sandbox.make_dir("logs");
    EXPECT_EQ(sandbox.run({"-3", "logs"}), failed_with("Can't open file at logs\n"));
}

TEST_F(FailuresTest, DefaultLogIsADirectory)
{
    sandbox.make_dir("c/battlog.log");
    EXPECT_EQ(sandbox.run({"-3"}), failed_with("Can't open file at c:\\battlog.log\n"));
}

// Reading /proc/self/mem from its start fails with an I/O error. A path that
// begins with "/" is an option, so the file is named through a drive root or
// a symbolic link.
TEST_F(FailuresTest, ReadError)
{
    std::filesystem::create_symlink("/proc/self/mem", sandbox.path("mem.log"));
    const RunOptions proc_drive = {.env = {{"BATTREP_DRIVE_P", "/proc/self"}}};
    for (const char* mode : {"-3", "-7"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(sandbox.run({mode, "p:\\mem"}, proc_drive),
                  failed_with("Can't read file at p:\\mem\n"));
        EXPECT_EQ(sandbox.run({mode, "mem.log"}), failed_with("Can't read file at mem.log\n"));
    }
}

TEST_F(FailuresTest, StandardOutputFull)
{
    sandbox.write_log(kAprilRecord + kDecemberRecord);
    EXPECT_EQ(sandbox.run({"-3"}, {.stdout_file = "/dev/full"}),
              failed_with("Can't write to standard output\n"));
}

// Far more lines than any output buffer holds: the loss is found while the
// log is still being read, and reported once.
TEST_F(FailuresTest, StandardOutputFullDuringLongListing)
{
    std::string log;
    for (int i = 0; i < 20000; ++i)
        log += kAprilRecord;
    sandbox.write_log(log);
    EXPECT_EQ(sandbox.run({"-3"}, {.stdout_file = "/dev/full"}),
              failed_with("Can't write to standard output\n"));
}

TEST_F(FailuresTest, NothingToWriteToFullOutput)
{
    sandbox.write_log("");
    EXPECT_EQ(sandbox.run({"-3"}, {.stdout_file = "/dev/full"}), succeeded_with(""));
}

TEST_F(FailuresTest, MissingLogWithFullOutput)
{
    EXPECT_EQ(sandbox.run({"-3", "missing.log"}, {.stdout_file = "/dev/full"}),
              failed_with("Can't open file at missing.log\n"));
}

// The settings messages go to standard output: losing one is a failure too.
TEST_F(FailuresTest, SettingsMessageToFullOutput)
{
    sandbox.write_settings("8,20\n");
    EXPECT_EQ(sandbox.run({"-3"}, {.stdout_file = "/dev/full"}),
              failed_with("Can't write to standard output\n"));
}

}  // namespace
