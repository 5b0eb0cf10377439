// battrep-html LOG...: several logs read as one. Logs cut from one log at
// any record, overlapping by any stretch and given in any order, give the
// page and the CSV files of the whole log; a folder gives what its *.log
// files listed give. The summary lists the logs and warns of two that hold
// records of the same dates that differ. A missing log, a folder of none,
// a log named twice, a pipe among several, and -o naming a log all fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "html/html_program.h"
#include "support/log_builder.h"
#include "support/program_run_compare.h"
#include "support/run_program.h"
#include "support/sample_records.h"

namespace {

#ifdef _WIN32
constexpr std::string_view kSeparator = "\\";
#else
constexpr std::string_view kSeparator = "/";
#endif

const std::string kUsage = "Usage: battrep-html [OPTION]... [LOG]...\n"
                           "Try 'battrep-html --help' for more information.\n";

// Three mornings of records 5 minutes apart: the main battery falls 9 mV a
// record and is charged at record 30, the sub battery is replaced at record
// 50, and every seventh record uses the serial port.
std::vector<std::string> three_mornings()
{
    std::vector<std::string> records;
    for (int i = 0; i < 72; ++i) {
        LogRecordFields r{.year = 1997,
                          .month = 5,
                          .day = 12 + i / 24,
                          .hour = 8 + i % 24 / 12,
                          .minute = i % 12 * 5};
        r.main_average = static_cast<std::uint16_t>((i < 30 ? 6400 : 6800) - i % 30 * 9);
        r.sub_average = static_cast<std::uint16_t>((i < 50 ? 2950 : 3080) - i);
        r.serial = i % 7 == 0 ? 0x11 : 0;
        records.push_back(record_bytes(r));
    }
    return records;
}

// The records [first, end) of `records` as a log.
std::string log_of_records(const std::vector<std::string>& records, std::size_t first,
                           std::size_t end)
{
    std::string log;
    for (std::size_t i = first; i < end; ++i)
        log += records[i];
    return log;
}

// `page` without what names its logs: the title and the summary's log term.
std::string without_log_names(std::string page)
{
    for (auto [start, end] : {std::pair{"<title>", "</title>"}, {"<dt>ログ ", "</dd>\n"}}) {
        std::size_t from = page.find(start);
        std::size_t to = from == std::string::npos ? from : page.find(end, from);
        if (to != std::string::npos)
            page.erase(from, to + std::string_view(end).size() - from);
    }
    return page;
}

// The summary's log term.
std::string log_term(const std::string& page)
{
    std::size_t from = page.find("<dt>ログ ");
    return from == std::string::npos ? "" : page.substr(from, page.find("</dd>\n", from) - from);
}

class SeveralLogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        add_html_program(sandbox);
        sandbox.write_settings(kValidSettings);
    }

    // What a run that succeeds writes on standard output.
    std::string output_of(const std::vector<std::string>& args) const
    {
        const ProgramRun run = run_html(sandbox, args);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        return run.out;
    }

    std::string read(const std::string& relative) const
    {
        std::ifstream file(sandbox.path(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    Sandbox sandbox;
};

// Cut at every record, with no records shared, one, a stretch, or all of
// the first log (a copy of the log taken earlier), the later log named first.
TEST_F(SeveralLogsTest, TwoLogsCutFromOneGiveItsPage)
{
    const std::vector<std::string> records = three_mornings();
    sandbox.write_file("whole.log", log_of_records(records, 0, records.size()));
    const std::string whole = without_log_names(output_of({"whole.log"}));
    for (std::size_t cut = 1; cut < records.size(); ++cut) {
        for (std::size_t shared : {std::size_t{0}, std::size_t{1}, std::size_t{7}, cut}) {
            if (shared > cut)
                continue;
            SCOPED_TRACE("cut at " + std::to_string(cut) + ", " + std::to_string(shared) +
                         " shared");
            sandbox.write_file("a.log", log_of_records(records, 0, cut));
            sandbox.write_file("b.log", log_of_records(records, cut - shared, records.size()));
            EXPECT_TRUE(without_log_names(output_of({"b.log", "a.log"})) == whole);
        }
    }
}

// A log whose first records the two logs before it end with: some of them
// from the first log, the rest from the second.
TEST_F(SeveralLogsTest, ALogSharesRecordsWithSeveralBeforeIt)
{
    const std::vector<std::string> records = three_mornings();
    sandbox.write_file("whole.log", log_of_records(records, 0, records.size()));
    sandbox.write_file("a.log", log_of_records(records, 0, 30));
    sandbox.write_file("b.log", log_of_records(records, 10, 40));
    sandbox.write_file("c.log", log_of_records(records, 20, 72));
    const std::string page = output_of({"c.log", "a.log", "b.log"});
    EXPECT_TRUE(without_log_names(page) == without_log_names(output_of({"whole.log"})));
    EXPECT_EQ(
        log_term(page),
        "<dt>ログ <span class=\"en\" lang=\"en\">Logs</span></dt><dd><ol class=\"log-files\">\n"
        "<li><code class=\"log-path\" dir=\"ltr\">a.log</code> 1997/05/12〜1997/05/13, "
        "30 記録 <span class=\"en\" lang=\"en\">records</span></li>\n"
        "<li><code class=\"log-path\" dir=\"ltr\">b.log</code> 1997/05/12〜1997/05/13, "
        "30 記録 <span class=\"en\" lang=\"en\">records</span> (前のログと重複する 20 記録は 1 "
        "回だけ "
        "<span class=\"en\" lang=\"en\">20 shared with the logs before, counted once</span>)</li>\n"
        "<li><code class=\"log-path\" dir=\"ltr\">c.log</code> 1997/05/12〜1997/05/14, "
        "52 記録 <span class=\"en\" lang=\"en\">records</span> (前のログと重複する 20 記録は 1 "
        "回だけ "
        "<span class=\"en\" lang=\"en\">20 shared with the logs before, counted once</span>)</li>\n"
        "</ol>");
    EXPECT_EQ(page.find("<p class=\"warning\">ログ"), std::string::npos);
}

// Records that repeat: the shared run is the longest that ends the records
// before, not the first one that begins like the log. (The log's own
// records begin at the time the first log ends, which the summary warns
// of.)
TEST_F(SeveralLogsTest, RepeatedRecordsAreSharedByTheLongestRun)
{
    const std::string x = record_bytes({.year = 1997, .month = 5, .day = 12, .hour = 9});
    const std::string y = record_bytes(
        {.year = 1997, .month = 5, .day = 12, .hour = 9, .minute = 5, .main_average = 6300});
    const std::string z = record_bytes(
        {.year = 1997, .month = 5, .day = 12, .hour = 9, .minute = 10, .main_average = 6200});
    sandbox.write_file("whole.log", x + y + x + y + x + x + y + z);
    sandbox.write_file("a.log", x + y + x + y + x);
    sandbox.write_file("b.log", x + y + x + x + y + z);  // shares x + y + x
    std::string page = without_log_names(output_of({"a.log", "b.log"}));
    const std::size_t warning = page.find("<p class=\"warning\">ログ");
    ASSERT_NE(warning, std::string::npos);
    page.erase(warning, page.find("</p>\n", warning) + 5 - warning);
    EXPECT_TRUE(page == without_log_names(output_of({"whole.log"})));
}

// The page, the CSV files and a range of the sample log cut in two.
TEST_F(SeveralLogsTest, TheSampleCutInTwoGivesItsPageCsvFilesAndRanges)
{
    std::ifstream sample(std::string(BATTREP_SOURCE_DIR) + "/examples/battlog.log",
                         std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(sample), {}};
    ASSERT_EQ(log.size() % 20, 0u);
    sandbox.write_file("whole.log", log);
    sandbox.write_file("a.log", log.substr(0, 20 * 900));
    sandbox.write_file("b.log", log.substr(20 * 700));
    EXPECT_TRUE(without_log_names(output_of({"b.log", "a.log"})) ==
                without_log_names(output_of({"whole.log"})));
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
             {"--csv", "days"},
             {"--csv", "months"},
             {"--csv", "charges"},
             {"--from", "1997-05-20", "--to", "1997-05-30", "--csv", "charges"}}) {
        SCOPED_TRACE(testing::PrintToString(options));
        std::vector<std::string> whole = options, two = options;
        whole.push_back("whole.log");
        two.insert(two.end(), {"a.log", "b.log"});
        EXPECT_TRUE(output_of(two) == output_of(whole));
    }
    EXPECT_TRUE(
        without_log_names(output_of({"--from=1997-05-20", "--to=1997-05-30", "b.log", "a.log"})) ==
        without_log_names(output_of({"--from=1997-05-20", "--to=1997-05-30", "whole.log"})));
}

// A folder stands for its *.log files, in any case, but for hidden ones and
// folders; its logs are named by the folder's path and their names.
TEST_F(SeveralLogsTest, AFolderIsItsLogFilesListed)
{
    const std::vector<std::string> records = three_mornings();
    sandbox.write_file("logs/b.log", log_of_records(records, 20, 50));
    sandbox.write_file("logs/A.LOG", log_of_records(records, 0, 30));
    sandbox.write_file("logs/c.Log", log_of_records(records, 50, 72));
    sandbox.write_file("logs/notes.txt", log_of_records(records, 0, 72));
    sandbox.write_file("logs/.hidden.log", log_of_records(records, 0, 72));
    sandbox.write_file("logs/old.log/d.log", log_of_records(records, 0, 72));
    const std::string folder = output_of({"logs"});
    EXPECT_TRUE(without_log_names(folder) ==
                without_log_names(output_of({"logs/c.Log", "logs/A.LOG", "logs/b.log"})));
    const std::string item =
        "<li><code class=\"log-path\" dir=\"ltr\">logs" + std::string(kSeparator);
    std::size_t at = 0;
    for (const char* name : {"A.LOG</code>", "b.log</code>", "c.Log</code>"}) {
        at = folder.find(item + name, at);
        EXPECT_NE(at, std::string::npos) << name;
    }
    EXPECT_EQ(log_term(folder).find("hidden"), std::string::npos);
    EXPECT_EQ(log_term(folder).find("d.log"), std::string::npos);
}

// Two logs of the same dates whose records differ are both counted, and
// the summary says where they overlap; so is a stretch of a log that
// another holds in its middle. An empty log is listed and adds nothing.
TEST_F(SeveralLogsTest, LogsThatDifferOnTheSameDatesAreBothCountedWithAWarning)
{
    const std::vector<std::string> records = three_mornings();
    std::vector<std::string> other = records;
    for (std::string& record : other)
        record[8] ^= 1;  // another main-battery average
    sandbox.write_file("a.log", log_of_records(records, 0, 40));
    sandbox.write_file("b.log", log_of_records(other, 30, 60));
    sandbox.write_file("c.log", log_of_records(records, 50, 55));
    sandbox.write_file("empty.log", "");
    const std::string page = output_of({"empty.log", "c.log", "b.log", "a.log"});
    EXPECT_NE(
        page.find("<dt>記録回数 <span class=\"en\" lang=\"en\">Records</span></dt><dd>75</dd>"),
        std::string::npos);
    const std::string warning_end = " の日付が重なり、記録が異なります。どちらの記録も数えています"
                                    "。<span class=\"en\" lang=\"en\">These "
                                    "two logs overlap from ";
    EXPECT_NE(page.find("<p class=\"warning\">ログ <code class=\"log-path\" dir=\"ltr\">a.log"
                        "</code> と <code class=\"log-path\" dir=\"ltr\">b.log</code> は "
                        "1997/05/13〜1997/05/13" +
                        warning_end +
                        "1997/05/13 to 1997/05/13 with records that differ; the records of "
                        "both are counted.</span></p>\n"),
              std::string::npos);
    EXPECT_NE(page.find("<code class=\"log-path\" dir=\"ltr\">b.log</code> と <code "
                        "class=\"log-path\" dir=\"ltr\">c.log</code> は 1997/05/14〜1997/05/14" +
                        warning_end),
              std::string::npos);
    EXPECT_EQ(page.find("a.log</code> と <code class=\"log-path\" dir=\"ltr\">c.log"),
              std::string::npos)
        << "a.log ends before c.log begins";
    EXPECT_NE(page.find("<li><code class=\"log-path\" dir=\"ltr\">empty.log</code> 記録なし "
                        "<span class=\"en\" lang=\"en\">no records</span></li>\n</ol>"),
              std::string::npos);
}

struct FailureCase {
    const char* name;
    std::vector<std::string> logs;
    std::string err;
    int status;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SeveralLogsFailureTest : public SeveralLogsTest,
                               public testing::WithParamInterface<FailureCase> {};

TEST_P(SeveralLogsFailureTest, FailsWithItsMessage)
{
    sandbox.write_file("a.log", kAprilRecord);
    sandbox.write_file("logs/b.log", kDecemberRecord);
    sandbox.write_file("none/notes.txt", kDecemberRecord);
    sandbox.make_dir("none/sub.log");
    EXPECT_EQ(run_html(sandbox, GetParam().logs), failed_with(GetParam().err, GetParam().status));
}

std::vector<FailureCase> failure_cases()
{
    std::vector<FailureCase> cases = {
        {"Missing", {"a.log", "missing.log"}, "Can't open file at missing.log\n", 1},
        {"FolderOfNoLog", {"a.log", "none"}, "No *.log file in folder none\n", 1},
        {"SameLogTwice",
         {"a.log", "logs", "a.log"},
         "battrep-html: the same log twice: 'a.log' and 'a.log'\n" + kUsage,
         2},
        {"SameLogWrittenTwoWays",
         {"./logs", "logs/b.log"},
         "battrep-html: the same log twice: './logs" + std::string(kSeparator) +
             "b.log' and 'logs/b.log'\n" + kUsage,
         2},
    };
#ifndef _WIN32
    cases.push_back({"NotAFile",
                     {"a.log", "/dev/null"},
                     "Can't read several logs unless each is a file: /dev/null\n",
                     1});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Html, SeveralLogsFailureTest, testing::ValuesIn(failure_cases()),
                         [](const auto& info) { return info.param.name; });

// -o never writes over a log, one named or one of a folder's.
TEST_F(SeveralLogsTest, OutputFileIsNeverALog)
{
    sandbox.write_file("a.log", kAprilRecord);
    sandbox.write_file("logs/b.log", kDecemberRecord);
    EXPECT_EQ(run_html(sandbox, {"-o", "logs/b.log", "a.log", "logs/b.log"}),
              failed_with("Can't write the page over its log at logs/b.log\n"));
    EXPECT_EQ(run_html(sandbox, {"a.log", "logs", "-o", "./a.log"}),
              failed_with("Can't write the page over its log at ./a.log\n"));
    EXPECT_EQ(run_html(sandbox, {"a.log", "logs", "-o", "logs/b.log"}),
              failed_with("Can't write the page over its log at logs/b.log\n"));
    EXPECT_EQ(read("a.log"), kAprilRecord);
    EXPECT_EQ(read("logs/b.log"), kDecemberRecord);
}

#ifndef _WIN32
// On a terminal the page of a folder is named after it; that of several
// logs is battrep.html.
TEST_F(SeveralLogsTest, PageNameOnATerminal)
{
    sandbox.write_file("a.log", kAprilRecord);
    sandbox.write_file("logs/b.log", kDecemberRecord);
    const struct {
        std::vector<std::string> logs;
        std::string page;
    } cases[] = {
        {{"logs"}, "logs.html"}, {{"logs/"}, "logs.html"}, {{"a.log", "logs"}, "battrep.html"}};
    for (const auto& c : cases) {
        const ProgramRun run = run_html(sandbox, c.logs, {.stdout_terminal = true});
        const std::string full = sandbox.path(c.page);
        EXPECT_EQ(run, failed_with("Page saved to " + full + " (file://" + full + ")\n", 0));
        EXPECT_TRUE(std::filesystem::exists(full)) << c.page;
        std::filesystem::remove(full);
    }
}
#endif

}  // namespace
