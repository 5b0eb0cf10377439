// A log whose reading fails part of the way through: the run in process,
// with the log opened as a stream that hands out its first bytes and then
// fails, as a bad disk does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "log/record.h"
#include "platform/output.h"
#include "run/driver.h"
#include "support/log_builder.h"

namespace {

// The log behind the failing stream, and how many of its bytes are read
// before the failure.
std::string failing_log;
std::size_t bytes_before_failure = 0;
std::size_t bytes_read = 0;

ssize_t read_then_fail(void*, char* buffer, std::size_t size)
{
    std::size_t left = std::min(bytes_before_failure, failing_log.size()) - bytes_read;
    if (left == 0)
        return bytes_read < failing_log.size() ? -1 : 0;
    std::size_t count = std::min(size, left);
    std::memcpy(buffer, failing_log.data() + bytes_read, count);
    bytes_read += count;
    return static_cast<ssize_t>(count);
}

std::FILE* open_failing_log(const std::string&)
{
    bytes_read = 0;
    return fopencookie(nullptr, "rb", {read_then_fail, nullptr, nullptr, nullptr});
}

// A folder holding battrep.env, where the program is said to live.
struct ProgramFolder {
    ProgramFolder()
    {
        char name[] = "/tmp/battrep-read-error-XXXXXX";
        folder = mkdtemp(name);
        std::FILE* settings = std::fopen((folder + "/battrep.env").c_str(), "w");
        std::fputs("0,23,1\n", settings);
        std::fclose(settings);
    }
    ~ProgramFolder()
    {
        std::remove((folder + "/battrep.env").c_str());
        std::remove(folder.c_str());
    }
    std::string folder;
};

struct RunResult {
    std::string out, err;
    int status;
};

RunResult run_with_failing_log(const char* mode)
{
    static ProgramFolder program;
    static Output out, err;  // large buffers, kept off the stack
    RunResult run;
    capture_output(out, &run.out);
    capture_output(err, &run.err);
    const std::string argv0 = program.folder + "/battrep";
    const char* argv[] = {argv0.c_str(), mode, "lx.log", nullptr};
    run.status = run_battrep(3, argv, out, err, open_failing_log);
    return run;
}

// Record n of the log: one a minute from midnight of 2 April 1997.
LogRecordFields record_number(int n)
{
    return {.year = 1997,
            .month = 4,
            .day = 2 + n / 1440,
            .hour = n / 60 % 24,
            .minute = n % 60,
            .main_average = 6500,
            .sub_average = 3000};
}

// Its line in the record listing, written out from the same fields.
std::string listing_line(int n)
{
    char line[80];
    std::snprintf(line, sizeof line,
                  "1997/04/%02d,%02d:%02d:00,6.50,1.57,1.57,3.00,1.57,1.57,   0\n", 2 + n / 1440,
                  n / 60 % 24, n % 60);
    return line;
}

}  // namespace

// The records read before the failure are listed, whole records only, and
// the failure's message follows; in any read block, the first or a later one.
TEST(ReadError, RecordsReadBeforeTheFailureAreListedThenTheMessage)
{
    constexpr int kRecords = 20000;  // 400,000 bytes: three blocks of reading
    std::vector<LogRecordFields> records;
    for (int n = 0; n < kRecords; ++n)
        records.push_back(record_number(n));
    failing_log = log_of(records);
    for (std::size_t failure_at : {0, 19, 20, 45, 131060, 131061, 262139, 399999}) {
        bytes_before_failure = failure_at;
        RunResult run = run_with_failing_log("-3");
        std::string expected;
        for (std::size_t n = 0; n < failure_at / kLogRecordSize; ++n)
            expected += listing_line(static_cast<int>(n));
        EXPECT_EQ(run.out, expected) << "failure after " << failure_at << " bytes";
        EXPECT_EQ(run.err, "Can't read file at lx.log\n")
            << "failure after " << failure_at << " bytes";
        EXPECT_EQ(run.status, 1) << "failure after " << failure_at << " bytes";
    }
}

// The other reports are written only after the whole log is read, so a
// failure leaves nothing on standard output.
TEST(ReadError, OtherReportsWriteNothing)
{
    failing_log = log_of({record_number(0), record_number(1), record_number(2)});
    bytes_before_failure = 45;
    for (const char* mode : {"-0", "-1", "-2", "-4"}) {
        RunResult run = run_with_failing_log(mode);
        EXPECT_EQ(run.out, "") << mode;
        EXPECT_EQ(run.err, "Can't read file at lx.log\n") << mode;
        EXPECT_EQ(run.status, 1) << mode;
    }
}

// The stream itself, without a failure, reads as a whole log.
TEST(ReadError, TheStreamWithoutAFailureIsAWholeLog)
{
    failing_log = log_of({record_number(0), record_number(1)});
    bytes_before_failure = failing_log.size();
    RunResult run = run_with_failing_log("-3");
    EXPECT_EQ(run.out, listing_line(0) + listing_line(1));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}
