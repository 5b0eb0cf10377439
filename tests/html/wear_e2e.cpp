// The page's wear and sub-battery replacements on logs made by
// battrep-genlog whose batteries are known: every planted replacement
// found on its day, gaps in the log and all, and none on a log without;
// --sub-rise as the explicit rule of a rise over the record before; the
// wear table's medians of charges that last known hours, two fewer each
// year, and the summary's comparison of now with the first year.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "html/page_checks.h"

namespace {

// "2003/03/23" of the day `days` after `year`-01-01.
std::string date_after(int year, long days)
{
    using namespace std::chrono;
    const year_month_day date{sys_days{std::chrono::year{year} / 1 / 1} + std::chrono::days{days}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return text;
}

class WearTest : public HtmlPageTest {
protected:
    void SetUp() override
    {
        HtmlPageTest::SetUp();
        sandbox.write_settings("8,20,5\n");
    }

    // Makes the default log with battrep-genlog from 2001-01-01 on.
    void generate(long records, long days, const std::string& options) const
    {
        const std::string command = "'" BATTREP_GENLOG_PROGRAM "' --records " +
                                    std::to_string(records) + " --days " + std::to_string(days) +
                                    " --start 2001-01-01 " + options + " '" +
                                    sandbox.path("c/battlog.log") + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Leaves out the records of the dates from `first` to `last` ("2004/02/01").
    void cut_dates(const std::string& first, const std::string& last) const
    {
        const std::string log = file_text(sandbox.path("c/battlog.log"));
        std::string kept;
        for (std::size_t at = 0; at + kLogRecordSize <= log.size(); at += kLogRecordSize) {
            auto bcd = [&log, at](int offset) {
                auto byte = static_cast<unsigned char>(log[at + static_cast<std::size_t>(offset)]);
                return (byte >> 4) * 10 + (byte & 15);
            };
            char date[16];
            std::snprintf(date, sizeof date, "%02d%02d/%02d/%02d", bcd(0), bcd(1), bcd(2), bcd(3));
            if (date < first || date > last)
                kept += log.substr(at, kLogRecordSize);
        }
        sandbox.write_log(kept);
    }

    // The date of each sub battery's first record, as the table gives it.
    std::vector<std::string> sub_battery_starts(const std::vector<std::string>& args = {}) const
    {
        const PageDom page(page_of_log(args));
        const GumboNode* subs = find_by_id(page.root(), "sub-batteries");
        EXPECT_NE(subs, nullptr);
        std::vector<std::string> starts;
        if (subs == nullptr)
            return starts;
        for (const GumboNode* row : find_all(subs, "tr")) {
            const std::vector<std::string> cells = texts_of(children(row, "td"));
            if (!cells.empty())
                starts.push_back(cells[1].substr(0, 10));
        }
        EXPECT_EQ(find_all(page.root(), "line", "replacement-mark").size() + 1, starts.size());
        return starts;
    }
};

// Twenty years, 400,000 records (some 55 a day), the sub battery falling
// some 55 uV a day with 3 mV of noise a record, replaced on the k-th of
// the days 7305 * k / 9 by a battery 0.02 V to 0.10 V higher, in the day's
// last block of use.
constexpr long kYears20Days = 7305;
const std::string kPlantedRises = "0.02,0.1,0.03,0.09,0.04,0.08,0.05,0.07";

std::string planted_date(int k) { return date_after(2001, kYears20Days * k / 9); }

TEST_F(WearTest, EveryPlantedReplacementIsFound)
{
    generate(400000, kYears20Days, "--sub-rises " + kPlantedRises);
    // Gaps: three months with no replacement, and the month of the fourth,
    // which is found where the records begin again.
    cut_dates("2004/02/01", "2004/04/30");
    cut_dates("2009/11/01", "2009/11/30");
    std::vector<std::string> expected = {"2001/01/01"};
    for (int k = 1; k <= 8; ++k)
        expected.push_back(k == 4 ? "2009/12/01" : planted_date(k));
    EXPECT_EQ(planted_date(4), "2009/11/21");
    EXPECT_EQ(sub_battery_starts(), expected);
    // --sub-rise takes a rise over the record before: 0.06 V finds the four
    // of 0.07 V and more (0.07 V less 6 mV of noise at the most), not 0.05 V.
    EXPECT_EQ(sub_battery_starts({"--sub-rise", "0.06"}),
              (std::vector<std::string>{"2001/01/01", planted_date(2), "2009/12/01",
                                        planted_date(6), planted_date(8)}));
}

TEST_F(WearTest, NoReplacementOnALogWithout)
{
    generate(400000, kYears20Days, "--sub-rises none");
    cut_dates("2004/02/01", "2004/04/30");
    EXPECT_EQ(sub_battery_starts(), std::vector<std::string>{"2001/01/01"});
    write_sample(sandbox);
    EXPECT_EQ(sub_battery_starts(), std::vector<std::string>{"1997/05/12"});
}

// Six years of charges of 40 running hours in 2001, 2 fewer each year
// after: 480 records of 5 minutes to 360, each falling 900 mV, so 900 mV
// over 2,400 running minutes (22.5 mV/h) in 2001 to 1,800 (30.0) in 2006.
TEST_F(WearTest, TheWearTableOfChargesThatLastKnownHours)
{
    generate(120000, 2191, "--charge-hours 40 --charge-wear 2");
    const PageDom page(page_of_log());
    const GumboNode* wear = find_by_id(page.root(), "wear");
    ASSERT_NE(wear, nullptr);
    std::vector<std::vector<std::string>> rows;
    for (const GumboNode* row : find_all(find_first(wear, "table", "wear-table"), "tr")) {
        std::vector<std::string> cells = texts_of(children(row, "td"));
        if (!cells.empty()) {
            cells.insert(cells.begin(), text_of(children(row, "th")[0]));
            rows.push_back({cells[0], cells[2], cells[3]});
        }
    }
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"2001", "40 時間 0 分", "22.5"},
                                                           {"2002", "38 時間 0 分", "23.6"},
                                                           {"2003", "36 時間 0 分", "25.0"},
                                                           {"2004", "34 時間 0 分", "26.4"},
                                                           {"2005", "32 時間 0 分", "28.1"},
                                                           {"2006", "30 時間 0 分", "30.0"}}));
    // A dot for each complete charge (all but the one in use), and a line
    // across each year.
    std::size_t charges = 0;
    for (const GumboNode* table : find_all(page.root(), "table", "charge-table"))
        charges += find_all(find_first(table, "tbody"), "tr").size();
    EXPECT_GT(charges, 250u);
    for (const GumboNode* dots : find_all(wear, "path", "wear-dots")) {
        const std::string d = attribute(dots, "d");
        EXPECT_EQ(static_cast<std::size_t>(std::count(d.begin(), d.end(), 'M')), charges - 1);
    }
    const std::vector<const GumboNode*> medians = find_all(wear, "path", "wear-median");
    ASSERT_EQ(medians.size(), 2u);
    const std::string line = attribute(medians[0], "d");
    EXPECT_EQ(std::count(line.begin(), line.end(), 'H'), 6);
    // Now 30 hours against 40 in the first year.
    const GumboNode* now = find_first(page.root(), "span", "wear-now");
    ASSERT_NE(now, nullptr);
    const std::string text = text_of(now);
    EXPECT_TRUE(text.starts_with("今 30 時間 0 分 now (最後の 5 回の中央値 median of the last 5)"))
        << text;
    EXPECT_NE(text.find("最初の 1 年 40 時間 0 分"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(": −10 時間 0 分, 75 %")) << text;
    EXPECT_EQ(page.error_count(), 0);
}

// Under three years the line goes by quarter, the table still by year.
TEST_F(WearTest, QuartersUnderThreeYears)
{
    generate(40000, 730, "--charge-hours 40 --charge-wear 4");
    const PageDom page(page_of_log());
    const GumboNode* wear = find_by_id(page.root(), "wear");
    ASSERT_NE(wear, nullptr);
    const std::string line = attribute(find_first(wear, "path", "wear-median"), "d");
    EXPECT_EQ(std::count(line.begin(), line.end(), 'H'), 8);
    const std::vector<std::string> medians =
        texts_of(find_all(find_first(wear, "table", "wear-table"), "td", "median-running"));
    EXPECT_EQ(medians, (std::vector<std::string>{"40 時間 0 分", "36 時間 0 分"}));
}

// Each panel's key says so exactly when some charge stands on the top edge
// of its scale, above it: on charges of any length, and on charges all alike.
TEST_F(WearTest, KeySaysWhenChargesStandBeyondTheScale)
{
    for (const std::string options : {"--seed 3", "--charge-hours 40"}) {
        SCOPED_TRACE(options);
        generate(300000, 1500, options);
        const PageDom page(page_of_log());
        const std::vector<const GumboNode*> panels =
            find_all(find_by_id(page.root(), "wear"), "svg", "wear-chart");
        ASSERT_EQ(panels.size(), 2u);
        for (const GumboNode* panel : panels) {
            const std::string dots = attribute(find_first(panel, "path", "wear-dots"), "d");
            const bool on_top_edge = dots.find(" 30h0") != std::string::npos;
            const std::string key = text_of(find_first(panel, "text", "legend"));
            EXPECT_EQ(key.find("beyond the scale") != std::string::npos, on_top_edge) << key;
        }
        if (options == "--seed 3") {
            EXPECT_NE(text_of(find_first(panels[0], "text", "legend")).find("beyond the scale"),
                      std::string::npos)
                << "the random charges reach beyond their scale";
        }
    }
}

// Three complete charges (of 480 records each, a fourth in use) are enough,
// and "now" is the median of those three.
TEST_F(WearTest, NowOfFewerThanFiveCharges)
{
    generate(1700, 30, "--charge-hours 40");
    const PageDom page(page_of_log());
    const GumboNode* now = find_first(page.root(), "span", "wear-now");
    ASSERT_NE(now, nullptr);
    const std::string text = text_of(now);
    EXPECT_NE(text.find("(最後の 3 回の中央値 median of the last 3)"), std::string::npos) << text;
    EXPECT_NE(text.find("(3 回の中央値 median of 3)"), std::string::npos) << text;
}

// Two complete charges (of 480 records each) are too few to compare.
TEST_F(WearTest, TooFewChargesToCompare)
{
    generate(1000, 30, "--charge-hours 40");
    const PageDom page(page_of_log());
    EXPECT_EQ(find_first(page.root(), "span", "wear-now"), nullptr);
    bool said = false;
    for (const GumboNode* value : find_all(page.root(), "dd"))
        said = said || text_of(value).starts_with("完了した充電が少なすぎます");
    EXPECT_TRUE(said);
    EXPECT_EQ(find_all(find_by_id(page.root(), "wear"), "path", "wear-dots").size(), 2u);
}

}  // namespace
