// The page in a real browser, Debian's headless Chromium: the document it
// builds from the sample's page (--dump-dom) holds every chart and the day
// table; driven by node over the DevTools pipe (tests/html/measure_page.mjs),
// a phone's 400 px hold the pages of the sample and of twenty years with
// no chart text below 10 px, and the twenty years' page loads and prints
// on A4 and Letter by the print rules. Skipped where Chromium or node is
// not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "html/page_checks.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// The file that a PATH lookup finds for `name`, or "".
std::string find_program(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate))
            return candidate.string();
    }
    return "";
}

// Chromium's command for a run of its own, with nothing of the user's or
// the network's: a fresh profile in `profile`, no background fetches. Its
// sandbox cannot start as root, as CI runs.
std::string chromium_command(const std::string& chromium, const std::string& profile)
{
    std::string command =
        "timeout 120 '" + chromium +
        "' --headless --disable-gpu --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--user-data-dir='" +
        profile + "'";
    if (geteuid() == 0)
        command += " --no-sandbox";
    return command;
}

// What `command` writes on its standard output, checked to end well.
std::string output_of(const std::string& command)
{
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    std::string output;
    char chunk[65536];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, got);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

// The document Chromium has built from the page at `file`.
std::string dumped_dom(const std::string& chromium, const std::string& profile,
                       const std::string& file)
{
    return output_of(chromium_command(chromium, profile) + " --dump-dom 'file://" + file +
                     "' 2>/dev/null");
}

// The number at `key` in the JSON object `json`, after the text `within`
// when given ("a4" for the A4 print's figures); -1 when there is none.
double json_number(const std::string& json, const std::string& key, const std::string& within = "")
{
    std::size_t from = within.empty() ? 0 : json.find("\"" + within + "\":");
    if (from == std::string::npos)
        return -1;
    const std::size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos)
        return -1;
    return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

// What measure_page.mjs measures of `page` at `width` CSS px, printed to
// PDF beside it when `print` is set; "" when node fails.
std::string measured(const std::string& chromium, const Sandbox& sandbox, const std::string& page,
                     int width, bool print)
{
    const std::string command =
        "timeout 300 node '" BATTREP_SOURCE_DIR "/tests/html/measure_page.mjs' '" + chromium +
        "' '" + sandbox.path("profile-" + std::to_string(width)) + "' '" + sandbox.path(page) +
        "' " + std::to_string(width) + (print ? " '" + sandbox.path(page) + "'" : "");
    return output_of(command);
}

class HtmlBrowserPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        chromium = find_program("chromium");
        if (chromium.empty() || find_program("node").empty())
            GTEST_SKIP() << "chromium or node is not installed";
        add_html_program(sandbox);
    }

    void write_sample_page()
    {
        write_sample(sandbox);
        ASSERT_EQ(run_html(sandbox, {"-o", "page.html"}).status, 0);
    }

    void write_twenty_years_page()
    {
        sandbox.write_settings(kGeneratedSettings);
        write_generated_log(sandbox, "c/battlog.log", 7305);
        ASSERT_EQ(run_html(sandbox, {"-o", "page.html"}).status, 0);
    }

    // On a phone: nothing wider than the viewport but inside its own
    // scrolling box, and chart text no smaller than 10 CSS px.
    void expect_phone_fit() const
    {
        const std::string json = measured(chromium, sandbox, "page.html", 400, false);
        ASSERT_NE(json.find("\"viewport\":400"), std::string::npos) << json;
        EXPECT_LE(json_number(json, "documentWidth"), 400) << json;
        EXPECT_NE(json.find("\"overflowing\":[]"), std::string::npos) << json;
        EXPECT_GE(json_number(json, "smallestText"), 10) << json;
    }

    std::string chromium;
    Sandbox sandbox;
};

TEST_F(HtmlBrowserPageTest, SampleFitsAPhone)
{
    write_sample_page();
    expect_phone_fit();
}

TEST_F(HtmlBrowserPageTest, TwentyYearsFitAPhone)
{
    write_twenty_years_page();
    expect_phone_fit();
}

// Twenty years at 1280 px: loaded and printed within bounds a loaded
// machine holds (it takes about 1 s and 3 s on a development machine);
// under print media every section after the first starts a page, no chart
// or heading is split from what follows, every table header repeats, no
// footer does, and nothing is wider than the paper.
TEST_F(HtmlBrowserPageTest, TwentyYearsLoadAndPrint)
{
    write_twenty_years_page();
    const std::string json = measured(chromium, sandbox, "page.html", 1280, true);
    ASSERT_GT(json_number(json, "loadMs"), 0) << json;
    EXPECT_LE(json_number(json, "loadMs"), 60'000) << json;
    EXPECT_LE(json_number(json, "elements"), 150'000) << json;
    for (const char* paper : {"a4", "letter"}) {
        SCOPED_TRACE(paper);
        EXPECT_GT(json_number(json, "pages", paper), 5) << json;
        EXPECT_LE(json_number(json, "ms", paper), 120'000) << json;
        EXPECT_TRUE(file_text(sandbox.path("page.html." + std::string(paper) + ".pdf"))
                        .starts_with("%PDF-"));
    }
    EXPECT_NE(json.find("\"sectionBreaks\":[\"page\",\"page\",\"page\",\"page\",\"page\",\"page\","
                        "\"page\"]"),
              std::string::npos)
        << json;
    EXPECT_EQ(json_number(json, "chartsSplit"), 0) << json;
    EXPECT_EQ(json_number(json, "headingsAlone"), 0) << json;
    EXPECT_EQ(json_number(json, "repeatedHeads"), 20 + 1 + 1 + 20 + 1 + 1)
        << "a table a year of the days and of the charges, months, totals, sub batteries, wear";
    EXPECT_EQ(json_number(json, "footers"), 0) << json;
    // As wide as A4's printed area, nothing is cut at the page's edge.
    EXPECT_LE(json_number(json, "documentWidth", "print"), json_number(json, "pageWidth", "print"))
        << json;
}

TEST(HtmlBrowserTest, SamplePageHoldsItsCharts)
{
    const std::string chromium = find_program("chromium");
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed";
    Sandbox sandbox;
    add_html_program(sandbox);
    write_sample(sandbox);
    const ProgramRun run = run_html(sandbox, {"-o", "sample.html"});
    ASSERT_EQ(run.status, 0) << run.err;

    const PageDom page(dumped_dom(chromium, sandbox.path("profile"), sandbox.path("sample.html")));
    const GumboNode* root = page.root();
    ASSERT_NE(find_first(root, "h1"), nullptr) << "no document";
    EXPECT_EQ(text_of(find_first(root, "h1")), "バッテリ記録 Battery log");
    // The sample: 28 days, the window 8 to 20 at five slots an hour.
    for (const char* battery : {"main", "sub"}) {
        SCOPED_TRACE(battery);
        const GumboNode* panel = find_first(root, "svg", battery);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(find_all(panel, "rect", "band").size(), 28u);
        EXPECT_EQ(find_all(panel, "path", "average").size(), 28u);
    }
    const GumboNode* daily = find_first(root, "svg", "daily-chart");
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(find_all(daily, "g", "day-row").size(), 28u);
    EXPECT_EQ(find_all(daily, "rect").size(), 28u * 65u);
    EXPECT_EQ(find_all(root, "rect", "bar").size(), 65u);
    EXPECT_EQ(find_all(root, "use", "cell").size(), 28u);
    const GumboNode* table = find_first(root, "table", "day-table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(find_all(find_first(table, "tbody"), "tr").size(), 28u);
}

}  // namespace
