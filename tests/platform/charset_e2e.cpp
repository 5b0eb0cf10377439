// The character set of the Japanese texts end to end: UTF-8 on a terminal
// whose locale uses UTF-8, the Shift-JIS bytes everywhere else, either one
// when BATTREP_CHARSET asks for it, and a message for any other value.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "support/log_builder.h"
#include "support/program_run_compare.h"
#include "support/report_check.h"
#include "support/run_program.h"

namespace {

// The window 19:00 to 23:59 in ten-minute slots.
constexpr const char* kSettings = "19,23,5\n";

// Two days: the first with two records, the second in the slot 19:10 with
// four serial-use units (80 seconds); the second with a single record.
const std::string kLog = log_of({
    {.day = 1, .hour = 19},
    {.day = 1, .hour = 19, .minute = 10, .serial = 0x13},
    {.day = 2, .hour = 20},
});

struct Report {
    const char* option;
    std::string text;  // in UTF-8
};

// The reports that hold Japanese, as a UTF-8 terminal shows them.
const Report kJapaneseReports[] = {
    {"-1", "   ↑\n"
           "   ｜                              \n"
           "   ｜ *                            \n"
           "   ＋+-----+-----+-----+-----+-----\n"
           "     19    20    21    22    23    \n"},
    {"-2", "+----------+--------------+--------------+----+---------+\n"
           "|          |メインバッテリ| サブバッテリ |記録|シリアル |\n"
           "|   日付   +--------------+--------------+    |   IR    |\n"
           "|          |平均|最大|最小|平均|最大|最小|回数|使用時間 |\n"
           "+----------+--------------+--------------+----+---------+\n"
           "|1997/01/01|6.50|1.57|1.57|3.00|1.57|1.57|   2|  1分20秒|\n"
           "|1997/01/02|6.50|1.57|1.57|3.00|1.57|1.57|   1|  0分 0秒|\n"
           "+----------+--------------+--------------+----+---------+\n"
           "|   ＬＸ使用時間    ：約   0 時間 15 分(    15 分)      |\n"
           "|   シリアル使用時間：約   1 分   20 秒(    80 秒)      |\n"
           "+-------------------------------------------------------+\n"},
    {"-4", "1997/01/01,6.50,1.57,1.57,3.00,1.57,1.57,   2,  1分20秒\n"
           "1997/01/02,6.50,1.57,1.57,3.00,1.57,1.57,   1,  0分 0秒\n"},
};

// The reports without Japanese, the same in every case.
const Report kPlainReports[] = {
    {"-0", "       19    20    21    22    23    \n"
           "       +-----+-----+-----+-----+-----\n"
           "01>0101.O............................\n"
           "02>0102..............................\n"},
    {"-3", "1997/01/01,19:00:00,6.50,1.57,1.57,3.00,1.57,1.57,   0\n"
           "1997/01/01,19:10:00,6.50,1.57,1.57,3.00,1.57,1.57,  80\n"
           "1997/01/02,20:00:00,6.50,1.57,1.57,3.00,1.57,1.57,   0\n"},
};

enum class Written { shift_jis, utf8 };

struct Setting {
    bool terminal;                       // standard output a pseudo-terminal, else a pipe
    const char* locale;                  // LC_ALL
    std::optional<std::string> charset;  // BATTREP_CHARSET, unset when none
    Written written;
};

std::string describe(const Setting& s)
{
    return std::string(s.terminal ? "terminal" : "pipe") + ", LC_ALL=" + s.locale +
           (s.charset ? ", BATTREP_CHARSET=\"" + *s.charset + "\"" : "");
}

ProgramRun run_with(const Setting& setting, const char* option, bool with_settings = true)
{
    Sandbox sandbox;
    if (with_settings) {
        sandbox.write_settings(kSettings);
        sandbox.write_log(kLog);
    }
    RunOptions options = {.env = {{"LC_ALL", setting.locale}}, .stdout_terminal = setting.terminal};
    if (setting.charset)
        options.env.emplace_back("BATTREP_CHARSET", *setting.charset);
    return sandbox.run({option}, options);
}

void expect_reports(const std::vector<Setting>& settings)
{
    for (const Setting& setting : settings) {
        for (const Report& report : kJapaneseReports) {
            SCOPED_TRACE(describe(setting) + ", battrep " + report.option);
            const std::string expected =
                setting.written == Written::utf8 ? report.text : sjis(report.text);
            expect_report(run_with(setting, report.option), expected);
        }
    }
}

// Pseudo-terminals are POSIX's; on Windows standard output is tried as a
// pipe only (a console is tried by tests/windows/console_test.cmake).
#ifdef _WIN32
const bool kTerminalOrNot[] = {false};
#else
const bool kTerminalOrNot[] = {true, false};
#endif

bool utf8_locale_available()
{
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    const bool available = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    std::setlocale(LC_CTYPE, saved.c_str());
    return available;
}

TEST(CharsetE2e, TerminalShowsUtf8OnlyInAUtf8Locale)
{
    if (!utf8_locale_available())
        GTEST_SKIP() << "no C.UTF-8 locale";
    expect_reports({
        {true, "C.UTF-8", std::nullopt, Written::utf8},
        {true, "C.UTF-8", "", Written::utf8},
        {true, "C", std::nullopt, Written::shift_jis},
        {true, "C", "", Written::shift_jis},
    });
}

TEST(CharsetE2e, PipeGetsShiftJisInEveryLocale)
{
    expect_reports({
        {false, "C.UTF-8", std::nullopt, Written::shift_jis},
        {false, "C.UTF-8", "", Written::shift_jis},
        {false, "C", std::nullopt, Written::shift_jis},
    });
}

TEST(CharsetE2e, VariableForcesEitherOnATerminal)
{
    std::vector<Setting> settings;
    for (const char* utf8 : {"utf-8", "UTF-8", "utf8", "Utf8"})
        settings.push_back({true, "C", utf8, Written::utf8});
    for (const char* shift_jis : {"shift_jis", "Shift_JIS", "sjis", "SJIS", "cp932", "CP932"})
        settings.push_back({true, "C.UTF-8", shift_jis, Written::shift_jis});
    expect_reports(settings);
}

TEST(CharsetE2e, VariableForcesEitherOnAPipe)
{
    expect_reports({
        {false, "C.UTF-8", "utf-8", Written::utf8},
        {false, "C", "UTF8", Written::utf8},
        {false, "C.UTF-8", "sjis", Written::shift_jis},
        {false, "C.UTF-8", "cp932", Written::shift_jis},
    });
}

// An unknown value is reported before anything else is looked at: no
// settings file and no log are needed for the message.
TEST(CharsetE2e, UnknownValueIsReportedBeforeTheSettings)
{
    const ProgramRun refused =
        failed_with("BATTREP_CHARSET must be utf-8, utf8, shift_jis, sjis or cp932 (or empty)\n");
    for (bool terminal : kTerminalOrNot) {
        for (const char* value : {"latin1", "utf-16", "utf", " utf8", "shift-jis", "auto", "932"}) {
            for (bool with_settings : {false, true}) {
                const Setting setting = {terminal, "C.UTF-8", value, Written::utf8};
                SCOPED_TRACE(describe(setting) +
                             (with_settings ? ", with settings and log" : ", no settings"));
                EXPECT_EQ(run_with(setting, "-2", with_settings), refused);
            }
        }
    }
}

TEST(CharsetE2e, ReportsWithoutJapaneseNeverChange)
{
    for (bool terminal : kTerminalOrNot) {
        for (const std::optional<std::string>& charset :
             {std::optional<std::string>(), std::optional<std::string>("utf-8")}) {
            for (const Report& report : kPlainReports) {
                const Setting setting = {terminal, "C.UTF-8", charset, Written::utf8};
                SCOPED_TRACE(describe(setting) + ", battrep " + report.option);
                expect_report(run_with(setting, report.option), report.text);
            }
        }
    }
}

}  // namespace
