/*
 * Checks how one line of settings becomes a chart window, and which of two files that line is
 * taken from, by calling the settings functions in process. The parser, the columns per hour and
 * the two path builders are tested first on plain strings and numbers, with no file touched. The
 * fixture at the end then runs the whole path through read_window_settings on real files: set up
 * the folders, place the files of a case, read, compare, and clean up. It changes BATTREP_DRIVE_C
 * for the whole process, so its tests depend on SetUp and TearDown running as a pair. Tables hold
 * the cases, and statuses are compared by name.
 */
#include "settings/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_folder.h"

namespace {

// Statuses are compared as text through EXPECT_STREQ, so a failing case prints "bad_start" against
// "bad_end" instead of bare enum values. A new status needs its own case here.
const char* status_name(SettingsStatus status)
{
    switch (status) {
    case SettingsStatus::ok: return "ok";
    case SettingsStatus::missing: return "missing";
    case SettingsStatus::bad_format: return "bad_format";
    case SettingsStatus::bad_interval: return "bad_interval";
    case SettingsStatus::bad_start: return "bad_start";
    case SettingsStatus::bad_end: return "bad_end";
    case SettingsStatus::start_after_end: return "start_after_end";
    }
    // Reached only by a value that none of the cases names, since each case returns; without it
    // such a value would run off the end of a non-void function.
    return "?";
}

// Expected figures, filled by position: {9, 17, 5, 6, 54} is hours 9 to 17, interval 5, 6 columns
// per hour, 54 in all. The end hour counts in full, so the window spans 17 - 9 + 1 = 9 hours, and
// 9 * 6 = 54.
struct Window {
    int start_hour, end_hour, interval, slots_per_hour, chart_width;
};

// The window, or nullopt for any status but ok.
struct ParseCase {
    std::string line;
    SettingsStatus status;
    std::optional<Window> window;
};

// Compares the three numbers taken from the line and the two derived from them. EXPECT does not
// stop the test, so one wrong field does not hide the others.
void expect_window(const WindowSettings& settings, const Window& window)
{
    EXPECT_EQ(settings.start_hour, window.start_hour);
    EXPECT_EQ(settings.end_hour, window.end_hour);
    EXPECT_EQ(settings.interval, window.interval);
    EXPECT_EQ(settings.slotsPerHour, window.slots_per_hour);
    EXPECT_EQ(settings.chartWidth, window.chart_width);
}

void expect_parse(const ParseCase& c)
{
    // All rows of the table fail at the same source lines below, so the trace is what tells which
    // settings line was being parsed.
    SCOPED_TRACE("line \"" + c.line + "\"");
    WindowSettings settings{};
    SettingsStatus status = parse_settings_line(c.line, settings);
    EXPECT_STREQ(status_name(status), status_name(c.status));
    // The window is compared only after an accepted line. A wrong status has already been reported
    // above, and a refused row carries no window; testing c.window first also keeps *c.window from
    // reading an empty optional.
    if (status == SettingsStatus::ok && c.window)
        expect_window(settings, *c.window);
}

using S = SettingsStatus;
// From 8 to 20 with both hours counted is 13 hours; 72 / 13 gives 5 whole columns per hour, and 13
// * 5 = 65 columns.
const Window k8to20{8, 20, 5, 5, 65};

}  // namespace

// The refused rows also fix the order of the checks: interval, start, end, then start against end.
// "24,30,5" has both hours out of range and reports the start; "20,8,5" has both in range, so it
// gets as far as start_after_end.
TEST(ParseSettingsLine, EveryKindOfLine)
{
    // Rows with a NUL inside pass their length to std::string, which would otherwise stop copying
    // at the NUL. Some of these literals are split in two because an octal digit right after \0
    // would join the escape: "\05" is one character, not a NUL and a 5.
    const ParseCase cases[] = {
        // Windows and their columns.
        {"8,20,5", S::ok, k8to20},
        {"0,23,1", S::ok, Window{0, 23, 1, 3, 72}},
        {"9,17,5", S::ok, Window{9, 17, 5, 6, 54}},  // 72 / 9 = 8 is no multiple of 6
        {"12,17,5", S::ok, Window{12, 17, 5, 12, 72}},
        {"8,17,5", S::ok, Window{8, 17, 5, 6, 60}},
        {"8,8,1", S::ok, Window{8, 8, 1, 72, 72}},  // start equal to end: one hour
        {"23,23,5", S::ok, Window{23, 23, 5, 72, 72}},
        {"0,0,5", S::ok, Window{0, 0, 5, 72, 72}},
        {"10,14,5", S::ok, Window{10, 14, 5, 6, 30}},
        // Whatever follows the third number is ignored.
        {"8,20,5 and more text", S::ok, k8to20},
        {"8,20,5,7", S::ok, k8to20},
        {"8,20,5\n", S::ok, k8to20},
        {"8,20,5\r\n", S::ok, k8to20},
        {"8,20,5x", S::ok, k8to20},
        {"8,20,5.9", S::ok, k8to20},
        // White space before a number, and signs.
        {"  8,20,5", S::ok, k8to20},
        {"8, 20,\t5", S::ok, k8to20},
        {"\t8,\v20,\f 5", S::ok, k8to20},
        {"+8,+20,+5", S::ok, k8to20},
        {"-0,+0,1", S::ok, Window{0, 0, 1, 72, 72}},
        {"008,020,005", S::ok, k8to20},
        {"8,20,-5", S::bad_interval, std::nullopt},
        {"-1,20,5", S::bad_start, std::nullopt},
        {"8,-1,5", S::bad_end, std::nullopt},
        {"8 ,20,5", S::bad_format, std::nullopt},  // nothing may stand before a comma
        {"8,20 ,5", S::bad_format, std::nullopt},
        {"- 8,20,5", S::bad_format, std::nullopt},  // a sign needs its digits at once
        {"+,20,5", S::bad_format, std::nullopt},
        {"8,20,+-5", S::bad_format, std::nullopt},
        // Lines that do not hold three numbers.
        {"", S::bad_format, std::nullopt},
        {"\n", S::bad_format, std::nullopt},
        {"8,20", S::bad_format, std::nullopt},
        {"8,20,", S::bad_format, std::nullopt},
        {"8,,5", S::bad_format, std::nullopt},
        {",20,5", S::bad_format, std::nullopt},
        {"a,20,5", S::bad_format, std::nullopt},
        {"8,20,x", S::bad_format, std::nullopt},
        {"8;20;5", S::bad_format, std::nullopt},
        {"0x8,20,5", S::bad_format, std::nullopt},
        {"8.5,20,5", S::bad_format, std::nullopt},
        // The checks, in their order.
        {"30,40,3", S::bad_interval, std::nullopt},  // the interval is checked first
        {"8,20,2", S::bad_interval, std::nullopt},
        {"8,20,0", S::bad_interval, std::nullopt},
        {"24,23,5", S::bad_start, std::nullopt},
        {"24,30,5", S::bad_start, std::nullopt},
        {"8,24,5", S::bad_end, std::nullopt},
        {"-1,24,5", S::bad_start, std::nullopt},
        {"20,8,5", S::start_after_end, std::nullopt},
        {"23,0,1", S::start_after_end, std::nullopt},
        // A number too large for an int is seen at its true value, never wrapped.
        {"99999,1,5", S::bad_start, std::nullopt},
        {"99999,1,99999", S::bad_interval, std::nullopt},
        {"99999,23,5", S::bad_start, std::nullopt},
        {"4294967304,20,5", S::bad_start, std::nullopt},               // 2^32 + 8
        {"8,4294967316,5", S::bad_end, std::nullopt},                  // 2^32 + 20
        {"8,20,4294967301", S::bad_interval, std::nullopt},            // 2^32 + 5
        {"8,20,-4294967291", S::bad_interval, std::nullopt},           // 5 - 2^32
        {"8,20,18446744073709551621", S::bad_interval, std::nullopt},  // 2^64 + 5
        {"-18446744073709551608,20,5", S::bad_start, std::nullopt},    // 8 - 2^64
        {"99999999999999999999999999999999,20,5", S::bad_start, std::nullopt},
        {"8,20,00000000000000000000000000000005", S::ok, k8to20},
        // A NUL ends the line.
        {std::string("8,20\0,5", 7), S::bad_format, std::nullopt},
        {std::string("8,2\0"
                     "0,5",
                     7),
         S::bad_format, std::nullopt},
        {std::string("8,20,5\0garbage", 14), S::ok, k8to20},
        {std::string("8,20,1\0"
                     "5",
                     8),
         S::ok, Window{8, 20, 1, 5, 65}},
        {std::string("\0"
                     "8,20,5",
                     7),
         S::bad_format, std::nullopt},
    };
    for (const ParseCase& c : cases)
        expect_parse(c);
}

// The table follows 72 / hours in whole numbers, except that a quotient above 6 that is no
// multiple of 6 drops to 6. So 4 hours keep 18, while 5 hours, with 72 / 5 = 14, get 6 and not 12.
// From 13 hours on the plain quotient stands: 5, then 4, then 3.
TEST(SlotsPerHour, EveryWindowLength)
{
    // Window length in hours -> columns per hour.
    const int expected[25] = {0, 72, 36, 24, 18, 6, 12, 6, 6, 6, 6, 6, 6,
                              5, 5,  4,  4,  4,  4, 3,  3, 3, 3, 3, 3};
    // Starts at 1 because a window holds at least one hour; expected[0] only fills the place so
    // that the index equals the length in hours.
    for (int hours = 1; hours <= 24; ++hours) {
        EXPECT_EQ(slots_per_hour(hours), expected[hours]) << hours << " hours";
        // Holds whatever the table says: the columns of all hours together must fit the chart. 24
        // hours of 3 columns make 72, and 14 hours of 5 make 70.
        EXPECT_LE(hours * slots_per_hour(hours), kMaxChartWidth) << hours << " hours";
    }
}

TEST(SettingsPaths, BesideTheProgramAndFallback)
{
    struct Case {
        const char* program;
        const char* beside;
        const char* fallback;
    };
    // The base name starts after the last backslash, slash or colon, and its last dot starts the
    // extension that .env replaces. A dot in a folder does not count, but a leading dot in the
    // name does: "dir/.hidden" becomes "dir/.env". The path beside keeps the folder as written,
    // while the fallback keeps the base name alone.
    const Case cases[] = {
        {"C:\\TOOLS\\REPORT.EXE", "C:\\TOOLS\\REPORT.env", "c:\\_dat\\REPORT.env"},
        {"c:\\tools\\battrep.exe", "c:\\tools\\battrep.env", "c:\\_dat\\battrep.env"},
        {"C:REPORT.EXE", "C:REPORT.env", "c:\\_dat\\REPORT.env"},
        {"REPORT.EXE", "REPORT.env", "c:\\_dat\\REPORT.env"},
        {"battrep", "battrep.env", "c:\\_dat\\battrep.env"},
        {"/usr/local/bin/battrep", "/usr/local/bin/battrep.env", "c:\\_dat\\battrep.env"},
        {"./battrep", "./battrep.env", "c:\\_dat\\battrep.env"},
        {"C:\\MY.TOOLS\\REPORT", "C:\\MY.TOOLS\\REPORT.env",
         "c:\\_dat\\REPORT.env"},  // dot in a folder only
        {"/opt/v1.2/battrep", "/opt/v1.2/battrep.env", "c:\\_dat\\battrep.env"},
        {"C:\\TOOLS/sub\\REPORT.EXE", "C:\\TOOLS/sub\\REPORT.env", "c:\\_dat\\REPORT.env"},
        {"C:\\TOOLS\\sub/REPORT.EXE", "C:\\TOOLS\\sub/REPORT.env", "c:\\_dat\\REPORT.env"},
        {"report.tar.gz", "report.tar.env", "c:\\_dat\\report.tar.env"},  // the last dot counts
        {"D:\\a.b\\c.d.e", "D:\\a.b\\c.d.env", "c:\\_dat\\c.d.env"},
        {"report.", "report.env", "c:\\_dat\\report.env"},
        {"dir/.profile.exe", "dir/.profile.env", "c:\\_dat\\.profile.env"},
        {"dir/.hidden", "dir/.env", "c:\\_dat\\.env"},
        {"C:\\TOOLS\\", "C:\\TOOLS\\.env", "c:\\_dat\\.env"},
        {"x:", "x:.env", "c:\\_dat\\.env"},
        {"1:report.exe", "1:report.env", "c:\\_dat\\report.env"},
        {"", ".env", "c:\\_dat\\.env"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings_path_beside(c.program), c.beside) << c.program;
        EXPECT_EQ(settings_path_fallback(c.program), c.fallback) << c.program;
    }
}

TEST(SettingsPaths, LongPathsAreKeptWhole)
{
    // Lengths well beyond short fixed sizes: the path beside comes to 202 + 11 = 213 characters,
    // and the fallback below to 8 + 150 + 4 = 162. Any cut would make the comparison fail.
    const std::string folder = "/" + std::string(200, 'f') + "/";
    EXPECT_EQ(settings_path_beside(folder + "battrep"), folder + "battrep.env");
    const std::string base(150, 'b');
    EXPECT_EQ(settings_path_fallback("C:\\" + base + ".EXE"), "c:\\_dat\\" + base + ".env");
}

#ifndef _WIN32  // the fixture points drive C at a folder of its own, as only POSIX maps drives
// A program folder and a drive C of its own, with the environment put back after.
class ReadWindowSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fresh_test_folder("battrep_settings");
        std::filesystem::create_directories(root_ / "bin");
        std::filesystem::create_directories(root_ / "c" / "_dat");
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid once the variable changes.
        if (const char* old = std::getenv("BATTREP_DRIVE_C"))
            old_drive_c_ = old;
        ::setenv("BATTREP_DRIVE_C", (root_ / "c").c_str(), 1);
    }
    void TearDown() override
    {
        // An empty optional means that the variable was not set at all, which differs from being
        // set to an empty string, so it is removed rather than set to "".
        if (old_drive_c_)
            ::setenv("BATTREP_DRIVE_C", old_drive_c_->c_str(), 1);
        else
            ::unsetenv("BATTREP_DRIVE_C");
        std::filesystem::remove_all(root_);
    }
    std::filesystem::path beside() const { return root_ / "bin" / "battrep.env"; }
    // The real place of the file that the settings code calls c:\_dat\battrep.env, reached through
    // the drive folder that SetUp puts in BATTREP_DRIVE_C.
    std::filesystem::path fallback() const { return root_ / "c" / "_dat" / "battrep.env"; }
    // Puts `text` at `path`, or leaves no file there when there is none.
    static void place(const std::filesystem::path& path, const std::optional<std::string>& text)
    {
        // Clears what the previous case left, a folder included, and does nothing when the path is
        // absent. An optional holding "" still creates an empty file, unlike an empty optional.
        // The temporary stream closes at the end of its statement, so the text is on disk before
        // the next read.
        std::filesystem::remove_all(path);
        if (text)
            std::ofstream(path, std::ios::binary) << *text;
    }
    void write_beside(const std::string& text) const { place(beside(), text); }

    struct Reading {
        SettingsStatus status;
        WindowSettings settings;
        std::string path_used;
    };
    // Passes the path of a program in bin without putting a program there: only the name is
    // needed, to derive both candidates. Settings and path come back through the arguments.
    Reading read() const
    {
        Reading r{SettingsStatus::ok, {}, ""};
        r.status =
            read_window_settings((root_ / "bin" / "battrep").string(), r.settings, r.path_used);
        return r;
    }

    std::filesystem::path root_;
    std::optional<std::string> old_drive_c_;
};

// Which candidate is read: the file beside the program when it opens, else
// the one in c:\_dat\, whose path also names a missing file.
TEST_F(ReadWindowSettings, CandidatesInTheirOrder)
{
    const std::optional<std::string> none;
    struct Case {
        const char* what;
        std::optional<std::string> beside, fallback;
        // Set only in a row without text for the file beside, since create_directory could not
        // make a folder where a file stands.
        bool beside_is_folder;
        SettingsStatus status;
        bool from_fallback;
        std::optional<Window> window;
    };
    // Where both files exist their contents differ, so the status and window show which one was
    // parsed. In the row with a wrong file beside, the fallback is valid, yet start_after_end is
    // expected: a file that opens settles the matter.
    const Case cases[] = {
        {"both", "8,17,5\n", "0,23,1\n", false, S::ok, false, Window{8, 17, 5, 6, 60}},
        {"fallback only", none, "0,23,1", false, S::ok, true, Window{0, 23, 1, 3, 72}},
        {"a folder beside", none, "0,23,1", true, S::ok, true, Window{0, 23, 1, 3, 72}},
        {"neither", none, none, false, S::missing, true, std::nullopt},
        {"a wrong file beside", "20,8,5\n", "8,17,5\n", false, S::start_after_end, false,
         std::nullopt},
        {"a wrong fallback", none, "24,23,5\n", false, S::bad_start, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(beside(), c.beside);
        // Must follow place, which has just removed whatever stood at that path.
        if (c.beside_is_folder)
            std::filesystem::create_directory(beside());
        place(fallback(), c.fallback);
        Reading r = read();
        EXPECT_STREQ(status_name(r.status), status_name(c.status));
        // The fallback is expected in its DOS spelling, not as the folder it is mapped to, while
        // the file beside is expected under its real path.
        EXPECT_EQ(r.path_used, c.from_fallback ? "c:\\_dat\\battrep.env" : beside().string());
        if (r.status == SettingsStatus::ok && c.window)
            expect_window(r.settings, *c.window);
    }
}

TEST_F(ReadWindowSettings, OnlyTheFirst127CharactersOfTheFirstLineCount)
{
    struct Case {
        std::string file;
        SettingsStatus status;
        int interval;  // when ok
    };
    const Case cases[] = {
        {"", S::bad_format, 0},
        {"\n8,17,5\n", S::bad_format, 0},
        {"8 ,17,5\n8,17,5\n", S::bad_format, 0},
        {"8,17,5\n8 ,17,5\n", S::ok, 5},
        {"8,17,\n5\n", S::bad_format, 0},                // the line ends before the third number
        {std::string(121, ' ') + "8,17,5\n", S::ok, 5},  // 127 characters before the line end
        {std::string(122, ' ') + "8,17,5\n", S::bad_format, 0},  // the 5 is character 128
        {std::string(121, ' ') + "8,17,15\n", S::ok, 1},         // the interval is cut to 1
        {"8,17,5" + std::string(300, ' ') + "\n", S::ok, 5},
    };
    // This test writes no fallback, so each result comes from the file beside the program; had
    // that file not opened, the status would be missing.
    for (const Case& c : cases) {
        write_beside(c.file);
        Reading r = read();
        EXPECT_STREQ(status_name(r.status), status_name(c.status)) << "file \"" << c.file << "\"";
        // Refused rows carry 0 as a filler interval, which is not compared.
        if (r.status == SettingsStatus::ok) {
            EXPECT_EQ(r.settings.interval, c.interval) << "file \"" << c.file << "\"";
        }
    }
}
#endif
