// The page's charges, parsed as a browser parses it: the charges' table
// holds the charges of the CSV file, the month table the months' file with
// true means worked out here, every download link the bytes of --csv, a
// mark on the battery chart where each charge and sub battery begins, and
// the interval warning exactly where the records' spacing and the settings
// differ.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "html/page_checks.h"
#include "support/percent_encoding.h"

namespace {

std::string dashed(std::string date)
{
    for (char& c : date)
        c = c == '/' ? '-' : c;
    return date;
}

// Seconds of "57 時間 15 分" (hours and minutes) or " 25分20秒" and
// "398 分 0 秒" (minutes and seconds): the two numbers in sixtieths.
long seconds_of(const std::string& text, long unit)
{
    std::vector<long> numbers = numbers_in(text);
    EXPECT_EQ(numbers.size(), 2u) << text;
    return numbers.size() == 2 ? (numbers[0] * 60 + numbers[1]) * unit : -1;
}

class HtmlChargesTest : public HtmlPageTest {
protected:
    std::string csv_of(const std::string& table) const
    {
        const ProgramRun run = run_html(sandbox, {"--csv", table});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }
};

// Three charges (from the first record, after a night's run-down, a top-up
// inside a day) and one new sub battery, over two months.
std::vector<LogRecordFields> known_charges()
{
    std::vector<LogRecordFields> records;
    auto add = [&records](int month, int day, int hour, int minute, int main, int sub) {
        records.push_back({.month = month,
                           .day = day,
                           .hour = hour,
                           .minute = minute,
                           .second = 7,
                           .main_average = static_cast<std::uint16_t>(main),
                           .sub_average = static_cast<std::uint16_t>(sub),
                           .main_highest = 180,
                           .main_lowest = 160,
                           .sub_highest = 60,
                           .sub_lowest = 55,
                           .serial = static_cast<std::uint8_t>(minute == 5 ? 0x21 : 0)});
    };
    add(5, 30, 9, 0, 6800, 2860);
    add(5, 30, 9, 5, 6403, 2855);
    add(5, 30, 9, 10, 5800, 3100);
    add(6, 1, 8, 0, 6790, 3100);
    add(6, 1, 8, 5, 6701, 3099);
    add(6, 1, 8, 10, 6400, 3098);
    add(6, 1, 8, 15, 6700, 3098);
    add(6, 2, 8, 0, 6641, 3097);
    return records;
}

TEST_F(HtmlChargesTest, ChargeTableHoldsTheChargesFile)
{
    sandbox.write_log(log_of(known_charges()));
    // The new sub battery of two days' log, by the rule of a rise over the
    // record before: the day means need a week either side.
    const PageDom page(page_of_log({"--sub-rise", "0.08"}));
    const GumboNode* section = find_by_id(page.root(), "charges");
    ASSERT_NE(section, nullptr);
    const GumboNode* table = find_first(section, "table", "charge-table");
    ASSERT_NE(table, nullptr);
    const std::vector<const GumboNode*> rows = find_all(find_first(table, "tbody"), "tr");
    const std::vector<std::vector<std::string>> charges = csv_rows(csv_of("charges"));
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(charges.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("charge " + std::to_string(i + 1));
        const std::vector<std::string> cells = texts_of(children(rows[i], "td"));
        const std::vector<std::string>& csv = charges[i];
        ASSERT_EQ(cells.size(), 9u);
        ASSERT_EQ(csv.size(), 12u);
        EXPECT_EQ(cells[0], csv[0]);
        EXPECT_EQ(dashed(cells[1]), csv[1] + " " + csv[2]);
        EXPECT_EQ(dashed(cells[2]), csv[3] + " " + csv[4]);
        EXPECT_EQ(cells[3], csv[5]);
        EXPECT_EQ(seconds_of(cells[4], 60), std::stol(csv[7]));
        EXPECT_EQ(cells[5], csv[8]);
        EXPECT_EQ(cells[6], csv[9]);
        EXPECT_EQ(cells[7], csv[10]);
        EXPECT_EQ(seconds_of(cells[8], 1), std::stol(csv[11]));
    }
    // The charges as built: the first from the first record, the second at
    // the rise across the night, the third at the top-up of 0.30 V.
    EXPECT_EQ(texts_of(children(rows[1], "td"))[1], "1997/06/01 08:00:07");
    EXPECT_EQ(texts_of(children(rows[2], "td"))[1], "1997/06/01 08:15:07");
    const GumboNode* subs = find_first(section, "table", "sub-battery-table");
    ASSERT_NE(subs, nullptr);
    const std::vector<const GumboNode*> sub_rows = find_all(find_first(subs, "tbody"), "tr");
    ASSERT_EQ(sub_rows.size(), 2u);
    EXPECT_EQ(texts_of(children(sub_rows[1], "td"))[1], "1997/05/30 09:10:07");
    // A bar for each charge, and a mark for each charge and sub battery after
    // the log's first.
    EXPECT_EQ(find_all(section, "rect", "charge-bar").size(), 3u);
    EXPECT_EQ(find_all(page.root(), "line", "charge-mark").size(), 2u);
    EXPECT_EQ(find_all(page.root(), "line", "replacement-mark").size(), 1u);
    EXPECT_EQ(page.error_count(), 0);
}

TEST_F(HtmlChargesTest, MonthTableHoldsTheMonthsFileWithTrueMeans)
{
    const std::vector<LogRecordFields> records = known_charges();
    sandbox.write_log(log_of(records));
    const PageDom page(page_of_log());
    const std::vector<const GumboNode*> rows = find_all(page.root(), "tr", "month");
    const std::vector<std::vector<std::string>> months = csv_rows(csv_of("months"));
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(months.size(), 2u);
    // The month's mean of the records' averages, worked out here.
    std::map<int, std::pair<long, long>> main_sums, sub_sums;  // month: sum, count
    for (const LogRecordFields& r : records) {
        main_sums[r.month].first += r.main_average;
        ++main_sums[r.month].second;
        sub_sums[r.month].first += r.sub_average;
        ++sub_sums[r.month].second;
    }
    const int month_of_row[] = {5, 6};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("month " + std::to_string(i + 1));
        const std::vector<std::string> cells = texts_of(children(rows[i], "td"));
        const std::vector<std::string>& csv = months[i];
        ASSERT_EQ(cells.size(), 10u);
        ASSERT_EQ(csv.size(), 11u);
        EXPECT_EQ(dashed(text_of(children(rows[i], "th")[0])), csv[0]);
        EXPECT_EQ(cells[0], csv[1]);
        EXPECT_EQ(cells[1], csv[2]);
        EXPECT_EQ(seconds_of(cells[2], 60), std::stol(csv[3]));
        EXPECT_EQ(seconds_of(cells[3], 1), std::stol(csv[4]));
        for (std::size_t volts = 4; volts < 10; ++volts)
            EXPECT_EQ(cells[volts], csv[volts + 1]);
        const int month = month_of_row[i];
        EXPECT_EQ(cells[6], reference_volts(
                                static_cast<int>(main_sums[month].first / main_sums[month].second),
                                VoltsUnit::millivolts));
        EXPECT_EQ(cells[9],
                  reference_volts(static_cast<int>(sub_sums[month].first / sub_sums[month].second),
                                  VoltsUnit::millivolts));
    }
    // May's 6800, 6403 and 5800 mV: a mean of 6334.3 (6.33); June's five
    // records 6646.4 (6.65).
    EXPECT_EQ(texts_of(children(rows[0], "td"))[6], "6.33");
    EXPECT_EQ(texts_of(children(rows[1], "td"))[6], "6.65");
}

TEST_F(HtmlChargesTest, DownloadLinksHoldTheCsvFiles)
{
    sandbox.write_log(log_of(known_charges()));
    const PageDom page(page_of_log());
    std::vector<std::string> files;
    const std::string prefix = "data:text/csv;charset=utf-8,";
    for (const GumboNode* link : find_all(page.root(), "a")) {
        const std::string file = attribute(link, "download");
        if (file.empty())
            continue;
        files.push_back(file);
        SCOPED_TRACE(file);
        const std::string href = attribute(link, "href");
        ASSERT_TRUE(href.starts_with(prefix)) << href.substr(0, 60);
        const std::string table = file.substr(0, file.find('.'));
        EXPECT_EQ(decoded_percent(href.substr(prefix.size())), csv_of(table));
    }
    EXPECT_EQ(files, (std::vector<std::string>{"charges.csv", "months.csv", "days.csv"}));
}

// The sample's page: its four charges as bars and in the summary the one in
// use, with the estimate from the three complete ones (57 h 15, 22 h 5 and
// 55 h 40 of running: a median of 55 h 40, of which 6 h 40 have run).
TEST_F(HtmlChargesTest, TheSamplesChargeInUse)
{
    write_sample(sandbox);
    const PageDom page(page_of_log());
    EXPECT_EQ(find_all(page.root(), "rect", "charge-bar").size(), 4u);
    EXPECT_EQ(find_all(page.root(), "line", "charge-mark").size(), 3u);
    EXPECT_EQ(find_all(page.root(), "line", "replacement-mark").size(), 0u);
    const GumboNode* in_use = find_first(page.root(), "dl", "charge-in-use");
    ASSERT_NE(in_use, nullptr);
    EXPECT_EQ(texts_of(find_all(in_use, "dd")),
              (std::vector<std::string>{"No. 4, 1997/06/06 14:41:22 から since", "6 時間 40 分",
                                        "6.76 V", "55 時間 40 分 (完了した 3 回 complete charges)",
                                        "約 49 時間 0 分 (推定 estimate)"}));
    EXPECT_EQ(find_all(page.root(), "p", "warning").size(), 0u);
}

// A range shows the charges that ran on its days, numbered as in the whole
// log; the charge in use stays the log's.
TEST_F(HtmlChargesTest, RangeKeepsTheChargesOfItsDays)
{
    sandbox.write_log(log_of(known_charges()));
    const PageDom page(page_of_log({"--from", "1997-06-02"}));
    const GumboNode* table = find_first(page.root(), "table", "charge-table");
    ASSERT_NE(table, nullptr);
    const std::vector<const GumboNode*> rows = find_all(find_first(table, "tbody"), "tr");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(texts_of(children(rows[0], "td"))[0], "3");
    EXPECT_EQ(find_all(page.root(), "rect", "charge-bar").size(), 0u) << "bars from two charges";
    const ProgramRun run = run_html(sandbox, {"--to", "1997-05-31", "--csv", "charges"});
    const std::vector<std::vector<std::string>> charges = csv_rows(run.out);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0][0], "1");
    const GumboNode* in_use = find_first(page.root(), "dl", "charge-in-use");
    ASSERT_NE(in_use, nullptr);
    EXPECT_TRUE(text_of(in_use).find("No. 3,") != std::string::npos) << text_of(in_use);
}

// Charges of `records[i]` records each, begun in `month` of `year`, ten a
// day from the 1st: each starts 0.8 V above the record before it and then
// falls.
void add_charges(std::vector<LogRecordFields>& log, int year, int month,
                 const std::vector<int>& records)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int day = 1 + static_cast<int>(i / 10);
        const int first_minute = static_cast<int>(i % 10) * 6;
        for (int r = 0; r < records[i]; ++r)
            log.push_back({.year = year,
                           .month = month,
                           .day = day,
                           .hour = 9,
                           .minute = first_minute + r,
                           .main_average = static_cast<std::uint16_t>(r == 0 ? 6800 : 6000),
                           .main_lowest = 200,
                           .sub_lowest = 60});
    }
}

// `count` charges of the lengths of `cycle`, in turn.
std::vector<int> cycling_lengths(int count, std::vector<int> cycle)
{
    std::vector<int> lengths;
    for (int i = 0; i < count; ++i)
        lengths.push_back(cycle[static_cast<std::size_t>(i) % cycle.size()]);
    return lengths;
}

// The strokes of the chart's path of thin bars, "M84.1 220V191" each, as
// {x, top} pairs.
std::vector<std::pair<double, double>> thin_bars(const GumboNode* chart)
{
    std::vector<std::pair<double, double>> bars;
    const GumboNode* path = find_first(chart, "path", "charge-bars");
    if (!path)
        return bars;
    std::istringstream d(attribute(path, "d"));
    char m = 0, v = 0;
    double x = 0, bottom = 0, top = 0;
    while (d >> m >> x >> bottom >> v >> top) {
        EXPECT_EQ(m, 'M');
        EXPECT_EQ(v, 'V');
        EXPECT_EQ(bottom, 220.0);
        bars.emplace_back(x, top);
    }
    return bars;
}

// A bar a charge, in order: with its title while each bar has 4 pixels of
// the 996 (249 charges); past that a thin bar a charge, the strokes of one
// path; charges begun in month 13, on no calendar date, have theirs too.
TEST_F(HtmlChargesTest, ABarEveryCharge)
{
    struct Case {
        int charges;
        int months[2];
        std::size_t titled_bars;
        std::size_t thin_bars;
    };
    for (const Case c : {Case{249, {5, 7}, 249, 0}, Case{250, {5, 7}, 0, 250},
                         Case{1000, {5, 7}, 0, 1000}, Case{250, {13, 13}, 0, 250}}) {
        SCOPED_TRACE(std::to_string(c.charges) + " charges in month " +
                     std::to_string(c.months[0]));
        std::vector<LogRecordFields> log;
        add_charges(log, 1997, c.months[0], cycling_lengths(c.charges / 2, {2, 3, 4}));
        add_charges(log, 1997, c.months[1], cycling_lengths(c.charges - c.charges / 2, {4, 6}));
        sandbox.write_log(log_of(log));
        const PageDom page(page_of_log());
        const GumboNode* chart = find_first(page.root(), "svg", "charge-hours");
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(find_all(chart, "rect", "charge-bar").size(), c.titled_bars);
        EXPECT_EQ(thin_bars(chart).size(), c.thin_bars);
        EXPECT_EQ(page.error_count(), 0);
    }
}

// Thin bars spread over the chart's 996 pixels from x = 84, each as high
// as its charge's running time (5-minute records): 250 charges of 2, 3
// and 4 records in turn and then 4 and 6, on an axis of one hour over 200
// pixels.
TEST_F(HtmlChargesTest, ThinBarsStandAsHighAsTheirCharges)
{
    std::vector<LogRecordFields> log;
    add_charges(log, 1997, 5, cycling_lengths(125, {2, 3, 4}));
    add_charges(log, 1997, 7, cycling_lengths(125, {4, 6}));
    sandbox.write_log(log_of(log));
    const PageDom page(page_of_log());
    const GumboNode* chart = find_first(page.root(), "svg", "charge-hours");
    ASSERT_NE(chart, nullptr);
    const std::vector<std::pair<double, double>> bars = thin_bars(chart);
    ASSERT_EQ(bars.size(), 250u);
    const double tops[] = {220 - 33.3, 220 - 50, 220 - 66.6};  // 10, 15 and 20 minutes
    for (std::size_t i = 0; i < 125; ++i) {
        EXPECT_DOUBLE_EQ(bars[i].second, tops[i % 3]) << i;
        EXPECT_DOUBLE_EQ(bars[125 + i].second, i % 2 == 0 ? 220 - 66.6 : 220 - 100.0) << i;
    }
    EXPECT_DOUBLE_EQ(bars[0].first, 84.0);
    EXPECT_DOUBLE_EQ(bars[125].first, 84 + 498.0);  // halfway
    EXPECT_DOUBLE_EQ(bars[249].first, 84 + 992.0);  // 249 * 996 / 250, to a tenth
    // The tables keep every charge.
    std::size_t rows = 0;
    for (const GumboNode* table : find_all(page.root(), "table", "charge-table"))
        rows += find_all(find_first(table, "tbody"), "tr").size();
    EXPECT_EQ(rows, 250u);
}

// Over 100 charges, the table is one per year that they began in, each in
// a fold, the last one open, numbered on from the year before.
TEST_F(HtmlChargesTest, ChargeTablesByYearOver100)
{
    std::vector<LogRecordFields> log;
    add_charges(log, 1997, 5, cycling_lengths(60, {2}));
    add_charges(log, 1998, 7, cycling_lengths(41, {3}));
    sandbox.write_log(log_of(log));
    const PageDom page(page_of_log());
    const GumboNode* section = find_by_id(page.root(), "charges");
    ASSERT_NE(section, nullptr);
    const std::vector<const GumboNode*> years = find_all(section, "details", "year");
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(text_of(find_first(years[0], "summary")), "1997 年 (60 回 charges)");
    EXPECT_EQ(text_of(find_first(years[1], "summary")), "1998 年 (41 回 charges)");
    EXPECT_FALSE(has_attribute(years[0], "open"));
    EXPECT_TRUE(has_attribute(years[1], "open"));
    const std::size_t rows[] = {60, 41};
    const std::string first_numbers[] = {"1", "61"};
    for (std::size_t y = 0; y < years.size(); ++y) {
        const GumboNode* table = find_first(years[y], "table", "charge-table");
        ASSERT_NE(table, nullptr);
        EXPECT_NE(find_first(table, "thead"), nullptr);
        const std::vector<const GumboNode*> body = find_all(find_first(table, "tbody"), "tr");
        ASSERT_EQ(body.size(), rows[y]);
        EXPECT_EQ(texts_of(children(body[0], "td"))[0], first_numbers[y]);
    }
    // One charge fewer: one table.
    log.resize(log.size() - 3);
    sandbox.write_log(log_of(log));
    const PageDom fewer(page_of_log());
    EXPECT_EQ(find_all(find_by_id(fewer.root(), "charges"), "details").size(), 0u);
    EXPECT_EQ(find_all(fewer.root(), "table", "charge-table").size(), 1u);
}

// On weeks and months, one mark stands for the charges begun one after
// another in one place: over 519 days (weeks), charges 2 to 4 in the week
// of Monday 1997/03/03, charge 5 in June; a new sub battery alone.
TEST_F(HtmlChargesTest, OneMarkAWeekOfCharges)
{
    std::vector<LogRecordFields> log;
    auto add = [&log](int year, int month, int day, int main, int sub) {
        log.push_back({.year = year,
                       .month = month,
                       .day = day,
                       .hour = 9,
                       .main_average = static_cast<std::uint16_t>(main),
                       .sub_average = static_cast<std::uint16_t>(sub),
                       .main_lowest = 200,
                       .sub_lowest = 60});
    };
    add(1997, 1, 1, 6000, 3000);
    for (int day : {3, 4, 5}) {
        add(1997, 3, day, 6800, 3000);
        add(1997, 3, day, 6000, 3000);
    }
    add(1997, 6, 10, 6800, 3200);
    add(1998, 6, 3, 6000, 3200);
    sandbox.write_log(log_of(log));
    const PageDom page(page_of_log());
    const GumboNode* weeks = find_first(page.root(), "svg", "week");
    ASSERT_NE(weeks, nullptr);
    std::vector<std::string> titles;
    for (const GumboNode* mark : find_all(weeks, "line", "period-mark"))
        titles.push_back(text_of(find_first(mark, "title")));
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "充電 2〜4 (3 回) 1997/03/03〜1997/03/05 charges",
                          "充電 5 1997/06/10 charge",
                      }));
    // The new sub battery of 1997/06/10, on the sub battery's panel alone.
    EXPECT_EQ(find_all(page.root(), "line", "replacement-mark").size(), 1u);
    EXPECT_EQ(page.error_count(), 0);
}

// Records a minute apart, `per_day` a day, with batteries in good health.
std::vector<LogRecordFields> minute_records(int days, int per_day)
{
    std::vector<LogRecordFields> records;
    for (int d = 0; d < days; ++d)
        for (int i = 0; i < per_day; ++i)
            records.push_back({.month = 5,
                               .day = 1 + d,
                               .hour = 9 + i / 60,
                               .minute = i % 60,
                               .main_lowest = 200,
                               .sub_lowest = 60});
    return records;
}

TEST_F(HtmlChargesTest, IntervalWarningWhereSpacingAndSettingsDiffer)
{
    const struct {
        const char* what;
        int days, per_day;
        const char* settings;
        std::size_t warnings;
    } cases[] = {
        {"1-minute records, 5-minute settings", 2, 100, "8,17,5\n", 1},
        {"1-minute records, 1-minute settings", 2, 100, "8,17,1\n", 0},
        {"one record a day", 28, 1, "8,17,5\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sandbox.write_settings(c.settings);
        sandbox.write_log(log_of(minute_records(c.days, c.per_day)));
        const PageDom page(page_of_log());
        const GumboNode* summary = find_by_id(page.root(), "summary");
        const std::vector<const GumboNode*> warnings = find_all(summary, "p", "warning");
        ASSERT_EQ(warnings.size(), c.warnings);
        if (c.warnings == 1) {
            EXPECT_EQ(text_of(warnings[0]),
                      "記録の間隔は 1 分ですが、設定では 5 分です。以下の使用時間は 5 分で数えて"
                      "います。Records are 1 minute apart; the settings say 5 minutes; running "
                      "times below use 5.");
        }
    }
}

}  // namespace
