#include "report/table.h"

#include <cstdint>

#include "report/figures.h"
#include "report/line.h"

// The table is 57 columns wide on a Shift-JIS screen, where each Japanese
// character takes two. Its columns: date 10, six volts of 4, record count 4,
// serial-use time 9, with a bar before each and one at the end.

// +----------+--------------+--------------+----+---------+
constexpr std::string_view kTableRule = "+----------+--------------+--------------+----+---------+";
// |          |メインバッテリ| サブバッテリ |記録|シリアル |
constexpr std::string_view kHeaderGroups =
    "|          |\x83\x81\x83\x43\x83\x93\x83\x6F\x83\x62\x83\x65\x83\x8A| "
    "\x83\x54\x83\x75\x83\x6F\x83\x62\x83\x65\x83\x8A |\x8B\x4C\x98\x5E|\x83\x56\x83\x8A\x83\x41\x83\x8B |";
// |   日付   +--------------+--------------+    |   IR    |
constexpr std::string_view kHeaderDate = "|   \x93\xFA\x95\x74   +--------------+--------------+    |   IR    |";
// |          |平均|最大|最小|平均|最大|最小|回数|使用時間 |
constexpr std::string_view kHeaderColumns =
    "|          |\x95\xBD\x8B\xCF|\x8D\xC5\x91\xE5|\x8D\xC5\x8F\xAC|\x95\xBD\x8B\xCF|\x8D\xC5\x91\xE5|"
    "\x8D\xC5\x8F\xAC|\x89\xF1\x90\x94|\x8E\x67\x97\x70\x8E\x9E\x8A\xD4 |";

constexpr std::string_view kMinutes = "\x95\xAA";  // 分
constexpr std::string_view kSeconds = "\x95\x62";  // 秒

// |   ＬＸ使用時間    ：約  %2d 時間 %2d 分( %5d 分)      |
constexpr std::string_view kRunningTimeLabel =
    "|   \x82\x6B\x82\x77\x8E\x67\x97\x70\x8E\x9E\x8A\xD4    \x81\x46\x96\xF1  ";
constexpr std::string_view kHours = " \x8E\x9E\x8A\xD4 ";     // " 時間 "
constexpr std::string_view kMinutesOpen = " \x95\xAA( ";      // " 分( "
constexpr std::string_view kMinutesClose = " \x95\xAA)      |";  // " 分)      |"
// |   シリアル使用時間：約 %3d 分   %2d 秒( %5d 秒)      |
constexpr std::string_view kSerialTimeLabel =
    "|   \x83\x56\x83\x8A\x83\x41\x83\x8B\x8E\x67\x97\x70\x8E\x9E\x8A\xD4\x81\x46\x96\xF1 ";
constexpr std::string_view kSerialMinutes = " \x95\xAA   ";     // " 分   "
constexpr std::string_view kSecondsOpen = " \x95\x62( ";        // " 秒( "
constexpr std::string_view kSecondsClose = " \x95\x62)      |";  // " 秒)      |"
// +-------------------------------------------------------+
constexpr std::string_view kFooterRule = "+-------------------------------------------------------+";

namespace {

void print_table_header(Output& out)
{
    for (std::string_view line : {kTableRule, kHeaderGroups, kHeaderDate, kHeaderColumns, kTableRule})
        put_line(out, line);
}

// Appends a day's fields: date, six volts, record count and serial-use
// time, with `separator` between them.
inline void append_day_fields(Line& line, const DayEntry& day, char separator_character)
{
    std::string_view separator(&separator_character, 1);
    append_date(line, day.date);
    append_battery_volts(line, day.battery, separator);
    append_text(line, separator);
    append_record_count(line, static_cast<std::int64_t>(day.record_count));
    append_text(line, separator);
    append_serial_time(line, static_cast<std::int64_t>(day.serial_units), kMinutes, kSeconds);
}

void print_table_row(Output& out, const DayEntry& day)
{
    Line line = start_line(out);
    append_text(line, "|");
    append_day_fields(line, day, '|');
    append_text(line, "|");
    end_line(out, line);
}

// The texts around the three numbers of a total line: a total in sixtieths
// (minutes, or seconds), written as whole units and sixtieths, then whole
// in brackets.
struct TotalLineTexts {
    std::string_view label;
    int units_width;
    std::string_view after_units;
    std::string_view open;   // after the sixtieths
    std::string_view close;  // after the whole total
};

constexpr TotalLineTexts kRunningTime = {kRunningTimeLabel, 2, kHours, kMinutesOpen, kMinutesClose};
constexpr TotalLineTexts kSerialTime = {kSerialTimeLabel, 3, kSerialMinutes, kSecondsOpen, kSecondsClose};

void put_total_line(Output& out, const TotalLineTexts& texts, std::int64_t total)
{
    Line line = start_line(out);
    append_text(line, texts.label);
    append_number(line, total / 60, texts.units_width);
    append_text(line, texts.after_units);
    append_number(line, total % 60, 2);
    append_text(line, texts.open);
    append_number(line, total, 5);
    append_text(line, texts.close);
    end_line(out, line);
}

void print_usage_totals(Output& out, const UsageTotals& totals, int interval)
{
    put_line(out, kTableRule);
    put_total_line(out, kRunningTime, totals.record_total * interval);
    put_total_line(out, kSerialTime, serial_seconds(totals.serial_units));
    put_line(out, kFooterRule);
}

}  // namespace

void print_daily_table(Output& out, const DayList& list, const WindowSettings& window)
{
    print_table_header(out);
    for (const DayEntry& day : list.days) {
        if (out.failed)
            return;
        print_table_row(out, day);
    }
    print_usage_totals(out, usage_totals(list), window.interval);
}

void print_day_listing(Output& out, const DayList& list)
{
    for (const DayEntry& day : list.days) {
        if (out.failed)
            return;
        Line line = start_line(out);
        append_day_fields(line, day, ',');
        end_line(out, line);
    }
}
