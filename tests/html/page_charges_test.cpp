// The page's parts on the batteries as the page writes them: each warning
// present exactly when its condition holds, the estimate only from three
// complete charges, and the CSV links' data: addresses decoding to the
// bytes of the CSV files themselves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "history/battery_periods.h"
#include "history/history_of.h"
#include "html/page_charges.h"
#include "log/day_list.h"
#include "settings/window.h"
#include "support/log_builder.h"
#include "support/percent_encoding.h"

namespace {

// Renders parts of the page into strings and checks them by searching for exact HTML text. Each
// test makes up log records, turns them into a BatteryHistory through history_of, and passes that
// with a window from window_of to a put_ function whose output captured collects. The CSV test
// also merges the same records into a day list, then compares two captures made from one CsvInput.
// Every captured call uses an Output of its own, so no text carries over between cases.
template <typename Write>
std::string captured(Write write)
{
    std::string text;
    auto out = std::make_unique<Output>();
    capture_output(*out, &text);
    write(*out);
    // Must come before the return: text written but still held in the Output would otherwise be
    // missing from the result.
    flush_output(*out);
    return text;
}

// Resumes one character after each match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// `count` records `minutes` apart on one day, the last one with the given
// lowest reading bytes.
std::vector<LogRecordFields> day_of(int count, int minutes, std::uint8_t main_lowest,
                                    std::uint8_t sub_lowest)
{
    // `count` must be at least 1, since back() on an empty vector is undefined. Times start at
    // 8:00 and the hour never wraps, so the records have to end before midnight: 50 records 5
    // minutes apart end at 12:05.
    std::vector<LogRecordFields> records;
    for (int i = 0; i < count; ++i) {
        int minute = i * minutes;
        // 200 and 60 lie above the bytes the cases use for the last record, so only that last
        // record can bring a reading below a threshold.
        records.push_back(
            {.hour = 8 + minute / 60, .minute = minute % 60, .main_lowest = 200, .sub_lowest = 60});
    }
    records.back().main_lowest = main_lowest;
    records.back().sub_lowest = sub_lowest;
    return records;
}

TEST(PageChargesTest, EachWarningExactlyWhenItsConditionHolds)
{
    // Reading bytes 146 and 147 are 5.57 and 5.60 V; 48 and 49 2.88 and 2.91.
    const struct {
        const char* what;
        // `minutes` is the spacing of the records, `interval` the one the settings claim; the
        // interval warning depends on the two differing.
        int count, minutes, interval;
        std::uint8_t main_lowest, sub_lowest;
        // The full English texts expected; empty means that no warning may appear.
        std::vector<std::string> warnings;
    } cases[] = {
        {"nothing to warn of", 50, 5, 5, 147, 49, {}},
        {"main battery low",
         50,
         5,
         5,
         146,
         49,
         {"The main battery's latest lowest reading, 5.57 V, is below 5.60 V."}},
        {"sub battery low",
         50,
         5,
         5,
         147,
         48,
         {"The sub battery's latest lowest reading, 2.88 V, is below 2.90 V."}},
        {"1-minute records, 5-minute settings",
         50,
         1,
         5,
         147,
         49,
         {"Records are 1 minute apart; the settings say 5 minutes; running times use 5."}},
        {"1-minute records, 1-minute settings", 50, 1, 1, 147, 49, {}},
        {"5-minute records, 1-minute settings",
         50,
         5,
         1,
         147,
         49,
         {"Records are 5 minutes apart; the settings say 1 minute; running times use 1."}},
        {"too few records to tell", 5, 1, 5, 147, 49, {}},
        {"all three",
         50,
         1,
         5,
         146,
         48,
         {"The main battery's latest lowest reading, 5.57 V, is below 5.60 V.",
          "The sub battery's latest lowest reading, 2.88 V, is below 2.90 V.",
          "Records are 1 minute apart; the settings say 5 minutes; running times use 5."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BatteryHistory history =
            history_of(day_of(c.count, c.minutes, c.main_lowest, c.sub_lowest));
        WindowSettings window = window_of(8, 17, c.interval);
        const std::string html =
            captured([&](Output& out) { put_battery_warnings(out, history, window); });
        // The count rules out extra warnings and the searches below rule out missing ones; neither
        // alone would prove the set exact.
        EXPECT_EQ(count_of(html, "<p class=\"warning\">"), c.warnings.size()) << html;
        for (const std::string& warning : c.warnings)
            EXPECT_NE(html.find("<span class=\"en\" lang=\"en\">" + warning + "</span>"),
                      std::string::npos)
                << html;
    }
    // The thresholds are the user's.
    BatteryThresholds raised;
    // Byte 147, 5.60 V, raised no warning in the first case above; with the limit at 5.70 V the
    // same records must.
    raised.main_low = 5700;
    const std::string html = captured([&](Output& out) {
        put_battery_warnings(out, history_of(day_of(50, 5, 147, 49), raised), window_of(8, 17, 5));
    });
    EXPECT_NE(html.find("5.60 V, is below 5.70 V."), std::string::npos) << html;
}

TEST(PageChargesTest, EstimateOnlyFromThreeCompleteCharges)
{
    for (int charges : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(charges);
        std::vector<LogRecordFields> records;
        for (int c = 0; c < charges; ++c) {
            // Each charge is an hour on its own day, falling from 6800 to 6800 - 50 * 11 = 6250
            // mV. The jump back to 6800 mV the next morning starts the next charge.
            for (int i = 0; i < 12; ++i)
                records.push_back({.day = 1 + c,
                                   .hour = 9,
                                   .minute = i * 5,
                                   .main_average = static_cast<std::uint16_t>(6800 - 50 * i)});
        }
        const std::string html = captured(
            [&](Output& out) { put_charge_in_use(out, history_of(records), window_of(8, 17, 5)); });
        // The charge in use is the last one, numbered and dated by `charges`; the "0" before the
        // day holds only for counts below 10.
        EXPECT_NE(html.find("No. " + std::to_string(charges) + ", 1997/01/0" +
                            std::to_string(charges) + " 09:00:00"),
                  std::string::npos)
            << html;
        // Twelve records of 5 minutes make the hour, and the last average, 6250 mV, the 6.25 V.
        EXPECT_NE(html.find("<dd>1 時間 0 分</dd>"), std::string::npos) << html;
        EXPECT_NE(html.find("<dd>6.25 V</dd>"), std::string::npos) << html;
        // The last charge is still in use, so three complete ones take four in the log.
        EXPECT_EQ(html.find("estimate") != std::string::npos, charges >= 4) << html;
    }
}

TEST(PageChargesTest, DataAddressesDecodeToTheCsvFiles)
{
    // Day counts that leave 0, 1 and 2 bytes over a group of three, and
    // 3,000 days, whose rows fill many pieces and buffers.
    for (int days : {0, 1, 2, 3, 4, 5, 3000}) {
        SCOPED_TRACE(days);
        std::vector<LogRecordFields> records;
        for (int d = 0; d < days; ++d)
            records.push_back({.year = 1997 + d / 300,
                               .month = 1 + d / 25 % 12,
                               .day = 1 + d % 25,
                               .main_average = static_cast<std::uint16_t>(6000 + d % 700 * (d % 3)),
                               .serial = static_cast<std::uint8_t>(d)});
        std::string log = log_of(records);
        WindowSettings window = window_of(8, 17, 5);
        DayFolder folder;
        // The size passed is the number of records, not of bytes.
        merge_log_records(folder, reinterpret_cast<const std::uint8_t*>(log.data()), records.size(),
                          column_table(window));
        // Refers into `folder`, which must therefore outlive every use of the list.
        const DayList& list = folder.list;
        // Left empty, as only the days and charges tables are written below.
        std::vector<MonthFigures> months;
        BatteryHistory history = history_of(records);
        CsvInput input = {list, months, periods_in(history.charges, {}), window};
        for (CsvTable table : {CsvTable::days, CsvTable::charges}) {
            const std::string csv = captured([&](Output& out) { write_csv(out, table, input); });
            const std::string address =
                captured([&](Output& out) { put_csv_data_address(out, table, input); });
            const std::string prefix = "data:text/csv;charset=utf-8,";
            // Stops the test here, because substr below would throw on an address shorter than the
            // prefix.
            ASSERT_TRUE(address.starts_with(prefix));
            EXPECT_EQ(decoded_percent(address.substr(prefix.size())), csv);
        }
    }
}

}  // namespace
