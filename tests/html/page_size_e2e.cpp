// How big the page of a long log is: the page of twenty years of records
// one a minute stays within 3 MB (a sixth of it the CSV files of its
// links) and 150,000 elements, a year's within 600 KB, and the page grows
// with the days, not with the records, but for its charges, which come
// with the running hours.
#include <gtest/gtest.h>

#include <string>

#include "html/page_checks.h"

namespace {

class HtmlPageSizeTest : public HtmlPageTest {
protected:
    void SetUp() override
    {
        HtmlPageTest::SetUp();
        sandbox.write_settings(kGeneratedSettings);
    }

    std::string page_of_generated(long days, long records_per_day = 250)
    {
        write_generated_log(sandbox, "c/battlog.log", days, records_per_day);
        return page_of_log();
    }
};

TEST_F(HtmlPageSizeTest, TwentyYears)
{
    const std::string html = page_of_generated(7305);  // 1.8 million records
    EXPECT_LE(html.size(), 3'000'000u);
    const PageDom page(html);
    EXPECT_LE(find_all(page.root(), "").size(), 150'000u);
    EXPECT_EQ(page.error_count(), 0);
    EXPECT_EQ(find_all(page.root(), "use", "cell").size(), 7305u);
    EXPECT_EQ(day_table_rows(page).size(), 7305u);
    // One table of days a year, the last one open, and so of the charges
    // (some 30 a year).
    const std::vector<const GumboNode*> years =
        find_all(find_by_id(page.root(), "days"), "details", "year");
    ASSERT_EQ(years.size(), 20u);
    for (std::size_t i = 0; i < years.size(); ++i)
        EXPECT_EQ(has_attribute(years[i], "open"), i + 1 == years.size()) << i;
    EXPECT_EQ(find_all(years.back(), "tr").size(), 2u + 365u);
    const std::vector<const GumboNode*> charge_years =
        find_all(find_by_id(page.root(), "charges"), "details", "year");
    ASSERT_EQ(charge_years.size(), 20u);
    EXPECT_TRUE(has_attribute(charge_years.back(), "open"));
    EXPECT_FALSE(has_attribute(charge_years.front(), "open"));
}

TEST_F(HtmlPageSizeTest, OneYear) { EXPECT_LE(page_of_generated(365).size(), 600'000u); }

// The page without its charges section.
std::string without_charges(const std::string& html)
{
    std::size_t start = html.find("<section id=\"charges\"");
    std::size_t end = html.find("</section>", start);
    EXPECT_NE(end, std::string::npos);
    return html.substr(0, start) + html.substr(end);
}

// Ten times the records on the same days: the page's size changes only by
// the digits of the larger counts.
TEST_F(HtmlPageSizeTest, SizeGrowsWithTheDays)
{
    const std::size_t few = without_charges(page_of_generated(365, 25)).size();
    const std::size_t many = without_charges(page_of_generated(365, 250)).size();
    EXPECT_LT(many, few + few / 20) << few << " " << many;
}

}  // namespace
