// The log generator's command line: --help answers on standard output with
// status 0; a command line it cannot read gives the usage on standard error
// and status 2, and writes no log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run_compare.h"
#include "support/run_program.h"

namespace {

// Compared whole with standard error in the failing cases, and with the start of standard output
// in the help case, so it must match the generator's own usage text byte for byte.
const std::string kUsage =
    "usage: battrep-genlog [--records N] [--days D] [--interval 1|5] [--seed S]\n"
    "                      [--hours START,END] [--start YYYY-MM-DD] [--distinct-dates]\n"
    "                      [--date-pattern calendar|month-and-day-values|days-past-31]\n"
    "                      [--sub-rises V,V...|none] [--charge-hours H] [--charge-wear W] OUTPUT\n"
    "       battrep-genlog --help\n";

#ifdef _WIN32
const char* const kGenlogFile = "bin/battrep-genlog.exe";
#else
const char* const kGenlogFile = "bin/battrep-genlog";
#endif

class GenlogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // This overload throws if the target exists or its directory is missing, so it relies on
        // the sandbox having bin/ with no generator in it yet.
        std::filesystem::copy_file(BATTREP_GENLOG_PROGRAM, sandbox.path(kGenlogFile));
    }

    ProgramRun run(const std::vector<std::string>& args, RunOptions options = {}) const
    {
        options.program = "battrep-genlog";
        return sandbox.run(args, options);
    }

    Sandbox sandbox;
};

TEST_F(GenlogTest, HelpGoesToStandardOutput)
{
    // The help option stands between a valid option and an output name: parsing stops at it, so
    // out.log is never opened.
    for (const char* help : {"--help", "-h"}) {
        const ProgramRun help_run = run({"--records", "5", help, "out.log"});
        EXPECT_EQ(help_run.status, 0) << help;
        EXPECT_EQ(help_run.err, "") << help;
        EXPECT_TRUE(help_run.out.starts_with(kUsage + "\n")) << help_run.out;
        // The newline and two spaces before each option tie the match to the start of a help line,
        // so the bracketed mentions in the usage cannot satisfy it.
        for (const char* option :
             {"--records N", "--days D", "--interval 1|5", "--seed S", "--hours START,END",
              "--start YYYY-MM-DD", "--distinct-dates", "--date-pattern P", "--sub-rises V,V...",
              "--charge-hours H", "--charge-wear W", "-h, --help"})
            EXPECT_NE(help_run.out.find("\n  " + std::string(option) + " "), std::string::npos)
                << option;
        EXPECT_FALSE(std::filesystem::exists(sandbox.path("out.log")));
    }
}

TEST_F(GenlogTest, HelpThatCannotBeWrittenFails)
{
    // Writes to /dev/full fail for lack of space; with buffered output that may surface only at
    // the flush, which the generator checks too.
    EXPECT_EQ(run({"--help"}, {.stdout_file = "/dev/full"}),
              failed_with("battrep-genlog: writing the help failed\n"));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// UsageCase.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class GenlogUsageTest : public GenlogTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(GenlogUsageTest, UsageGoesToStandardError)
{
    EXPECT_EQ(run(GetParam().args), failed_with(kUsage, 2));
    // Options are parsed in full before the output is opened, so no file appears even where
    // out.log is read before the error.
    EXPECT_FALSE(std::filesystem::exists(sandbox.path("out.log")));
}

INSTANTIATE_TEST_SUITE_P(
    Genlog, GenlogUsageTest,
    testing::Values(UsageCase{"NoOutput", {"--records", "5"}},
                    UsageCase{"UnknownOption", {"--help-me", "out.log"}},
                    UsageCase{"OptionWithoutValue", {"out.log", "--records"}},
                    UsageCase{"HelpAsAValue", {"--records", "--help", "out.log"}},
                    UsageCase{"WrongInterval", {"--interval", "2", "out.log"}},
                    UsageCase{"RiseWithoutAPoint", {"--sub-rises", "0.02,1", "out.log"}},
                    UsageCase{"RiseOfNothing", {"--sub-rises", "0.0", "out.log"}},
                    UsageCase{"ChargeOfNoHours", {"--charge-hours", "0", "out.log"}},
                    UsageCase{"TwoOutputs", {"out.log", "other.log"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
