/*
 * Checks the parsing of the command line without running the program. The number reader is tested
 * first, on the text that follows the option character; the later tests pass whole argument lists
 * to parse_command_line and compare the action, the mode and the log path. Most of them go through
 * expect_parsed, which supplies the program's own name as the first argument.
 */
#include "run/command_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(ReportModeOf, TextAfterTheOptionCharacter)
{
    struct Case {
        const char* text;
        int mode;
    };
    // The number wraps to 32 bits and its low 16 bits are then read as signed. 99999999999 leaves
    // 1215752191, or 0x4876E7FF; the low half E7FF is 59391, which as a signed value is -6145.
    // Text without a leading number gives 0.
    const Case cases[] = {
        {"0", 0},
        {"2", 2},
        {"4", 4},
        {"7", 7},
        {"", 0},
        {"x", 0},
        {"abc", 0},
        {"4x", 4},
        {"12 3", 12},
        {" 3", 3},
        {"\t \t3", 3},
        {"\n3", 0},  // only spaces and tabs are skipped
        {"+3", 3},
        {"-1", -1},
        {"+", 0},
        {"-", 0},
        {"- 1", 0},  // the digits must follow the sign
        {"+-5", 0},
        {"0002", 2},
        {"32767", 32767},
        {"32768", -32768},  // the low 16 bits, signed
        {"65535", -1},
        {"65538", 2},
        {"-65538", -2},
        {"-32769", 32767},
        {"2147483648", 0},  // 2^31: low 16 bits 0
        {"4294967298", 2},  // 2^32 + 2 wraps to 2
        {"4294967295", -1},
        {"99999999999", -6145},
        {"-99999999999", 6145},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(report_mode_of(c.text)), c.mode) << "\"" << c.text << "\"";
}

struct ParseCase {
    std::vector<const char*> arguments;  // after the program's own path
    int mode;
    std::string log_path;
};

void expect_parsed(const ParseCase& c)
{
    // The program's name fills the first place, which the parser has to skip; otherwise "battrep"
    // would be taken as the log path. No null pointer ends the list, so the count alone marks its
    // end.
    std::vector<const char*> argv = {"battrep"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // Brackets keep empty arguments and leading spaces visible in a failure message: an empty
    // argument followed by b.log is shown as [][b.log].
    std::string shown;
    for (const char* a : c.arguments)
        shown += std::string("[") + a + "]";
    CommandLine line = parse_command_line(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.action, CommandAction::write_report) << shown;
    EXPECT_EQ(static_cast<int>(line.mode), c.mode) << shown;
    EXPECT_EQ(line.log_path, c.log_path) << shown;
}

TEST(ParseCommandLine, LeftmostOptionAndLeftmostPath)
{
    // Mode and path are chosen independently: in "-4 x.log -1 y.log" the mode comes from the first
    // argument and the path from the second. An option without digits still uses up the choice, so
    // "-x -3" stays at mode 0. With no path argument the default log is expected.
    const ParseCase cases[] = {
        {{}, 0, "c:\\battlog.log"},
        {{"-2"}, 2, "c:\\battlog.log"},
        {{"/4"}, 4, "c:\\battlog.log"},
        {{"-2", "-4"}, 2, "c:\\battlog.log"},
        {{"-1", "-2"}, 1, "c:\\battlog.log"},
        {{"a.log", "b.log"}, 0, "a.log"},
        {{"a.log", "-2"}, 2, "a.log"},
        {{"-2", "a.log"}, 2, "a.log"},
        {{"-4", "x.log", "-1", "y.log"}, 4, "x.log"},
        {{"-"}, 0, "c:\\battlog.log"},
        {{"-x"}, 0, "c:\\battlog.log"},
        {{"/abc"}, 0, "c:\\battlog.log"},
        {{"/"}, 0, "c:\\battlog.log"},
        {{"-3", "/2"}, 3, "c:\\battlog.log"},
        {{"-3", "-x"}, 3, "c:\\battlog.log"},
        {{"-x", "-3"}, 0, "c:\\battlog.log"},
        {{"-7"}, 7, "c:\\battlog.log"},
        {{"--1"}, -1, "c:\\battlog.log"},
        {{"-65538"}, 2, "c:\\battlog.log"},
        {{""}, 0, ""},  // an empty argument is a path
        {{"", "b.log"}, 0, ""},
        {{"b.log", ""}, 0, "b.log"},
        {{"c:\\logs\\May.log", "-2"}, 2, "c:\\logs\\May.log"},
        {{"tmp/x.log"}, 0, "tmp/x.log"},
        {{" -2"}, 0, " -2"},  // the option character must come first
        {{" /srv/x.log"}, 0, " /srv/x.log"},
    };
    for (const ParseCase& c : cases)
        expect_parsed(c);
}

#ifndef _WIN32
// Whether an argument with a single "/" names an existing file is left to
// the end-to-end tests, which can make one.
TEST(ParseCommandLine, SlashThenAnotherSlashIsAPath)
{
    // The second slash decides, wherever it stands: "/2" is mode 2, while "/2/" is a path and
    // leaves the mode at 0.
    const ParseCase cases[] = {
        {{"/tmp/x.log"}, 0, "/tmp/x.log"},
        {{"-3", "/tmp/x.log"}, 3, "/tmp/x.log"},
        {{"/tmp/x.log", "-3"}, 3, "/tmp/x.log"},
        {{"/srv/lx/a.log", "b.log"}, 0, "/srv/lx/a.log"},
        {{"b.log", "/srv/lx/a.log"}, 0, "b.log"},
        {{"/2", "/srv/lx/a.log", "/4"}, 2, "/srv/lx/a.log"},
        {{"//"}, 0, "//"},
        {{"/x/"}, 0, "/x/"},
        {{"/2/"}, 0, "/2/"},
    };
    for (const ParseCase& c : cases)
        expect_parsed(c);
}
#else
TEST(ParseCommandLine, SlashIsAlwaysAnOption)
{
    // Here "/2/" is mode 2, since the digits end at the second slash. A leading "/tmp/x.log"
    // counts as an option without digits, so it sets mode 0 and the "-3" after it is ignored.
    const ParseCase cases[] = {
        {{"/tmp/x.log"}, 0, "c:\\battlog.log"},
        {{"-3", "/tmp/x.log"}, 3, "c:\\battlog.log"},
        {{"/tmp/x.log", "-3"}, 0, "c:\\battlog.log"},
        {{"/2/"}, 2, "c:\\battlog.log"},
    };
    for (const ParseCase& c : cases)
        expect_parsed(c);
}
#endif

TEST(ParseCommandLine, HelpAndVersionAnywhere)
{
    struct Case {
        std::vector<const char*> arguments;
        CommandAction action;
    };
    const Case cases[] = {
        {{"--help"}, CommandAction::show_help},
        {{"-2", "a.log", "--help"}, CommandAction::show_help},
        {{"--help", "-2", "a.log"}, CommandAction::show_help},
        {{"--version"}, CommandAction::show_version},
        {{"a.log", "--version", "-3"}, CommandAction::show_version},
        {{"--help", "--version"}, CommandAction::show_help},  // the leftmost counts
        {{"--version", "--help"}, CommandAction::show_version},
        {{"--version", "-2", "--help"}, CommandAction::show_version},
    };
    // Only the action is compared, so these cases promise nothing about the mode or the log path
    // that come with it.
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"battrep"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(parse_command_line(static_cast<int>(argv.size()), argv.data()).action, c.action)
            << testing::PrintToString(c.arguments);
    }
}

// Only the exact words ask for help or the version; anything else that
// begins with "-" is a mode option, and a word without "-" a path.
TEST(ParseCommandLine, NearlyHelpIsAModeOrAPath)
{
    // "--help " with its trailing space is not the exact word, so it becomes the leftmost option
    // with mode 0 and "-2" no longer counts. In "--1" the first dash is the option character and
    // the second the sign, hence -1.
    const ParseCase cases[] = {
        {{"-help"}, 0, "c:\\battlog.log"},
        {{"--h"}, 0, "c:\\battlog.log"},
        {{"--help=all"}, 0, "c:\\battlog.log"},
        {{"--HELP"}, 0, "c:\\battlog.log"},
        {{"---help"}, 0, "c:\\battlog.log"},
        {{"--help ", "-2"}, 0, "c:\\battlog.log"},
        {{"--version2"}, 0, "c:\\battlog.log"},
        {{"--1", "--help2"}, -1, "c:\\battlog.log"},
        {{"help"}, 0, "help"},
        {{"/help"}, 0, "c:\\battlog.log"},
    };
    for (const ParseCase& c : cases)
        expect_parsed(c);
}

TEST(ParseCommandLine, LongPathsAreKeptWhole)
{
    // 300 characters are more than a 256-byte buffer could hold, so a path cut to such a size
    // would fail the comparison.
    const std::string path(300, 'p');
    const char* argv[] = {"battrep", path.c_str()};
    EXPECT_EQ(parse_command_line(2, argv).log_path, path);
}
