#include "report/table.h"

#include <cstdint>

#include "report/figures.h"
#include "report/line.h"

// The table is 57 columns wide on screen, where each Japanese character
// takes two, in Shift-JIS and in UTF-8 alike. Its columns: date 10, six
// volts of 4, record count 4, serial-use time 9, with a bar before each and
// one at the end.

// +----------+--------------+--------------+----+---------+
constexpr std::string_view kTableRule = "+----------+--------------+--------------+----+---------+";
// +-------------------------------------------------------+
constexpr std::string_view kFooterRule =
    "+-------------------------------------------------------+";

namespace {

void print_table_header(Output& out, const ReportTexts& texts)
{
    for (std::string_view line :
         {kTableRule, texts.header_groups, texts.header_date, texts.header_columns, kTableRule})
        put_line(out, line);
}

// `line` with a day's fields appended: date, six volts, record count and
// serial-use time, with `separator` between them and the time units of
// `texts`. By value, so that the line stays in registers.
Line append_day_fields(Line line, const DayEntry& day, char separator_character,
                       const ReportTexts& texts)
{
    std::string_view separator(&separator_character, 1);
    append_date(line, day.date);
    append_battery_volts(line, day.battery, separator);
    append_text(line, separator);
    append_record_count(line, static_cast<std::int64_t>(day.record_count));
    append_text(line, separator);
    append_serial_time(line, static_cast<std::int64_t>(day.serial_units), texts.minutes,
                       texts.seconds);
    return line;
}

void print_table_row(Output& out, const DayEntry& day, const ReportTexts& texts)
{
    Line line = start_line(out);
    append_text(line, "|");
    line = append_day_fields(line, day, '|', texts);
    append_text(line, "|");
    end_line(out, line);
}

// The widths of the whole units of the two total lines: hours "%2d",
// serial-use minutes "%3d".
constexpr int kRunningHoursWidth = 2;
constexpr int kSerialMinutesWidth = 3;

// A total line: a total in sixtieths (minutes, or seconds), written as whole
// units and sixtieths, then whole in brackets, between `texts`.
void put_total_line(Output& out, const FooterLineTexts& texts, int units_width, std::int64_t total)
{
    Line line = start_line(out);
    append_text(line, texts.label);
    append_number(line, total / 60, units_width);
    append_text(line, texts.after_units);
    append_number(line, total % 60, 2);
    append_text(line, texts.open);
    append_number(line, total, 5);
    append_text(line, texts.close);
    end_line(out, line);
}

void print_usage_totals(Output& out, const UsageTotals& totals, int interval,
                        const ReportTexts& texts)
{
    put_line(out, kTableRule);
    put_total_line(out, texts.running_time, kRunningHoursWidth, totals.record_total * interval);
    put_total_line(out, texts.serial_time, kSerialMinutesWidth,
                   serial_seconds(totals.serial_units));
    put_line(out, kFooterRule);
}

}  // namespace

void print_daily_table(Output& out, const DayList& list, const WindowSettings& window,
                       const ReportTexts& texts)
{
    print_table_header(out, texts);
    for (const DayEntry& day : list.days) {
        if (out.failed)
            return;
        print_table_row(out, day, texts);
    }
    print_usage_totals(out, usage_totals(list), window.interval, texts);
}

void print_day_listing(Output& out, const DayList& list, const ReportTexts& texts)
{
    for (const DayEntry& day : list.days) {
        if (out.failed)
            return;
        Line line = start_line(out);
        line = append_day_fields(line, day, ',', texts);
        end_line(out, line);
    }
}
