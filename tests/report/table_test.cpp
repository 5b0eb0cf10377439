// The daily table and the day listing written from day figures directly, so
// that rows no log can give (readings between two reading steps) are shown
// exactly as well.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "report/table.h"
#include "settings/window.h"
#include "support/captured_output.h"
#include "support/sjis.h"

namespace {

// The averages are given in thousandths of a volt and the highest and lowest readings in
// hundredths, so 6512 and 657 come out as 6.51 and 6.57. One serial unit stands for 20 seconds: 25
// units are shown as 8 minutes 20 seconds. Each figure is narrowed to 16 bits except the two
// counts, which keep their full value.
DayEntry day_of(int year, int month, int day, int main_average, int main_highest, int main_lowest,
                int sub_average, int sub_highest, int sub_lowest, int records, int serial_units)
{
    // The braces zero the whole entry, so a field that is not set below reads as 0 rather than as
    // leftover memory.
    DayEntry e{};
    e.date.year = static_cast<std::int16_t>(year);
    e.date.month = static_cast<std::int16_t>(month);
    e.date.day = static_cast<std::int16_t>(day);
    e.battery.main_average = static_cast<std::int16_t>(main_average);
    e.battery.main_highest = static_cast<std::int16_t>(main_highest);
    e.battery.main_lowest = static_cast<std::int16_t>(main_lowest);
    e.battery.sub_average = static_cast<std::int16_t>(sub_average);
    e.battery.sub_highest = static_cast<std::int16_t>(sub_highest);
    e.battery.sub_lowest = static_cast<std::int16_t>(sub_lowest);
    e.record_count = records;
    e.serial_units = serial_units;
    return e;
}

const DayEntry kMay14 = day_of(1997, 5, 14, 6512, 657, 612, 3010, 305, 298, 96, 25);
const DayEntry kMay15 = day_of(1997, 5, 15, 6480, 651, 598, 3004, 303, 297, 12, 0);

// Keeps the order of the arguments, which is the order the expected rows are written in.
DayList list_of(std::initializer_list<DayEntry> days)
{
    DayList list;
    for (const DayEntry& day : days)
        list.days.push_back(day);
    return list;
}

// The two sets of texts, each with the conversion of a readable UTF-8
// expectation into what that set writes.
struct TextsCase {
    const char* name;
    const ReportTexts& texts;
    // Turns the one expected text, written as UTF-8 in this source, into the bytes of the set
    // under test, so that both sets share a single literal.
    std::string (*expected)(const std::string& utf8);
};

// Returns its argument unchanged; it exists so that the UTF-8 case can fill the same function
// pointer as the Shift-JIS one.
std::string as_utf8(const std::string& utf8) { return utf8; }

const TextsCase kTextsCases[] = {
    {"Shift-JIS", kShiftJisTexts, sjis},
    {"UTF-8", kUtf8Texts, as_utf8},
};

// The window 8 to 17 at the interval 5, and at 1.
const WindowSettings kEvery5Minutes = window_of(8, 17, 5);
// At the interval 1 each record counts as one minute, so a record count can be read directly as
// minutes of use.
const WindowSettings kEveryMinute = window_of(8, 17, 1);

}  // namespace

TEST(DailyTable, TwoDaysOfMayWithTheirTotals)
{
    for (const TextsCase& c : kTextsCases) {
        SCOPED_TRACE(c.name);
        std::string table = written_by([&](Output& out) {
            print_daily_table(out, list_of({kMay14, kMay15}), kEvery5Minutes, c.texts);
        });
        // The footer follows from the two days: 96 + 12 records at 5 minutes each are 540 minutes,
        // or 9 hours 0 minutes, and 25 + 0 serial units are 500 seconds, or 8 minutes 20 seconds.
        EXPECT_EQ(table, c.expected("+----------+--------------+--------------+----+---------+\n"
                                    "|          |メインバッテリ| サブバッテリ |記録|シリアル |\n"
                                    "|   日付   +--------------+--------------+    |   IR    |\n"
                                    "|          |平均|最大|最小|平均|最大|最小|回数|使用時間 |\n"
                                    "+----------+--------------+--------------+----+---------+\n"
                                    "|1997/05/14|6.51|6.57|6.12|3.01|3.05|2.98|  96|  8分20秒|\n"
                                    "|1997/05/15|6.48|6.51|5.98|3.00|3.03|2.97|  12|  0分 0秒|\n"
                                    "+----------+--------------+--------------+----+---------+\n"
                                    "|   ＬＸ使用時間    ：約   9 時間  0 分(   540 分)      |\n"
                                    "|   シリアル使用時間：約   8 分   20 秒(   500 秒)      |\n"
                                    "+-------------------------------------------------------+\n"));
    }
}

TEST(DayListing, TwoDaysOfMay)
{
    for (const TextsCase& c : kTextsCases) {
        SCOPED_TRACE(c.name);
        std::string listing = written_by([&](Output& out) {
            print_day_listing(out, list_of({kMay14, kMay15}), c.texts);
        });
        // The listing takes no window and has no totals, so the record count stands as it is,
        // padded to four columns, and the interval plays no part.
        EXPECT_EQ(listing, c.expected("1997/05/14,6.51,6.57,6.12,3.01,3.05,2.98,  96,  8分20秒\n"
                                      "1997/05/15,6.48,6.51,5.98,3.00,3.03,2.97,  12,  0分 0秒\n"));
    }
}

// Every table line is 57 columns wide on a Shift-JIS screen, where a
// double-byte character takes two columns: as many bytes as columns.
TEST(DailyTable, EveryLineIs57ColumnsWide)
{
    std::string table = written_by([](Output& out) {
        print_daily_table(out, list_of({kMay14}), kEvery5Minutes, kShiftJisTexts);
    });
    std::size_t start = 0;
    // The newline is left out of the measured width, and the failure message is turned into UTF-8
    // so that the line at fault can be read.
    for (std::size_t end; (end = table.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_EQ(end - start, 57u) << utf8_of_sjis(table.substr(start, end - start));
}

// The totals sum the days: a year of minutes over two days.
TEST(UsageTotals, TotalsBeyond16BitsKeepTheirTrueValue)
{
    // 525000 + 600 records make 525600 minutes, which is 8760 hours, and 39000 + 1000 units make
    // 800000 seconds, which is 13333 minutes 20 seconds. Neither total fits in 16 bits.
    const DayList list = list_of({day_of(1997, 5, 14, 0, 0, 0, 0, 0, 0, 525000, 39000),
                                  day_of(1997, 5, 15, 0, 0, 0, 0, 0, 0, 600, 1000)});
    std::string table = written_by(
        [&](Output& out) { print_daily_table(out, list, kEveryMinute, kShiftJisTexts); });
    // Starts on the table's last newline and steps back over four more, landing on the one that
    // ends the last day row. The text after it is the four footer lines, so the day rows stay out
    // of the comparison.
    std::size_t footer_start = table.size() - 1;
    for (int line = 0; line < 4; ++line)
        footer_start = table.rfind('\n', footer_start - 1);
    std::string footer = table.substr(footer_start + 1);
    EXPECT_EQ(footer, sjis("+----------+--------------+--------------+----+---------+\n"
                           "|   ＬＸ使用時間    ：約  8760 時間  0 分( 525600 分)      |\n"
                           "|   シリアル使用時間：約 13333 分   20 秒( 800000 秒)      |\n"
                           "+-------------------------------------------------------+\n"));
}
