// battrep-html reads a log as battrep does: the same page, byte for byte,
// whatever the number of threads, and the same message for a bad
// BATTREP_THREADS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/html_program.h"
#include "support/log_builder.h"
#include "support/program_run_compare.h"
#include "support/run_program.h"

TEST(HtmlThreadsTest, EveryThreadCountGivesTheOneThreadPage)
{
    Sandbox sandbox;
    add_html_program(sandbox);
    sandbox.write_settings("0,23,1\n");
    // Three dates that come back again and again, in runs of 1 to 40.
    std::vector<LogRecordFields> records;
    for (int run = 0; run < 300; ++run) {
        LogRecordFields r{.year = 1997, .month = 5, .day = 12 + run * 7 % 3};
        for (int i = 0; i < 1 + run * 13 % 40; ++i) {
            r.hour = (run + i) % 24;
            r.minute = i * 7 % 60;
            r.main_average = static_cast<std::uint16_t>(6000 + (run * 31 + i * 17) % 900);
            r.serial = static_cast<std::uint8_t>(i % 5 == 0 ? 0x12 : 0);
            records.push_back(r);
        }
    }
    sandbox.write_log(log_of(records));
    const ProgramRun one = run_html(sandbox, {}, {.env = {{"BATTREP_THREADS", "1"}}});
    ASSERT_EQ(one.status, 0) << one.err;
    for (const char* threads : {"2", "5", "16"})
        EXPECT_TRUE(run_html(sandbox, {}, {.env = {{"BATTREP_THREADS", threads}}}) == one)
            << "BATTREP_THREADS=" << threads;
}

TEST(HtmlThreadsTest, ABadValueIsReportedBeforeTheSettings)
{
    Sandbox sandbox;
    add_html_program(sandbox);
    EXPECT_EQ(run_html(sandbox, {}, {.env = {{"BATTREP_THREADS", "0"}}}),
              failed_with("BATTREP_THREADS must be a whole number from 1 to 1024 (or empty)\n"));
}
