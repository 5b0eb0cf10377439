// battrep-html's page, parsed as a browser parses it: its sections and
// tables, its day table holding battrep -4's fields and battrep -2's totals,
// its charts one mark per day and per slot as the days' records set them,
// on scales that hold them, and text from outside escaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "html/page_checks.h"
#include "support/program_run_compare.h"

namespace {

// Whether `text` is a volts text: digits, a point, two digits.
bool is_volts_text(const std::string& text)
{
    const std::size_t point = text.find('.');
    const std::string whole =
        text.substr(text.starts_with('-') ? 1 : 0, point - (text.starts_with('-') ? 1 : 0));
    return point != std::string::npos && !whole.empty() && text.size() == point + 3 &&
           whole.find_first_not_of("0123456789") == std::string::npos &&
           text.find_first_not_of("0123456789", point + 1) == std::string::npos;
}

// The cells of a row of the daily use chart as battrep's chart marks them.
std::string marks_of_row(const GumboNode* row)
{
    std::string marks;
    for (const GumboNode* cell : find_all(row, "rect"))
        marks += has_class(cell, "idle")      ? '.'
                 : has_class(cell, "running") ? '*'
                 : has_class(cell, "serial")  ? 'O'
                                              : '?';
    return marks;
}

// The number of days of each bar of the hours of use chart, from its title
// "8:10 2 日 / 3 日 days".
std::vector<long> bar_counts(const PageDom& page)
{
    std::vector<long> counts;
    for (const GumboNode* bar : find_all(page.root(), "rect", "bar"))
        counts.push_back(numbers_in(text_of(find_first(bar, "title")))[2]);
    return counts;
}

// Checks that every band and average lies inside its panel's plot, whose
// units are millivolts below the top of the scale, and that the plot has a
// height and two units for each of its `days` days.
void expect_marks_inside_plots(const PageDom& page, long days)
{
    const std::vector<const GumboNode*> plots = find_all(page.root(), "svg", "plot");
    ASSERT_EQ(plots.size(), 2u);
    for (const GumboNode* plot : plots) {
        const std::vector<long> view = numbers_in(attribute(plot, "viewBox"));
        ASSERT_EQ(view.size(), 4u);
        EXPECT_EQ(view[2], 2 * days) << "two units a day";
        EXPECT_GT(view[3], 0) << "a plot of no height";
        for (const GumboNode* band : find_all(plot, "rect", "band")) {
            const long y = std::stol(attribute(band, "y")),
                       height = std::stol(attribute(band, "height"));
            EXPECT_TRUE(y >= 0 && height >= 0 && y + height <= view[3])
                << y << " " << height << " " << view[3];
        }
        for (const GumboNode* average : find_all(plot, "path", "average")) {
            const std::vector<long> d = numbers_in(attribute(average, "d"));  // "Mx yh2"
            EXPECT_TRUE(d[1] >= 0 && d[1] <= view[3]) << attribute(average, "d");
        }
    }
}

// Three dates, out of calendar order, the first of them coming back after
// the others, with records inside and outside the window.
const std::vector<LogRecordFields> kThreeDays = {
    {.year = 1997,
     .month = 5,
     .day = 14,
     .hour = 9,
     .minute = 0,
     .main_average = 6512,
     .sub_average = 3010,
     .main_highest = 182,
     .main_lowest = 165,
     .sub_highest = 54,
     .sub_lowest = 51},
    {.year = 1997,
     .month = 5,
     .day = 14,
     .hour = 9,
     .minute = 5,
     .main_average = 6480,
     .main_highest = 180,
     .main_lowest = 160},
    {.year = 1997, .month = 5, .day = 14, .hour = 9, .minute = 41, .serial = 0x01},   // slot 10,
                                                                                      // serial
    {.year = 1997, .month = 5, .day = 14, .hour = 17, .minute = 55},                  // slot 59
    {.year = 1997, .month = 5, .day = 14, .hour = 18, .minute = 10, .serial = 0x10},  // outside
    {.year = 1997, .month = 5, .day = 13, .hour = 12, .minute = 0, .main_average = 7005},  // alone
    {.year = 1997, .month = 6, .day = 30, .hour = 8, .minute = 0},
    {.year = 1997, .month = 6, .day = 30, .hour = 8, .minute = 0},                  // slot 0
    {.year = 1997, .month = 6, .day = 30, .hour = 8, .minute = 1, .serial = 0x21},  // slot 0,
                                                                                    // serial
    {.year = 1997, .month = 5, .day = 14, .hour = 10, .minute = 0},                 // slot 12
};

std::string marks_with(std::initializer_list<std::pair<int, char>> marked)
{
    std::string marks(60, '.');
    for (auto [column, mark] : marked)
        marks[static_cast<std::size_t>(column)] = mark;
    return marks;
}

TEST_F(HtmlPageTest, DayTableHoldsTheDayListingAndTheTotals)
{
    sandbox.write_log(log_of(kThreeDays));
    const PageDom page(page_of_log());
    expect_day_table_of_battrep(page);
    EXPECT_EQ(page.error_count(), 0) << "the parser found faults in the markup";
}

// Sections with stable ids in their order; every table with its header;
// every chart an image with a title and words that say what it shows.
TEST_F(HtmlPageTest, SectionsTablesAndCharts)
{
    sandbox.write_log(log_of(kThreeDays));
    const std::string html = page_of_log();
    const PageDom page(html);
    std::vector<std::string> ids;
    for (const GumboNode* section : find_all(page.root(), "section"))
        ids.push_back(attribute(section, "id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"summary", "battery", "charges", "wear", "daily-use",
                                             "hours", "months", "days"}));
    const std::vector<const GumboNode*> tables = find_all(page.root(), "table");
    EXPECT_GE(tables.size(), 3u);
    for (const GumboNode* table : tables) {
        SCOPED_TRACE(attribute(table, "class"));
        EXPECT_EQ(children(table, "thead").size(), 1u);
        EXPECT_EQ(find_all(table, "tfoot").size(), 0u) << "a footer prints on every page";
    }
    std::size_t charts = 0;
    for (const GumboNode* svg : find_all(page.root(), "svg")) {
        if (has_class(svg, "plot"))
            continue;  // a battery panel's inner plot
        if (has_class(svg, "swatch") || has_class(svg, "scale-strip")) {
            // A key's swatch, or the volts labels kept in view: drawing alone.
            EXPECT_EQ(attribute(svg, "aria-hidden"), "true");
            EXPECT_FALSE(has_attribute(svg, "role"));
            continue;
        }
        ++charts;
        SCOPED_TRACE(attribute(svg, "class"));
        EXPECT_EQ(attribute(svg, "role"), "img");
        const std::vector<const GumboNode*> titles = children(svg, "title");
        ASSERT_EQ(titles.size(), 1u);
        EXPECT_EQ(text_of(titles[0]), attribute(svg, "aria-label"));
        EXPECT_GT(attribute(svg, "aria-label").size(), 10u);
    }
    // Two battery panels, the hours of the two charges, the two wear panels
    // of the complete one, one heat map year, the slot grid and the bars.
    EXPECT_EQ(charts, 8u);
    // Nothing that would leave the page.
    EXPECT_EQ(find_first(page.root(), "script"), nullptr);
    EXPECT_EQ(find_first(page.root(), "link"), nullptr);
    EXPECT_EQ(html.find("://"), std::string::npos);
    EXPECT_EQ(html.find("url("), std::string::npos);
    EXPECT_EQ(page.error_count(), 0);
}

// What assistive technology needs of the page: its content in one <main>
// under the heading; every scrolling box reachable by keyboard as a named
// region; every table captioned; the English text marked as English, the
// page Japanese.
TEST_F(HtmlPageTest, LandmarksNamesAndLanguages)
{
    sandbox.write_log(log_of(kThreeDays));
    const PageDom page(page_of_log());
    ASSERT_EQ(tag_name(page.root()), "html");
    EXPECT_EQ(attribute(page.root(), "lang"), "ja");
    const std::vector<const GumboNode*> mains = find_all(page.root(), "main");
    ASSERT_EQ(mains.size(), 1u);
    EXPECT_NE(find_first(mains[0], "h1"), nullptr);
    EXPECT_EQ(find_all(mains[0], "section").size(), find_all(page.root(), "section").size());

    std::vector<std::string> names;
    for (const GumboNode* box : find_all(page.root(), "div", "scroll")) {
        SCOPED_TRACE(attribute(box, "aria-label"));
        EXPECT_EQ(attribute(box, "tabindex"), "0");
        EXPECT_EQ(attribute(box, "role"), "region");
        EXPECT_GT(attribute(box, "aria-label").size(), 4u);
        names.push_back(attribute(box, "aria-label"));
    }
    // The battery panels, the wear's charts and table, the charges' bars and
    // table, the sub batteries, the heat map, the slot grid, the bars of the
    // hours and their table, the months, the days and the totals.
    EXPECT_EQ(names.size(), 13u);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "two named alike";

    const std::vector<const GumboNode*> tables = find_all(page.root(), "table");
    for (const GumboNode* table : tables) {
        SCOPED_TRACE(attribute(table, "class"));
        const std::vector<const GumboNode*> captions = children(table, "caption");
        ASSERT_EQ(captions.size(), 1u);
        EXPECT_TRUE(has_class(table->parent, "scroll"));
    }
    EXPECT_EQ(text_of(children(find_first(page.root(), "table", "month-table"), "caption")[0]),
              "月別集計 Months");
    EXPECT_EQ(text_of(children(find_first(page.root(), "table", "charge-table"), "caption")[0]),
              "充電 Charges");

    const std::vector<const GumboNode*> english = find_all(page.root(), "span", "en");
    EXPECT_GT(english.size(), 40u);
    for (const GumboNode* span : english)
        EXPECT_EQ(attribute(span, "lang"), "en") << text_of(span);
    for (const GumboNode* span : find_all(page.root(), "tspan", "en"))
        EXPECT_EQ(attribute(span, "lang"), "en") << text_of(span);
}

// Over a long log the day table and the charges are one table a year, each
// captioned and named by its year.
TEST_F(HtmlPageTest, YearTablesNamedByTheirYear)
{
    sandbox.write_settings(kGeneratedSettings);
    write_generated_log(sandbox, "c/battlog.log", 800, 20);
    const PageDom page(page_of_log());
    std::vector<std::string> captions;
    for (const GumboNode* table : find_all(page.root(), "table", "day-table"))
        captions.push_back(text_of(children(table, "caption")[0]));
    EXPECT_EQ(captions, (std::vector<std::string>{"1990 年の日別集計 Days, 1990",
                                                  "1991 年の日別集計 Days, 1991",
                                                  "1992 年の日別集計 Days, 1992"}));
    const GumboNode* first_box = find_first(page.root(), "div", "scroll");
    ASSERT_NE(first_box, nullptr);
    EXPECT_TRUE(has_class(first_box, "calendar")) << "the battery panels open at their end";
}

TEST_F(HtmlPageTest, SummaryOfTheLog)
{
    sandbox.write_log(log_of(kThreeDays));
    const PageDom page(page_of_log());
    // The log's figures, after the charge in use.
    const std::vector<const GumboNode*> lists = find_all(find_by_id(page.root(), "summary"), "dl");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(has_class(lists[0], "charge-in-use"));
    const GumboNode* summary = lists[1];
    EXPECT_EQ(texts_of(find_all(summary, "dd")),
              (std::vector<std::string>{"c:\\battlog.log", "1997/05/14", "1997/06/30", "3", "10",
                                        "8:00〜17:59", "5 分", "約 0 時間 50 分 (50 分)",
                                        "約 1 分 40 秒 (100 秒)",
                                        "完了した充電が少なすぎます (最後の 5 回と最初の 1 年に 3 "
                                        "回以上必要) too few complete charges: 3 or more are "
                                        "needed, among the last 5 and in the first year"}));
}

// The slot grid's rows stand at their dates, one row height a day, with the
// missing days' places empty; hour labels at its top and bottom.
TEST_F(HtmlPageTest, DailyUseChartHasACellPerSlotOfEveryDay)
{
    sandbox.write_log(log_of(kThreeDays));
    const PageDom page(page_of_log());
    const GumboNode* chart = find_first(page.root(), "svg", "daily-chart");
    ASSERT_NE(chart, nullptr);
    const std::vector<const GumboNode*> rows = find_all(chart, "g", "day-row");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(texts_of({find_first(rows[0], "title"), find_first(rows[1], "title"),
                        find_first(rows[2], "title")}),
              (std::vector<std::string>{"1997/05/13", "1997/05/14", "1997/06/30"}));
    EXPECT_EQ(marks_of_row(rows[0]), marks_with({}));
    EXPECT_EQ(marks_of_row(rows[1]), marks_with({{6, '*'}, {10, 'O'}, {12, '*'}, {59, '*'}}));
    EXPECT_EQ(marks_of_row(rows[2]), marks_with({{0, 'O'}}));
    std::vector<long> row_y;
    for (const GumboNode* row : rows)
        row_y.push_back(numbers_in(attribute(row, "transform"))[1]);
    EXPECT_EQ(row_y[1] - row_y[0], 12);
    EXPECT_EQ(row_y[2] - row_y[0], 48 * 12);
    const std::vector<std::string> hours = {"8",  "9",  "10", "11", "12",
                                            "13", "14", "15", "16", "17"};
    std::vector<std::string> top_and_bottom = hours;
    top_and_bottom.insert(top_and_bottom.end(), hours.begin(), hours.end());
    EXPECT_EQ(texts_of(find_all(chart, "text", "hour")), top_and_bottom);
    const std::vector<const GumboNode*> labels = find_all(chart, "text", "hour");
    EXPECT_LT(number_attribute(labels[0], "y"), row_y[0]);
    EXPECT_GT(number_attribute(labels[10], "y"), row_y[2] + 10);
}

TEST_F(HtmlPageTest, HoursOfUseChartHasABarPerSlot)
{
    sandbox.write_log(log_of(kThreeDays));
    const PageDom page(page_of_log());
    std::vector<long> expected(60, 0);
    for (int column : {0, 6, 10, 12, 59})
        expected[static_cast<std::size_t>(column)] = 1;
    EXPECT_EQ(bar_counts(page), expected);
    const GumboNode* chart = find_first(page.root(), "svg", "histogram");
    ASSERT_NE(chart, nullptr);
    // The axis reaches the highest bar.
    EXPECT_EQ(texts_of(find_all(chart, "text", "count-label")),
              (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(text_of(find_first(find_all(chart, "rect", "bar")[10], "title")),
              "9:40 1 日 / 3 日 days");
}

TEST_F(HtmlPageTest, BatteryChartHasABandAndAverageForEveryDay)
{
    sandbox.write_log(log_of(kThreeDays));
    const PageDom page(page_of_log());
    const std::vector<const GumboNode*> panels = find_all(page.root(), "svg", "battery-chart");
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_TRUE(has_class(panels[0], "main"));
    EXPECT_TRUE(has_class(panels[1], "sub"));
    for (const GumboNode* panel : panels) {
        const std::vector<const GumboNode*> days = find_all(panel, "g", "day");
        ASSERT_EQ(days.size(), 3u);
        for (const GumboNode* day : days) {
            EXPECT_EQ(find_all(day, "rect", "band").size(), 1u);
            EXPECT_EQ(find_all(day, "path", "average").size(), 1u);
        }
        EXPECT_GE(find_all(panel, "text", "volts-label").size(), 2u);
        EXPECT_EQ(find_all(panel, "path", "average-line").size(), 1u);
    }
    // The days in date order. The first day of the log, 14 May: the running
    // mean of 6512, 6480 and four times 6500 mV is 6497 mV; the highest
    // reading is byte 182, 6.56 V, the lowest byte 0 of the later records,
    // 1.57 V.
    EXPECT_EQ(text_of(find_first(find_all(panels[0], "g", "day")[1], "title")),
              "1997/05/14 メインバッテリ main battery 平均 average 6.50 V / 最大 highest 6.56 V / "
              "最小 lowest 1.57 V");
    EXPECT_EQ(text_of(find_first(find_all(panels[0], "g", "day")[0], "title")),
              "1997/05/13 メインバッテリ main battery 平均 average 7.01 V / 最大 highest 1.57 V / "
              "最小 lowest 1.57 V");
    // Seven weeks hold one month start: the dates go weekly from the first.
    EXPECT_EQ(texts_of(find_all(panels[0], "text", "date-label")),
              (std::vector<std::string>{"1997/05/13", "1997/05/20", "1997/05/27", "1997/06/03",
                                        "1997/06/10", "1997/06/17", "1997/06/24"}));
}

// The count axis reaches the tallest bar, and each bar stands on the axis
// as high as its count on it: seven days on one slot, four on another.
TEST_F(HtmlPageTest, HoursAxisHoldsTheTallestBar)
{
    std::vector<LogRecordFields> records;
    for (int day = 1; day <= 7; ++day) {
        records.push_back({.day = day, .hour = 9});
        records.push_back({.day = day, .hour = 9, .minute = 20});  // slot 8
        if (day <= 4)
            records.push_back({.day = day, .hour = 12});  // slot 24
    }
    sandbox.write_log(log_of(records));
    const PageDom page(page_of_log());
    const GumboNode* chart = find_first(page.root(), "svg", "histogram");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(texts_of(find_all(chart, "text", "count-label")),
              (std::vector<std::string>{"0", "2", "4", "6", "8"}));
    const std::vector<const GumboNode*> grid = find_all(chart, "line", "grid");
    ASSERT_EQ(grid.size(), 5u);
    const double bottom = number_attribute(grid.front(), "y1");
    const double top = number_attribute(grid.back(), "y1");
    ASSERT_LT(top, bottom);
    const std::vector<const GumboNode*> bars = find_all(chart, "rect", "bar");
    ASSERT_EQ(bars.size(), 60u);
    for (std::size_t column : {std::size_t{0}, std::size_t{8}, std::size_t{24}}) {
        SCOPED_TRACE(column);
        const double count = column == 8 ? 7 : column == 24 ? 4 : 0;
        const double y = number_attribute(bars[column], "y");
        const double height = number_attribute(bars[column], "height");
        EXPECT_GE(y, top);
        EXPECT_NEAR(y + height, bottom, 0.05);
        EXPECT_NEAR(height, (bottom - top) * count / 8, 0.15);
    }
}

// A day whose six figures all sit on 1.57 V: the scale still has room, two
// labels a step apart, and the band and the average lie inside the plot.
TEST_F(HtmlPageTest, FlatFiguresGetAScale)
{
    sandbox.write_log(log_of({{.hour = 9, .main_average = 1570, .sub_average = 1570}}));
    const PageDom page(page_of_log());
    expect_marks_inside_plots(page, 1);
    const std::vector<std::string> labels =
        texts_of(find_all(find_first(page.root(), "svg", "main"), "text", "volts-label"));
    EXPECT_EQ(labels, (std::vector<std::string>{"1.57", "1.58"}));
}

// Figures at the ends of their ranges stay inside their panels too; the
// scale's labels are volts.
TEST_F(HtmlPageTest, BatteryFiguresStayInsideTheirPanels)
{
    sandbox.write_log(log_of({{.day = 1, .hour = 9, .main_average = 0x8000, .sub_average = 0x7FFF},
                              {.day = 2,
                               .hour = 9,
                               .main_average = 6500,
                               .sub_average = 0,
                               .main_highest = 255,
                               .main_lowest = 255,
                               .sub_highest = 255}}));
    const PageDom page(page_of_log());
    expect_marks_inside_plots(page, 2);
    for (const std::string& label : texts_of(find_all(page.root(), "text", "volts-label")))
        EXPECT_TRUE(is_volts_text(label)) << label;
}

TEST_F(HtmlPageTest, OneDay)
{
    sandbox.write_log(log_of({{.hour = 9}}));
    const PageDom page(page_of_log());
    EXPECT_EQ(find_all(page.root(), "rect", "band").size(), 2u);
    EXPECT_EQ(marks_of_row(find_first(page.root(), "g", "day-row")), marks_with({}));
    EXPECT_EQ(bar_counts(page), std::vector<long>(60, 0));
    expect_day_table_of_battrep(page);
}

TEST_F(HtmlPageTest, EmptyLogSaysSo)
{
    sandbox.write_log("");
    const PageDom page(page_of_log());
    EXPECT_EQ(text_of(find_first(page.root(), "p", "empty")),
              "記録がありません。The log holds no records.");
    EXPECT_EQ(find_first(page.root(), "svg"), nullptr);
    EXPECT_EQ(find_first(page.root(), "table"), nullptr);
    const std::vector<std::string> summary = texts_of(find_all(page.root(), "dd"));
    EXPECT_EQ(summary, (std::vector<std::string>{"c:\\battlog.log", "0", "0", "8:00〜17:59", "5 分",
                                                 "約 0 時間 0 分 (0 分)", "約 0 分 0 秒 (0 秒)"}));
}

// The log's path appears as it was written: as text, in the summary and the
// page's title, with no markup of its own; bytes that are no UTF-8 become
// U+FFFD.
TEST_F(HtmlPageTest, LogPathIsEscaped)
{
    const std::string path = "a <b>&amp; \"quoted\" 'too'\xFF.log";
    sandbox.write_file(path, log_of({{.hour = 9}}));
    const std::string html = page_of_log({path});
    const PageDom page(html);
    const std::string shown = "a <b>&amp; \"quoted\" 'too'\xEF\xBF\xBD.log";
    EXPECT_EQ(text_of(find_first(page.root(), "code", "log-path")), shown);
    EXPECT_EQ(text_of(find_first(page.root(), "title")), "バッテリ記録 Battery log: " + shown);
    EXPECT_EQ(find_first(page.root(), "b"), nullptr);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find('\xFF'), std::string::npos);
}

// A path holding every control (C0, DEL, C1), noncharacters and every
// bidirectional control: each shows as U+FFFD, in the title as in the
// body, so that no raw bidirectional control is anywhere in the page and
// nothing reorders the name; the parser finds no fault in the page.
TEST_F(HtmlPageTest, LogPathOfControlsAndNoncharacters)
{
    const std::string replacement = "\xEF\xBF\xBD";
    std::string name = "x", shown = "x";
    for (int c = 1; c < 0x20; ++c)
        name += static_cast<char>(c);
    name += '\x7F';
    for (int c = 0x80; c < 0xA0; ++c)
        name += std::string("\xC2") + static_cast<char>(c);
    for (const char* noncharacter : {"\xEF\xB7\x90", "\xEF\xB7\xAF", "\xEF\xBF\xBE", "\xEF\xBF\xBF",
                                     "\xF0\x9F\xBF\xBE", "\xF4\x8F\xBF\xBF"})
        name += noncharacter;
    // 31 C0 controls, DEL, 32 C1 controls and 6 noncharacters
    for (int i = 0; i < 31 + 1 + 32 + 6; ++i)
        shown += replacement;
    // LRM, RLM, ALM, LRE, RLE, PDF, LRO, RLO, LRI, RLI, FSI, PDI
    const std::string bidi = "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C\xE2\x80\xAA\xE2\x80\xAB"
                             "\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA7"
                             "\xE2\x81\xA8\xE2\x81\xA9";
    name += bidi + "gol.exe";
    for (int i = 0; i < 12; ++i)
        shown += replacement;
    shown += "gol.exe";
    sandbox.write_file(name, log_of({{.hour = 9}}));
    const std::string html = page_of_log({name});
    for (const char* control : {"\xE2\x80\xAE", "\xE2\x81\xA6", "\xD8\x9C", "\xE2\x80\x8E"})
        EXPECT_EQ(html.find(control), std::string::npos) << testing::PrintToString(control);
    const PageDom page(html);
    EXPECT_EQ(page.error_count(), 0) << "the parser found faults in the markup";
    const GumboNode* code = find_first(page.root(), "code", "log-path");
    EXPECT_EQ(text_of(code), shown);
    EXPECT_EQ(attribute(code, "dir"), "ltr");
    EXPECT_EQ(text_of(find_first(page.root(), "title")), "バッテリ記録 Battery log: " + shown);
}

// The bundled sample, four weeks of use: every row and bar as battrep's
// daily chart gives them, and the day table as its day listing.
TEST_F(HtmlPageTest, SampleAsBattrepReportsIt)
{
    write_sample(sandbox);
    const PageDom page(page_of_log());
    expect_day_table_of_battrep(page);

    std::vector<std::string> chart = split(battrep_report("-0"), '\n');
    chart.erase(chart.begin(), chart.begin() + 2);  // the axis
    const std::vector<const GumboNode*> rows = find_all(page.root(), "g", "day-row");
    ASSERT_EQ(rows.size(), chart.size());
    std::vector<long> counts(chart[0].size() - 7, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string marks = chart[i].substr(7);  // after "01>0512"
        EXPECT_EQ(marks_of_row(rows[i]), marks) << "day " << i + 1;
        for (std::size_t column = 0; column < marks.size(); ++column)
            counts[column] += marks[column] != '.';
    }
    EXPECT_EQ(bar_counts(page), counts);
}

// Whether `text` holds Japanese words and no English beside them; the
// units of durations ("4 時間 10 分") are figures, not words.
bool japanese_alone(std::string text)
{
    for (const std::string unit : {"時間", "分", "〜"})
        for (std::size_t at; (at = text.find(unit)) != std::string::npos;)
            text.erase(at, unit.size());
    const bool japanese = std::any_of(text.begin(), text.end(),
                                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    const bool english = std::any_of(text.begin(), text.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c));
    });
    return japanese && !english;
}

// Where the page is bilingual, its titles and table heads are too: every
// head cell with Japanese words has its English beneath it (not in a title
// attribute, which a touch screen never shows), and so has every title, on
// the sample and on a log long enough for weeks.
TEST_F(HtmlPageTest, TitlesAndHeadCellsAreBilingual)
{
    write_generated_log(sandbox, "long.log", 500, 20);
    for (const std::string log : {"", "long.log"}) {
        SCOPED_TRACE(log.empty() ? "sample" : log);
        write_sample(sandbox);
        const PageDom page(
            page_of_log(log.empty() ? std::vector<std::string>{} : std::vector<std::string>{log}));
        std::size_t heads = 0;
        for (const GumboNode* head : find_all(page.root(), "thead")) {
            for (const GumboNode* cell : find_all(head, "th")) {
                ++heads;
                EXPECT_FALSE(japanese_alone(text_of(cell))) << text_of(cell);
                EXPECT_EQ(attribute(cell, "title"), "") << text_of(cell);
            }
        }
        EXPECT_GT(heads, 20u);
        std::size_t titles = 0;
        for (const GumboNode* title : find_all(page.root(), "title")) {
            EXPECT_FALSE(japanese_alone(text_of(title))) << text_of(title);
            ++titles;
        }
        EXPECT_GT(titles, 150u);
        if (log.empty())
            EXPECT_EQ(text_of(find_first(find_first(page.root(), "svg", "charge-hours"), "rect",
                                         "charge-bar")),
                      "充電 1 charge: 57 時間 15 分, 1997/05/12〜1997/05/23");
        else
            EXPECT_FALSE(find_all(page.root(), "table", "week-table").empty());
    }
}

}  // namespace
