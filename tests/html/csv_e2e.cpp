// battrep-html --csv: each file parsed back field by field, the days against
// battrep -4's rows and the true means worked out here from the records,
// the charges against logs whose charges are known by construction and the
// sample's, whose rises a look at its record listing shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "html/page_checks.h"

namespace {

// A CSV file's rows, after checking its header (no byte-order mark).
std::vector<std::vector<std::string>> rows_of(const std::string& csv, const std::string& header)
{
    EXPECT_EQ(csv_header(csv), header);
    return csv_rows(csv);
}

// "1997/05/12" of "1997-05-12".
std::string slashed(std::string date)
{
    for (char& c : date)
        c = c == '-' ? '/' : c;
    return date;
}

std::string trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
}

// Seconds of a day listing's "  2分40秒".
long seconds_of_serial_field(const std::string& field)
{
    std::size_t minutes_end = field.find("分");
    return std::stol(field.substr(0, minutes_end)) * 60 +
           std::stol(field.substr(minutes_end + std::string("分").size()));
}

constexpr const char* kDaysHeader =
    "date,main_average,main_highest,main_lowest,sub_average,sub_highest,sub_lowest,records,"
    "running_seconds,serial_seconds";
constexpr const char* kChargesHeader =
    "charge,first_date,first_time,last_date,last_time,days,records,running_seconds,main_first,"
    "main_last,fall_mv_per_hour,serial_seconds";

class HtmlCsvTest : public testing::Test {
protected:
    void SetUp() override
    {
        add_html_program(sandbox);
        sandbox.write_settings("8,17,5\n");
    }

    std::string csv_of(const std::vector<std::string>& args) const
    {
        const ProgramRun run = run_html(sandbox, args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return run.out;
    }

    Sandbox sandbox;
};

// Two days whose running means lie below their true means: 2600, 2605 and
// 2610 mV run to 2604 (2.60) where the mean is 2605 (2.61); 6503, 6506,
// 6509 and 6512 run to 6506 where the mean is 6507.5 (6.51 both, the half
// millivolt cut); the sub averages 3000, 3001 and 3001 run to 3000, mean
// 3000.67 (3.00 both).
const std::vector<LogRecordFields> kTwoDays = {
    {.month = 5,
     .day = 12,
     .hour = 9,
     .minute = 0,
     .main_average = 2600,
     .sub_average = 3000,
     .main_highest = 40,
     .main_lowest = 35,
     .sub_highest = 50,
     .sub_lowest = 48},
    {.month = 5,
     .day = 12,
     .hour = 9,
     .minute = 5,
     .main_average = 2605,
     .sub_average = 3001,
     .main_highest = 42,
     .main_lowest = 30,
     .sub_highest = 49,
     .sub_lowest = 47,
     .serial = 0x21},
    {.month = 5,
     .day = 12,
     .hour = 9,
     .minute = 10,
     .main_average = 2610,
     .sub_average = 3001,
     .main_highest = 41,
     .main_lowest = 36,
     .sub_highest = 52,
     .sub_lowest = 49},
    {.month = 5, .day = 13, .hour = 10, .minute = 0, .main_average = 6503, .sub_average = 2990},
    {.month = 5, .day = 13, .hour = 10, .minute = 5, .main_average = 6506, .sub_average = 2990},
    {.month = 5, .day = 13, .hour = 10, .minute = 10, .main_average = 6509, .sub_average = 2990},
    {.month = 5, .day = 13, .hour = 10, .minute = 15, .main_average = 6512, .sub_average = 2990},
};

TEST_F(HtmlCsvTest, DaysHoldTheDayListingWithTrueMeans)
{
    sandbox.write_log(log_of(kTwoDays));
    const ProgramRun listing_run = sandbox.run({"-4"});
    ASSERT_EQ(listing_run.status, 0);
    const std::vector<std::string> listing = split(utf8_of_sjis(listing_run.out), '\n');
    const auto rows = rows_of(csv_of({"--csv", "days"}), kDaysHeader);
    ASSERT_EQ(rows.size(), listing.size());
    const std::vector<std::string> true_means[] = {{"2.61", "3.00"}, {"6.51", "2.99"}};
    const std::vector<std::string> running_means[] = {{"2.60", "3.00"}, {"6.51", "2.99"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(listing[i]);
        const std::vector<std::string> fields = split(listing[i], ',');
        const std::vector<std::string>& row = rows[i];
        ASSERT_EQ(row.size(), 10u);
        ASSERT_EQ(fields.size(), 9u);
        EXPECT_EQ(slashed(row[0]), fields[0]);
        EXPECT_EQ((std::vector<std::string>{row[1], row[4]}), true_means[i]);
        EXPECT_EQ((std::vector<std::string>{fields[1], fields[4]}), running_means[i]);
        for (std::size_t reading : {2, 3, 5, 6})
            EXPECT_EQ(row[reading], trimmed(fields[reading]));
        EXPECT_EQ(row[7], trimmed(fields[7]));
        EXPECT_EQ(std::stol(row[8]), std::stol(row[7]) * 5 * 60);
        EXPECT_EQ(std::stol(row[9]), seconds_of_serial_field(fields[8]));
    }
}

TEST_F(HtmlCsvTest, ChargesOfAKnownLog)
{
    // Three charges: from the first record, after the battery ran down to
    // 5.80 V overnight, and a top-up of 0.30 V inside a day; the sub battery
    // is replaced on the way, which begins no charge.
    std::vector<LogRecordFields> records;
    auto add = [&records](int day, int hour, int minute, int main, int sub, std::uint8_t serial) {
        records.push_back({.month = 5,
                           .day = day,
                           .hour = hour,
                           .minute = minute,
                           .second = 7,
                           .main_average = static_cast<std::uint16_t>(main),
                           .sub_average = static_cast<std::uint16_t>(sub),
                           .serial = serial});
    };
    add(12, 9, 0, 6800, 2860, 0);
    add(12, 9, 5, 6400, 2855, 0x01);  // a fall is no charge
    add(12, 9, 10, 5800, 3100, 0);    // nor is a new sub battery
    add(13, 8, 0, 6790, 3100, 0);
    add(13, 8, 5, 6700, 3099, 0);
    add(13, 8, 10, 6400, 3098, 0x21);
    add(13, 8, 15, 6700, 3098, 0);
    add(14, 8, 0, 6640, 3098, 0);
    sandbox.write_log(log_of(records));
    const auto rows = rows_of(csv_of({"--csv=charges"}), kChargesHeader);
    const std::vector<std::vector<std::string>> expected = {
        {"1", "1997-05-12", "09:00:07", "1997-05-12", "09:10:07", "1", "3", "900", "6.80", "5.80",
         "4000.0", "20"},
        {"2", "1997-05-13", "08:00:07", "1997-05-13", "08:10:07", "1", "3", "900", "6.79", "6.40",
         "1560.0", "60"},
        {"3", "1997-05-13", "08:15:07", "1997-05-14", "08:00:07", "2", "2", "600", "6.70", "6.64",
         "360.0", "0"},
    };
    EXPECT_EQ(rows, expected);
    // A higher threshold keeps the top-up in the charge before it.
    const auto merged =
        rows_of(csv_of({"--charge-rise", "0.5", "--csv", "charges"}), kChargesHeader);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[1][4], "08:00:07");
    EXPECT_EQ(merged[1][6], "5");
    EXPECT_EQ(merged[1][11], "60");
}

TEST_F(HtmlCsvTest, TheSamplesCharges)
{
    std::filesystem::copy_file(std::string(BATTREP_SOURCE_DIR) + "/examples/battlog.log",
                               sandbox.path("c/battlog.log"));
    const auto rows = rows_of(csv_of({"--csv", "charges"}), kChargesHeader);
    // The sample's main average rises three times by far more than noise:
    // 5.82 to 6.79 V on 05/23, 6.40 to 6.76 on 05/27 (a top-up between two
    // uses of one day) and 5.81 to 6.88 on 06/06.
    std::vector<std::string> starts;
    for (const std::vector<std::string>& row : rows)
        starts.push_back(row[1] + " " + row[2] + " " + row[8]);
    EXPECT_EQ(starts,
              (std::vector<std::string>{"1997-05-12 10:31:16 6.81", "1997-05-23 16:22:49 6.79",
                                        "1997-05-27 18:27:35 6.76", "1997-06-06 14:41:22 6.88"}));
    EXPECT_EQ(rows.back()[3] + " " + rows.back()[4], "1997-06-08 17:20:20");
}

TEST_F(HtmlCsvTest, DatesAndMonthsAreIso)
{
    // A year below 1000 is written with its zeros; a malformed date of day
    // 0 stands as its month alone in the days, and has no month of its own.
    sandbox.write_log(log_of({{.year = 999, .month = 12, .day = 31, .hour = 9},
                              {.year = 1997, .month = 1, .day = 0, .hour = 9},
                              {.year = 1997, .month = 5, .day = 12, .hour = 9}}));
    std::vector<std::string> dates, months;
    for (const std::vector<std::string>& row : rows_of(csv_of({"--csv", "days"}), kDaysHeader))
        dates.push_back(row[0]);
    for (const std::vector<std::string>& row : csv_rows(csv_of({"--csv", "months"})))
        months.push_back(row[0]);
    EXPECT_EQ(dates, (std::vector<std::string>{"0999-12-31", "1997-01", "1997-05-12"}));
    EXPECT_EQ(months, (std::vector<std::string>{"0999-12", "1997-05"}));
}

TEST_F(HtmlCsvTest, EmptyLogGivesTheHeaderAlone)
{
    sandbox.write_log("");
    EXPECT_EQ(csv_of({"--csv", "days"}), std::string(kDaysHeader) + "\n");
    EXPECT_EQ(csv_of({"--csv", "charges"}), std::string(kChargesHeader) + "\n");
}

TEST_F(HtmlCsvTest, OutputFileHoldsTheSameBytes)
{
    sandbox.write_log(log_of(kTwoDays));
    const std::string csv = csv_of({"--csv", "days"});
    EXPECT_EQ(csv_of({"--csv", "days", "-o", sandbox.path("days.csv")}), "");
    std::ifstream file(sandbox.path("days.csv"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), csv);
}

}  // namespace
