// The page in a real browser, Debian's headless Chromium: the document it
// builds from the sample's page (--dump-dom) holds every chart and the day
// table; driven by node over the DevTools pipe (tests/html/measure_page.mjs),
// a phone's 400 px hold the pages of the sample and of twenty years with
// no chart text below 10 px, no header cell squeezed, and the battery
// panels opened at their latest dates with their volts in view; the
// twenty years' page loads and prints on A4 and Letter by the print
// rules. Skipped where Chromium or node is not installed.
#include <gtest/gtest.h>

#include <string>

#include "html/browser_run.h"

namespace {

class HtmlBrowserPageTest : public BrowserPageTest {
protected:
    // On a phone: nothing wider than the viewport but inside its own
    // scrolling box, chart text no smaller than 10 CSS px, no header cell
    // narrower than 2 em (a word of two characters) or than its longest
    // word (none wraps inside itself), and the calendar
    // charts' boxes (the battery panels, the wear), too wide for the
    // screen, open at their latest dates with each panel's scale at the
    // box's left.
    void expect_phone_fit() const
    {
        const std::string json = measured(chromium, sandbox, "page.html", 400, false);
        ASSERT_NE(json.find("\"viewport\":400"), std::string::npos) << json;
        EXPECT_LE(json_number(json, "documentWidth"), 400) << json;
        EXPECT_NE(json.find("\"overflowing\":[]"), std::string::npos) << json;
        EXPECT_GE(json_number(json, "smallestText"), 10) << json;
        EXPECT_GE(json_number(json, "narrowestHeaderEm"), 2) << json;
        EXPECT_NE(json.find("\"splitHeaderWords\":[]"), std::string::npos) << json;
        const std::size_t calendars = json.find("\"calendars\":[");
        ASSERT_NE(calendars, std::string::npos) << json;
        const std::string boxes = json.substr(calendars, json.find(']', calendars) - calendars);
        EXPECT_NE(boxes.find("{\"scrolls\":true,\"atEnd\":true,\"scaleInView\":true}"),
                  std::string::npos)
            << json;
        EXPECT_EQ(boxes.find("false"), std::string::npos) << json;
    }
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

// Twenty years at 1280 px: loaded within 2 s (about 0.4 s on a development
// machine) and printed within bounds a loaded machine holds (about 11 s
// for its 140 pages); under print media, the dark scheme asked for, the
// battery section follows the summary on its page and every later section
// starts a page, no chart or heading is split from what follows, every
// table header repeats, no footer does, the text is the light scheme's,
// links, fold markers and the volts kept in view are left out while every
// folded year's days print, and nothing is wider than the paper.
TEST_F(HtmlBrowserPageTest, TwentyYearsLoadAndPrint)
{
    write_twenty_years_page();
    const std::string json = measured(chromium, sandbox, "page.html", 1280, true);
    ASSERT_GT(json_number(json, "loadMs"), 0) << json;
    EXPECT_LE(json_number(json, "loadMs"), 2'000) << json;
    EXPECT_LE(json_number(json, "elements"), 150'000) << json;
    for (const char* paper : {"a4", "letter"}) {
        SCOPED_TRACE(paper);
        EXPECT_GT(json_number(json, "pages", paper), 5) << json;
        EXPECT_LE(json_number(json, "ms", paper), 120'000) << json;
        EXPECT_TRUE(file_text(sandbox.path("page.html." + std::string(paper) + ".pdf"))
                        .starts_with("%PDF-"));
    }
    EXPECT_NE(json.find("\"sectionBreaks\":[\"auto\",\"page\",\"page\",\"page\",\"page\",\"page\","
                        "\"page\"]"),
              std::string::npos)
        << json;
    EXPECT_EQ(json_number(json, "chartsSplit"), 0) << json;
    EXPECT_EQ(json_number(json, "headingsAlone"), 0) << json;
    EXPECT_EQ(json_number(json, "repeatedHeads"), 20 + 1 + 1 + 20 + 1 + 1 + 1)
        << "a table a year of the days and of the charges, months, totals, sub batteries, wear, "
           "hours";
    EXPECT_EQ(json_number(json, "footers"), 0) << json;
    EXPECT_NE(json.find("\"textColor\":\"rgb(34, 34, 34)\",\"chartTextColor\":\"rgb(34, 34, 34)\""),
              std::string::npos)
        << json;
    EXPECT_EQ(json_number(json, "linksShown"), 0) << json;
    EXPECT_EQ(json_number(json, "foldMarkers"), 0) << json;
    EXPECT_EQ(json_number(json, "stripsShown"), 0) << json;
    EXPECT_GT(json_number(json, "dayRows"), 7000) << json;
    EXPECT_EQ(json_number(json, "dayRowsShown"), json_number(json, "dayRows")) << json;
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
