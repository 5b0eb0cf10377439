// battrep-html's page over the calendar: days placed at their dates with
// gaps where the log has none, weeks or months over long logs, the heat
// map and the month table against battrep's day listing, --from and --to
// against battrep on a log cut to the same days, and dates that are no
// calendar dates kept in the tables and left out of the charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "html/page_checks.h"

namespace {

// One record a day at 9:00 on the `count` days from `first` on, with the
// main battery's average going up a volt over each 100 days.
std::vector<LogRecordFields> daily_records(long first, long count)
{
    std::vector<LogRecordFields> records;
    for (long n = 0; n < count; ++n) {
        LogRecordFields record = record_on(first + n);
        record.main_average = static_cast<std::uint16_t>(6000 + n % 100 * 10);
        records.push_back(record);
    }
    return records;
}

// The vertices of a path's "M x y L x y ..." data, one list per subpath.
std::vector<std::vector<std::pair<long, long>>> subpaths(const std::string& d)
{
    std::vector<std::vector<std::pair<long, long>>> paths;
    std::size_t at = 0;
    while ((at = d.find_first_of("ML", at)) != std::string::npos) {
        if (d[at] == 'M')
            paths.emplace_back();
        std::size_t end = d.find_first_of("ML", at + 1);
        const std::vector<long> xy = numbers_in(d.substr(at + 1, end - at - 1));
        paths.back().push_back({xy.at(0), xy.at(1)});
        at = end;
    }
    return paths;
}

// The first panel of `battery` by `span`.
const GumboNode* panel_of(const PageDom& page, const char* battery, const char* span)
{
    for (const GumboNode* panel : find_all(page.root(), "svg", battery))
        if (has_class(panel, span))
            return panel;
    return nullptr;
}

// Two stretches of ten days, three months apart, the later one first in the
// log: every chart puts each day at its date, and leaves the months between
// empty.
TEST_F(HtmlPageTest, DaysStandAtTheirDates)
{
    const long january = day_number(1997, 1, 1), april = day_number(1997, 4, 1);
    std::vector<LogRecordFields> records = daily_records(april, 10);
    for (const LogRecordFields& record : daily_records(january, 10))
        records.push_back(record);
    sandbox.write_log(log_of(records));
    const PageDom page(page_of_log());

    const GumboNode* main_panel = panel_of(page, "main", "day");
    ASSERT_NE(main_panel, nullptr);
    const GumboNode* plot = find_first(main_panel, "svg", "plot");
    EXPECT_EQ(numbers_in(attribute(plot, "viewBox"))[2], 2 * 100) << "1 January to 10 April";
    std::vector<long> expected_x, band_x;
    for (long n = 0; n < 10; ++n)
        expected_x.push_back(2 * n);
    for (long n = 0; n < 10; ++n)
        expected_x.push_back(2 * (april - january + n));
    const std::vector<const GumboNode*> days = find_all(plot, "g", "day");
    ASSERT_EQ(days.size(), 20u);
    for (const GumboNode* day : days)
        band_x.push_back(std::lround(number_attribute(find_first(day, "rect", "band"), "x")));
    EXPECT_EQ(band_x, expected_x);
    EXPECT_TRUE(text_of(find_first(days[0], "title")).starts_with("1997/01/01 "));

    // The line through the averages runs through each day's tick, in two
    // pieces: it does not bridge February and March.
    const auto pieces = subpaths(attribute(find_first(plot, "path", "average-line"), "d"));
    ASSERT_EQ(pieces.size(), 2u);
    std::vector<std::pair<long, long>> vertices = pieces[0];
    vertices.insert(vertices.end(), pieces[1].begin(), pieces[1].end());
    ASSERT_EQ(vertices.size(), 20u);
    for (std::size_t i = 0; i < days.size(); ++i) {
        const std::vector<long> tick =
            numbers_in(attribute(find_first(days[i], "path", "average"), "d"));
        EXPECT_EQ(vertices[i], std::make_pair(band_x[i] + 1, tick[1])) << "day " << i;
    }

    // Ticks on the month starts, each at its date's share of the plot.
    const std::vector<const GumboNode*> labels = find_all(main_panel, "text", "date-label");
    EXPECT_EQ(texts_of(labels),
              (std::vector<std::string>{"1997/01", "1997/02", "1997/03", "1997/04"}));
    const long month_starts[] = {january, day_number(1997, 2, 1), day_number(1997, 3, 1), april};
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_NEAR(number_attribute(labels[i], "x"),
                    60 + 1020.0 * (month_starts[i] - january) / 100, 0.11);

    // The heat map: a cell per day in its weekday's row and its week's column.
    const std::vector<const GumboNode*> cells = find_all(page.root(), "use", "cell");
    ASSERT_EQ(cells.size(), 20u);
    const long first_monday = january - 2;  // 1 January 1997 was a Wednesday
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const long number = i < 10 ? january + long(i) : april + long(i) - 10;
        SCOPED_TRACE(text_of(cells[i]));
        const std::chrono::weekday weekday{std::chrono::sys_days{std::chrono::days{number}}};
        EXPECT_EQ(std::lround(number_attribute(cells[i], "y") - number_attribute(cells[0], "y")),
                  13 * (long(weekday.iso_encoding()) - 3));
        EXPECT_EQ(std::lround(number_attribute(cells[i], "x") - number_attribute(cells[0], "x")),
                  13 * ((number - first_monday) / 7));
    }

    // The slot grid: the last 8 weeks, so April's days alone.
    EXPECT_EQ(find_all(page.root(), "g", "day-row").size(), 10u);
}

struct SpanCase {
    const char* name;
    long days;
    const char* whole_span;  // the class of the whole log's panels' places
    std::size_t whole_places;
    std::size_t recent_days;  // 0 when there are no panels of the last days
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class HtmlSpanTest : public HtmlPageTest, public testing::WithParamInterface<SpanCase> {};

// From 2000-01-01 (a Saturday): 60 days day by day; 5 years by week (the
// weeks touched from the Monday before), with the last 60 days below; 20
// years by month.
TEST_P(HtmlSpanTest, LongLogsShowWeeksOrMonths)
{
    const SpanCase& c = GetParam();
    sandbox.write_log(log_of(daily_records(day_number(2000, 1, 1), c.days)));
    const PageDom page(page_of_log());
    for (const char* battery : {"main", "sub"}) {
        SCOPED_TRACE(battery);
        const GumboNode* whole = panel_of(page, battery, c.whole_span);
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(find_all(whole, "g", c.whole_span).size(), c.whole_places);
        EXPECT_NE(attribute(whole, "aria-label").find(c.whole_span), std::string::npos);
        const GumboNode* recent = panel_of(page, battery, "day");
        if (c.recent_days == 0) {
            EXPECT_EQ(find_all(page.root(), "svg", battery).size(), 1u);
            continue;
        }
        ASSERT_NE(recent, nullptr);
        EXPECT_EQ(find_all(recent, "g", "day").size(), c.recent_days);
        EXPECT_EQ(find_all(page.root(), "svg", battery).size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Html, HtmlSpanTest,
    testing::Values(
        SpanCase{"SixtyDays", 60, "day", 60, 0},
        SpanCase{"FiveYears", day_number(2005, 1, 1) - day_number(2000, 1, 1), "week",
                 std::size_t((day_number(2004, 12, 31) - day_number(1999, 12, 27)) / 7 + 1), 60},
        SpanCase{"TwentyYears", day_number(2020, 1, 1) - day_number(2000, 1, 1), "month", 240, 60}),
    [](const auto& info) { return info.param.name; });

// The panels' titles say which days they show: the whole log, or the range
// that --from and --to give (as given, an open end left open), and the
// last 60 days of either.
TEST_F(HtmlPageTest, PanelTitlesSayTheirDays)
{
    sandbox.write_log(log_of(daily_records(day_number(2000, 1, 1), 800)));
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> titles;  // of the main battery's panels
    } cases[] = {
        {{},
         {"メインバッテリ Main battery (V), 週ごと by week, 全期間 whole log",
          "メインバッテリ Main battery (V), 日ごと by day, 直近 60 日 last 60 days"}},
        {{"--from", "2000-02-01", "--to", "2001-12-31"},
         {"メインバッテリ Main battery (V), 週ごと by week, 期間 2000/02/01〜2001/12/31 range",
          "メインバッテリ Main battery (V), 日ごと by day, 期間の最後の 60 日 last 60 days of "
          "the range"}},
        {{"--from", "2001-12-01"},
         {"メインバッテリ Main battery (V), 日ごと by day, 期間 2001/12/01〜 range"}},
        {{"--to", "2000-01-10"},
         {"メインバッテリ Main battery (V), 日ごと by day, 期間 〜2000/01/10 range"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "whole log" : c.args[1]);
        const PageDom page(page_of_log(c.args));
        std::vector<std::string> titles;
        for (const GumboNode* panel : find_all(page.root(), "svg", "main")) {
            titles.push_back(text_of(find_first(panel, "text", "panel-title")));
            const std::string heading = titles.back().substr(titles.back().rfind(", ") + 2);
            EXPECT_NE(attribute(panel, "aria-label").find(", " + heading + ":"), std::string::npos)
                << attribute(panel, "aria-label");
        }
        EXPECT_EQ(titles, c.titles);
    }
}

// A week's figures: its lowest low, its highest high and the mean of its
// days' averages weighted by their records.
TEST_F(HtmlPageTest, WeeksWeighTheirDaysByRecords)
{
    std::vector<LogRecordFields> records = {
        {.year = 1997, .month = 1, .day = 6, .hour = 9}};  // makes the log long
    records.push_back({.year = 2000,
                       .month = 1,
                       .day = 3,
                       .hour = 9,
                       .main_average = 6000,
                       .main_highest = 200,
                       .main_lowest = 100});
    for (int minute : {0, 5, 10})
        records.push_back({.year = 2000,
                           .month = 1,
                           .day = 5,
                           .hour = 10,
                           .minute = minute,
                           .main_average = 7000,
                           .main_highest = 150,
                           .main_lowest = 50});
    sandbox.write_log(log_of(records));
    const PageDom page(page_of_log());
    const GumboNode* weeks = panel_of(page, "main", "week");
    ASSERT_NE(weeks, nullptr);
    const std::vector<const GumboNode*> places = find_all(weeks, "g", "week");
    ASSERT_EQ(places.size(), 2u);
    // (6000 + 3 * 7000) / 4 mV; byte 200 reads 7.06 V, byte 50 2.94 V.
    EXPECT_EQ(text_of(find_first(places[1], "title")),
              "2000/01/03 の週 week, 2 日 days, メインバッテリ main battery 平均 average 6.75 V / "
              "最大 highest 7.06 V / 最小 lowest 2.94 V");
    // The same figures in a table of each year's weeks, for a reader who
    // cannot hover.
    const std::vector<const GumboNode*> tables = find_all(page.root(), "table", "week-table");
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(text_of(find_first(tables[1], "caption")),
              "2000 年の週ごとの電圧 Volts by week, 2000");
    const std::vector<const GumboNode*> rows = find_all(find_first(tables[1], "tbody"), "tr");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(text_of(find_first(rows[0], "th")), "2000/01/03");
    std::vector<std::string> cells = texts_of(children(rows[0], "td"));
    ASSERT_EQ(cells.size(), 7u);
    cells.resize(4);
    EXPECT_EQ(cells, (std::vector<std::string>{"2", "6.75", "7.06", "2.94"}));
}

// The day listing's fields of a day: date, six volts, records, serial time.
struct ListedDay {
    std::string date;
    std::vector<long> volts;  // hundredths, as listed
    long records;
    long serial_seconds;
};

long hundredths_of(const std::string& volts)
{
    const std::vector<long> parts = numbers_in(volts);
    return parts[0] * 100 + (volts.starts_with("-") ? -parts[1] : parts[1]);
}

std::vector<ListedDay> listed_days(const std::string& listing)
{
    std::vector<ListedDay> days;
    for (const std::string& line : split(listing, '\n')) {
        const std::vector<std::string> fields = split(line, ',');
        ListedDay day = {fields[0], {}, std::stol(fields[7]), 0};
        for (int i = 1; i <= 6; ++i)
            day.volts.push_back(hundredths_of(fields[i]));
        const std::vector<long> serial = numbers_in(fields[8]);
        day.serial_seconds = serial[0] * 60 + serial[1];
        days.push_back(day);
    }
    return days;
}

std::string volts_text(long hundredths)
{
    char text[48];
    std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
    return text;
}

// A hundred days over a new year, with records, serial use and readings that
// change from day to day.
std::vector<LogRecordFields> varied_records()
{
    std::vector<LogRecordFields> records;
    const long first = day_number(1997, 11, 15);
    for (long n = 0; n < 100; ++n) {
        for (long r = 0; r <= n % 5; ++r) {
            LogRecordFields record = record_on(first + n, 9, int(r) * 7);
            record.main_average = static_cast<std::uint16_t>(6000 + (n * 37 + r * 11) % 900);
            record.sub_average = static_cast<std::uint16_t>(2900 + (n * 13 + r) % 200);
            record.main_highest = static_cast<std::uint8_t>(150 + n % 60);
            record.main_lowest = static_cast<std::uint8_t>(100 + (n * 7) % 45);
            record.sub_highest = static_cast<std::uint8_t>(60 + n % 9);
            record.sub_lowest = static_cast<std::uint8_t>(40 + n % 11);
            record.serial = static_cast<std::uint8_t>(n % 3 == 0 ? 0x12 : 0);
            records.push_back(record);
        }
    }
    return records;
}

// The heat map's cells: one per day, each with the running time of its
// records at the sample's 5 minutes.
TEST_F(HtmlPageTest, HeatMapCellsHoldEachDaysRunningTime)
{
    write_sample(sandbox);
    const PageDom page(page_of_log());
    const std::vector<ListedDay> listed = listed_days(battrep_report("-4"));
    const std::vector<const GumboNode*> cells = find_all(page.root(), "use", "cell");
    ASSERT_EQ(cells.size(), listed.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string title = text_of(find_first(cells[i], "title"));
        SCOPED_TRACE(title);
        const long minutes = listed[i].records * 5;
        EXPECT_EQ(title, listed[i].date + " " + std::to_string(minutes / 60) + " 時間 " +
                             std::to_string(minutes % 60) + " 分");
    }
    EXPECT_EQ(find_all(page.root(), "svg", "heat-map").size(), 1u);
}

// The month table's rows: each month's days, records, running and serial
// time and extremes are those of battrep's listed days of the month; the
// year lines and the totals those of the year's and of all days.
TEST_F(HtmlPageTest, MonthTableSumsTheListedDays)
{
    sandbox.write_log(log_of(varied_records()));
    const PageDom page(page_of_log());
    std::map<std::string, std::vector<ListedDay>> groups;
    for (const ListedDay& day : listed_days(battrep_report("-4"))) {
        groups[day.date.substr(0, 7)].push_back(day);
        groups[day.date.substr(0, 4) + " 年計 year"].push_back(day);
        groups["合計 all days"].push_back(day);
    }
    const GumboNode* table = find_first(page.root(), "table", "month-table");
    ASSERT_NE(table, nullptr);
    std::vector<std::string> headings;
    for (const GumboNode* row : find_all(table, "tr")) {
        if (find_first(row, "td") == nullptr)
            continue;  // a header row
        const std::string heading = text_of(children(row, "th").at(0));
        headings.push_back(heading);
        SCOPED_TRACE(heading);
        ASSERT_EQ(groups.count(heading), 1u);
        const std::vector<ListedDay>& days = groups[heading];
        long records = 0, serial = 0;
        long main_low = 100000, main_high = -100000, sub_low = 100000, sub_high = -100000;
        for (const ListedDay& day : days) {
            records += day.records;
            serial += day.serial_seconds;
            main_high = std::max(main_high, day.volts[1]);
            main_low = std::min(main_low, day.volts[2]);
            sub_high = std::max(sub_high, day.volts[4]);
            sub_low = std::min(sub_low, day.volts[5]);
        }
        const std::vector<std::string> cells = texts_of(children(row, "td"));
        ASSERT_EQ(cells.size(), 10u);
        EXPECT_EQ(cells[0], std::to_string(days.size()));
        EXPECT_EQ(cells[1], std::to_string(records));
        EXPECT_EQ(numbers_in(cells[2]), (std::vector<long>{records * 5 / 60, records * 5 % 60}));
        EXPECT_EQ(numbers_in(cells[3]), (std::vector<long>{serial / 60, serial % 60}));
        EXPECT_EQ(cells[4], volts_text(main_low));
        EXPECT_EQ(cells[5], volts_text(main_high));
        EXPECT_EQ(cells[7], volts_text(sub_low));
        EXPECT_EQ(cells[8], volts_text(sub_high));
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"1997/11", "1997/12", "1997 年計 year", "1998/01",
                                                  "1998/02", "1998 年計 year", "合計 all days"}));
}

struct Ymd {
    int year, month, day;
};

struct RangeCase {
    const char* name;
    std::vector<std::string> args;
    Ymd from, to;
    std::size_t grid_rows;  // rows of the slot grid
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class HtmlRangeTest : public HtmlPageTest, public testing::WithParamInterface<RangeCase> {};

bool date_within(const LogRecordFields& r, const Ymd& from, const Ymd& to)
{
    const int key = r.year * 10000 + r.month * 100 + r.day;
    return key >= from.year * 10000 + from.month * 100 + from.day &&
           key <= to.year * 10000 + to.month * 100 + to.day;
}

// A range's page is the page of the log cut to its days: its day table is
// battrep -4's of the cut log, its totals battrep -2's, its month table's
// total the same records; the slot grid shows a range of up to 12 weeks
// whole.
TEST_P(HtmlRangeTest, RangeIsTheLogCutToItsDays)
{
    const RangeCase& c = GetParam();
    const std::vector<LogRecordFields> records = varied_records();  // 1997-11-15 to 1998-02-22
    std::vector<LogRecordFields> cut;
    for (const LogRecordFields& record : records)
        if (date_within(record, c.from, c.to))
            cut.push_back(record);
    sandbox.write_log(log_of(records));
    sandbox.write_file("cut.log", log_of(cut));
    const PageDom page(page_of_log(c.args));
    expect_day_table_of_battrep(page, "cut.log");
    long records_in_cut = static_cast<long>(cut.size());
    const GumboNode* total = find_first(page.root(), "tr", "total");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(texts_of(children(total, "td")).at(1), std::to_string(records_in_cut));
    EXPECT_EQ(find_all(page.root(), "g", "day-row").size(), c.grid_rows);
    EXPECT_NE(text_of(find_by_id(page.root(), "summary")).find("期間"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Html, HtmlRangeTest,
    testing::Values(
        RangeCase{"From", {"--from", "1998-01-01"}, {1998, 1, 1}, {9999, 12, 31}, 53},
        RangeCase{"To", {"--to=1997/12/31"}, {1, 1, 1}, {1997, 12, 31}, 47},
        RangeCase{
            "Both", {"--from", "1997/12/24", "--to", "1998-1-2"}, {1997, 12, 24}, {1998, 1, 2}, 10},
        RangeCase{"TwelveWeeks",
                  {"--from", "1997-11-15", "--to", "1998-02-06"},
                  {1997, 11, 15},
                  {1998, 2, 6},
                  84},
        RangeCase{"OneDay",
                  {"--from", "1998-02-22", "--to", "1998-02-22"},
                  {1998, 2, 22},
                  {1998, 2, 22},
                  1}),
    [](const auto& info) { return info.param.name; });

TEST_F(HtmlPageTest, RangeWithoutDaysSaysSo)
{
    sandbox.write_log(log_of(varied_records()));
    const PageDom page(page_of_log({"--from", "2001-01-01"}));
    EXPECT_EQ(text_of(find_first(page.root(), "p", "empty")),
              "この期間の記録がありません。The log holds no records in the range.");
    EXPECT_EQ(find_first(page.root(), "table"), nullptr);
}

// Dates that are no calendar dates (month 13, day 0, a BCD digit past 9 in
// the month, 30 February) stay in the day table as battrep lists them, are
// left out of every chart over days, counted on the page, and summed in a
// line of their own in the month table.
TEST_F(HtmlPageTest, DatesOffTheCalendarStayInTheTables)
{
    sandbox.write_log(log_of({{.month = 5, .day = 1, .hour = 9},
                              {.month = 5, .day = 2, .hour = 9, .raw_month = 0x13},
                              {.month = 5, .day = 0, .hour = 9},
                              {.month = 5, .day = 3, .hour = 9, .raw_month = 0x1A},
                              {.month = 2, .day = 30, .hour = 9},
                              {.month = 5, .day = 3, .hour = 9},
                              {.month = 5, .day = 3, .hour = 9, .minute = 10}}));
    const PageDom page(page_of_log());
    expect_day_table_of_battrep(page);
    EXPECT_EQ(day_table_rows(page).size(), 6u);
    EXPECT_EQ(numbers_in(text_of(find_first(page.root(), "p", "left-out"))),
              (std::vector<long>{4, 4}));
    EXPECT_EQ(find_all(page.root(), "use", "cell").size(), 2u);
    EXPECT_EQ(find_all(find_first(page.root(), "svg", "main"), "g", "day").size(), 2u);
    EXPECT_EQ(find_all(page.root(), "g", "day-row").size(), 2u);
    const GumboNode* undated = find_first(page.root(), "tr", "undated");
    ASSERT_NE(undated, nullptr);
    EXPECT_EQ(texts_of(children(undated, "td")).at(0), "4");
    EXPECT_EQ(texts_of(children(find_first(page.root(), "tr", "total"), "td")).at(0), "6");
}

}  // namespace
