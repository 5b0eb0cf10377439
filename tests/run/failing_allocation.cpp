// Memory that runs out at any allocation of a run, tried at every one.
//
// This program replaces the global operator new with one that counts the
// allocations of a run and throws std::bad_alloc at the n-th
// (support/failing_new.h), so it is a test program of its own. battrep runs in process
// (run_battrep) for every n from 1 to past the allocations of a whole run, in every report mode,
// and so does battrep-html (run_battrep_html), with standard output captured and with standard
// output lost (/dev/full). Each run ends with exit 0 and its whole report, or exit 1 and exactly
// one message: "Not enough memory!" whenever an allocation failed, which wins over lost output;
// and it leaves no file open. A crash ends the program and so fails the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "html/html_driver.h"
#include "platform/output.h"
#include "run/driver.h"
#include "support/failing_new.h"
#include "support/log_builder.h"

namespace {

constexpr const char* kNoMemory = "Not enough memory!\n";
constexpr const char* kOutputLost = "Can't write to standard output\n";

// Room for everything a run here writes, so that capturing it never
// allocates.
constexpr std::size_t kCaptureRoom = 1 << 20;

// 60 dates of three records each, one of them with serial use: enough days
// that the list and its index grow more than once.
std::string sample_log()
{
    std::vector<LogRecordFields> records;
    for (int n = 0; n < 60; ++n) {
        LogRecordFields r{.year = 1997, .month = n / 28 + 1, .day = n % 28 + 1, .hour = 9};
        for (int minute : {0, 10, 20}) {
            r.minute = minute;
            r.serial = minute == 10 ? 0x21 : 0;
            records.push_back(r);
        }
    }
    return log_of(records);
}

// A log of 12 blocks of records and more, one minute apart over 60 days: a
// reading on 3 threads cuts it into 12 stretches, too many for the calling
// thread to fold before the others start.
std::string long_log()
{
    std::vector<LogRecordFields> records;
    for (int n = 0; n < 80000; ++n)
        records.push_back({.year = 1997,
                           .month = n / 1440 / 28 + 1,
                           .day = n / 1440 % 28 + 1,
                           .hour = n / 60 % 24,
                           .minute = n % 60,
                           .serial = static_cast<std::uint8_t>(n % 7 == 0 ? 0x12 : 0)});
    return log_of(records);
}

// The files this process has open (on Windows, not counted: 0).
long open_descriptors()
{
#ifdef _WIN32
    return 0;
#else
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
#endif
}

void set_threads(const char* threads)
{
#ifdef _WIN32
    _putenv_s("BATTREP_THREADS", threads);
#else
    setenv("BATTREP_THREADS", threads, 1);
#endif
}

// A run: battrep in a report mode, or battrep-html (no mode).
struct RunOf {
    const char* mode;
    const char* name;
};

struct RunResult {
    int status;
    std::string out;  // empty when standard output was lost
    std::string err;
    long allocations;  // that the run made, the failing one included
};

// A folder with battrep.env and battrep.log, the current folder while the
// tests run.
class FailingAllocationTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::filesystem::temp_directory_path() /
                 ("battrep-alloc-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "battrep.env", std::ios::binary) << "8,17,5\n";
        std::ofstream(folder / "battrep.log", std::ios::binary) << sample_log();
        std::ofstream(folder / "long.log", std::ios::binary) << long_log();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }

    static void TearDownTestSuite()
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    // Runs `program` ("battrep", or "battrep-html" without a mode) in
    // `mode` on the log, its `fail_at`-th allocation failing (or
    // kCountOnly), standard output captured or lost; with `workers_only`,
    // only the allocations of the reading's other threads count. Checks that
    // the run leaves no file open.
    static RunResult run(const RunOf& program, long fail_at, bool output_lost,
                         bool workers_only = false, const char* log = "battrep.log")
    {
        static Output out, err;  // large buffers, kept off the stack
        RunResult result{-1, {}, {}, 0};
        result.out.reserve(kCaptureRoom);
        result.err.reserve(kCaptureRoom);
        std::FILE* full = nullptr;
        if (output_lost) {
            full = std::fopen("/dev/full", "w");
            bind_output(out, full);
        } else {
            capture_output(out, &result.out);
        }
        capture_output(err, &result.err);
        const bool html = program.mode == nullptr;
        const char* battrep_argv[] = {"./battrep", program.mode, log};
        const char* html_argv[] = {"./battrep-html", log};
        const long descriptors = open_descriptors();
        if (workers_only)
            start_failing_new_off_this_thread(fail_at);
        else
            start_failing_new(fail_at);
        result.status = html ? run_battrep_html(2, html_argv, out, err)
                             : run_battrep(3, battrep_argv, out, err);
        result.allocations = failing_new_count();
        stop_failing_new();
        EXPECT_EQ(open_descriptors(), descriptors) << "a file was left open";
        if (full)
            std::fclose(full);
        return result;
    }

    static std::filesystem::path folder;
    static std::filesystem::path previous;
};

std::filesystem::path FailingAllocationTest::folder;
std::filesystem::path FailingAllocationTest::previous;

const RunOf kRuns[] = {{"-0", "battrep -0"},     {"-1", "battrep -1"}, {"-2", "battrep -2"},
                       {"-3", "battrep -3"},     {"-4", "battrep -4"}, {"-7", "battrep -7"},
                       {nullptr, "battrep-html"}};

// Every run is tried on one thread and on three, each reading a stretch of
// the log. Memory that runs out while three threads hold their days sends
// the reading back to one thread, which decides: such a run may then end
// whole.
const char* const kThreads[] = {"1", "3"};

bool on_threads(const char* threads) { return std::string(threads) != "1"; }

TEST_F(FailingAllocationTest, EveryAllocationOfACapturedRun)
{
    for (const char* threads : kThreads)
        for (const RunOf& program : kRuns) {
            SCOPED_TRACE(std::string(program.name) + ", BATTREP_THREADS=" + threads);
            set_threads(threads);
            const RunResult whole = run(program, kCountOnly, false);
            ASSERT_EQ(whole.status, 0) << whole.err;
            ASSERT_EQ(whole.err, "");
            const long count = whole.allocations;
            ASSERT_GT(count, 5) << "the run should allocate";
            for (long n = 1; n <= count + 1; ++n) {
                SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(count));
                const RunResult r = run(program, n, false);
                if (failing_new_failed() && !(on_threads(threads) && r.status == 0)) {
                    EXPECT_EQ(r.status, 1);
                    EXPECT_EQ(r.err, kNoMemory);
                    // What was written before stays: whole lines of a report;
                    // of a page, the part that filled the output's buffer.
                    EXPECT_EQ(r.out, whole.out.substr(0, r.out.size()));
                    if (program.mode != nullptr) {
                        EXPECT_TRUE(r.out.empty() || r.out.back() == '\n');
                    }
                } else {
                    EXPECT_EQ(r.status, 0);
                    EXPECT_EQ(r.err, "");
                    EXPECT_TRUE(r.out == whole.out) << "the report differs";
                }
            }
        }
}

// Memory that runs out on a reading thread other than the program's own
// leaves enough for one thread: the log is read again by one, and the run
// ends whole, at every allocation those threads make. Which thread folds
// which stretch is the threads' race (on a busy machine the calling thread
// may fold them all): a run whose other threads make fewer allocations than
// the n-th runs whole too.
TEST_F(FailingAllocationTest, MemoryThatRunsOutOnTheReadingThreadsLeavesTheRunWhole)
{
    set_threads("3");
    for (const RunOf& program : kRuns) {
        if (program.mode != nullptr && std::string(program.mode) == "-3")
            continue;  // the record listing is read by one thread
        SCOPED_TRACE(program.name);
        const RunResult whole = run(program, kCountOnly, false, false, "long.log");
        ASSERT_EQ(whole.status, 0) << whole.err;
        const long count = run(program, kCountOnly, false, true, "long.log").allocations;
        for (long n = 1; n <= count + 1; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(count));
            const RunResult r = run(program, n, false, true, "long.log");
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err, "");
            EXPECT_TRUE(r.out == whole.out) << "the report differs";
        }
    }
}

TEST_F(FailingAllocationTest, EveryAllocationOfARunWhoseOutputIsLost)
{
#ifdef _WIN32
    GTEST_SKIP() << "no /dev/full";
#endif
    for (const char* threads : kThreads)
        for (const RunOf& program : kRuns) {
            SCOPED_TRACE(std::string(program.name) + ", BATTREP_THREADS=" + threads);
            set_threads(threads);
            const bool writes = program.mode == nullptr || std::string(program.mode) != "-7";
            const long count = run(program, kCountOnly, true).allocations;
            for (long n = 1; n <= count + 1; ++n) {
                SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(count));
                const RunResult r = run(program, n, true);
                if (failing_new_failed() && !(on_threads(threads) && r.err != kNoMemory)) {
                    EXPECT_EQ(r.status, 1);
                    EXPECT_EQ(r.err, kNoMemory);
                } else {
                    EXPECT_EQ(r.status, writes ? 1 : 0);
                    EXPECT_EQ(r.err, writes ? kOutputLost : "");
                }
            }
        }
}

}  // namespace
