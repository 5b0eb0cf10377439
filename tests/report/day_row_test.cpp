/*
 * Compares the row of the daily table and the line of the day listing with text built by printf,
 * over many random days. A random day goes into a one-day list, both printers write that list into
 * a string, and the expected fields are joined with commas for the listing or bars for the table.
 * Only the table's row is cut out and compared, so its header and totals play no part here.
 */
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "report/table.h"
#include "report/volts.h"
#include "support/captured_output.h"
#include "support/printf_reference.h"
#include "support/sjis.h"

namespace {

// The day's fields as printf writes them, `separator` between them, 分 and
// 秒 in Shift-JIS or in UTF-8.
std::string fields_by_printf(const DayEntry& d, char separator, bool utf8)
{
    // The product stays within 64 bits because random_day keeps the units below INT64_MAX / 20. As
    // an example, 25 units are 500 seconds, printed as "  8" minutes and "20" seconds.
    const std::int64_t seconds = d.serial_units * 20;
    char text[256];
    std::snprintf(text, sizeof text, "%4d/%02d/%02d%c%s%c%s%c%s%c%s%c%s%c%s%c%4lld%c%3lld",
                  d.date.year, d.date.month, d.date.day, separator,
                  reference_volts(d.battery.main_average, VoltsUnit::millivolts).c_str(), separator,
                  reference_volts(d.battery.main_highest, VoltsUnit::hundredths).c_str(), separator,
                  reference_volts(d.battery.main_lowest, VoltsUnit::hundredths).c_str(), separator,
                  reference_volts(d.battery.sub_average, VoltsUnit::millivolts).c_str(), separator,
                  reference_volts(d.battery.sub_highest, VoltsUnit::hundredths).c_str(), separator,
                  reference_volts(d.battery.sub_lowest, VoltsUnit::hundredths).c_str(), separator,
                  static_cast<long long>(d.record_count), separator,
                  static_cast<long long>(seconds / 60));
    char seconds_text[8];
    std::snprintf(seconds_text, sizeof seconds_text, "%2lld", static_cast<long long>(seconds % 60));
    std::string fields = text;
    fields += utf8 ? "分" : sjis("分");
    fields += seconds_text;
    fields += utf8 ? "秒" : sjis("秒");
    return fields;
}

// Days of every figure, counts up to 19 digits among them.
DayEntry random_day(std::mt19937_64& random)
{
    DayEntry d{};
    // The largest year is 165 * 100 + 165 = 16665, which fits 16 bits but has five digits, so the
    // four-wide field has to grow.
    d.date.year = static_cast<std::int16_t>(random() % 166 * 100 + random() % 166);
    d.date.month = static_cast<std::int16_t>(random() % 166);
    d.date.day = static_cast<std::int16_t>(random() % 166);
    // The cast keeps the low 16 bits, so negative volts down to -32768 turn up as well.
    d.battery.main_average = static_cast<std::int16_t>(random());
    d.battery.sub_average = static_cast<std::int16_t>(random());
    d.battery.main_highest = static_cast<std::int16_t>(random());
    d.battery.main_lowest = static_cast<std::int16_t>(random());
    d.battery.sub_highest = static_cast<std::int16_t>(random());
    d.battery.sub_lowest = static_cast<std::int16_t>(random());
    // At 18 the limit is 10^18 and the count reaches 9 * 10^18, still below INT64_MAX; at 0 the
    // count is 1 to 9.
    const int digits = static_cast<int>(random() % 19);  // of the record count, at most 19
    std::uint64_t limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    d.record_count = static_cast<std::int64_t>(1 + random() % (limit * 9));
    // Half of the days get ordinary times, at most 39999 units or 13333 minutes, and the others
    // nearly the whole range that can be multiplied by 20.
    d.serial_units =
        static_cast<std::int64_t>(random() % 2 ? random() % 40000 : random() % (INT64_MAX / 20));
    return d;
}

// The sixth line of a daily table: its one row.
std::string table_row(const std::string& table)
{
    std::size_t start = 0;
    for (int line = 0; line < 5; ++line)
        start = table.find('\n', start) + 1;
    // The newline is part of the row, so the comparison also proves that nothing follows the
    // closing bar.
    return table.substr(start, table.find('\n', start) + 1 - start);
}

}  // namespace

// Rows are the fields as printf writes them, up to the widest figures a day
// can hold, with the longer UTF-8 units as well.
TEST(DayRows, RandomDaysMatchPrintf)
{
    const WindowSettings window = window_of(8, 17, 1);
    std::mt19937_64 random(20050101);
    for (int i = 0; i < 100000; ++i) {
        // A fresh list with a single day keeps the row on the sixth line of the table.
        DayList list;
        list.days.push_back(random_day(random));
        const DayEntry& d = list.days.front();
        for (bool utf8 : {false, true}) {
            const ReportTexts& texts = utf8 ? kUtf8Texts : kShiftJisTexts;
            ASSERT_EQ(written_by([&](Output& out) { print_day_listing(out, list, texts); }),
                      fields_by_printf(d, ',', utf8) + "\n")
                << "day " << i << (utf8 ? " in UTF-8" : "");
            const std::string table =
                written_by([&](Output& out) { print_daily_table(out, list, window, texts); });
            const std::string table_fields = fields_by_printf(d, '|', utf8);
            ASSERT_EQ(table_row(table), "|" + table_fields + "|\n")
                << "day " << i << (utf8 ? " in UTF-8" : "");
        }
    }
}
