/*
 * Writes the month table, the day table and the totals as HTML, piece by piece. The month table
 * walks the placed days once, folding each into a running month and year that are printed and
 * cleared where the calendar changes, then goes over the full list for the undated and overall
 * rows. The day table keeps the list's order and is split by year when it is long. Rows that stand
 * for a period share put_figures_cells, which closes the heading cell that its caller has left
 * open.
 */
#include "html/page_tables.h"

#include <string_view>

#include "history/calendar.h"
#include "history/true_means.h"
#include "html/figure_text.h"
#include "html/html_text.h"
#include "report/figures.h"
#include "report/line.h"

namespace {

// Over this many days (about three months) the day table is one table per
// year.
constexpr std::size_t kMostUngroupedDays = 92;

// "約 141 時間 40 分 (8500 分)": `total` as `put_split` writes it, then whole
// in `unit`.
void put_total(Output& out, std::int64_t total, void (*put_split)(Output&, std::int64_t),
               std::string_view unit)
{
    // The total comes in the smaller unit, and put_split breaks it up itself: 8500 minutes are 141
    // hours (8460 minutes) and 40 minutes.
    put_text(out, "約 ");
    put_split(out, total);
    put_text(out, " (");
    put_number(out, total);
    put_text(out, unit);
    put_text(out, ")");
}

// --- Month table ---------------------------------------------------------------

constexpr std::string_view kMonthHead =
    "<thead>\n"
    "<tr><th rowspan=\"2\">月<br><span class=\"en\" lang=\"en\">Month</span></th>"
    "<th rowspan=\"2\">日数<br><span class=\"en\" lang=\"en\">Days</span></th>"
    "<th rowspan=\"2\">記録回数<br><span class=\"en\" lang=\"en\">Records</span></th>"
    "<th rowspan=\"2\">ＬＸ使用時間<br><span class=\"en\" lang=\"en\">Running</span></th>"
    "<th rowspan=\"2\">シリアル使用時間<br><span class=\"en\" lang=\"en\">Serial use</span></th>"
    "<th colspan=\"3\">メインバッテリ <span class=\"en\" lang=\"en\">Main battery (V)</span></th>"
    "<th colspan=\"3\">サブバッテリ <span class=\"en\" lang=\"en\">Sub battery "
    "(V)</span></th></tr>\n"
    "<tr><th>最小<br><span class=\"en\" lang=\"en\">Lowest</span></th><th>最大<br><span "
    "class=\"en\" lang=\"en\">Highest</span></th><th>平均<br><span class=\"en\" "
    "lang=\"en\">Mean</span></th><th>最小<br><span class=\"en\" lang=\"en\">Lowest</span></th>"
    "<th>最大<br><span class=\"en\" lang=\"en\">Highest</span></th><th>平均<br><span "
    "class=\"en\" lang=\"en\">Mean</span></th></tr>\n"
    "</thead>\n<tbody>\n";

// A row of the period's figures, headed by `heading`, which the caller has
// written after "<tr class=...><th>".
void put_figures_cells(Output& out, const PeriodFigures& period, const WindowSettings& window)
{
    BatteryFigures battery = battery_of(period);
    put_text(out, "</th><td>");
    put_number(out, period.days);
    put_text(out, "</td><td>");
    put_number(out, period.records);
    put_text(out, "</td><td class=\"running\">");
    // Each record stands for one interval of running, in minutes: 6 records at an interval of 10
    // make 60 minutes, or 1 hour.
    put_hours_and_minutes(out, period.records * window.interval);
    put_text(out, "</td><td class=\"serial\">");
    put_minutes_and_seconds(out, serial_seconds(period.serial_units));
    // The separator goes before each of the six volts, the first included, so it also closes the
    // serial cell and nothing is written between the two calls.
    put_battery_volts(out, battery, BatteryOrder::lowest_first, "</td><td>");
    put_text(out, "</td></tr>\n");
}

void put_month_row(Output& out, std::int64_t month_index, const PeriodFigures& month,
                   const WindowSettings& window)
{
    put_text(out, "<tr class=\"month\"><th>");
    put_year_month(out, month_index, MonthStyle::page);
    put_figures_cells(out, month, window);
}

void put_year_row(Output& out, std::int64_t year, const PeriodFigures& figures,
                  const WindowSettings& window)
{
    put_text(out, "<tr class=\"year\"><th>");
    put_number(out, year);
    put_text(out, " 年計 <span class=\"en\" lang=\"en\">year</span>");
    put_figures_cells(out, figures, window);
}

// --- Day table -------------------------------------------------------------------

constexpr std::string_view kDayHead =
    "<thead>\n"
    "<tr><th rowspan=\"2\">日付<br><span class=\"en\" lang=\"en\">Date</span></th>"
    "<th colspan=\"3\">メインバッテリ <span class=\"en\" lang=\"en\">Main battery (V)</span></th>"
    "<th colspan=\"3\">サブバッテリ <span class=\"en\" lang=\"en\">Sub battery (V)</span></th>"
    "<th rowspan=\"2\">記録回数<br><span class=\"en\" lang=\"en\">Records</span></th>"
    "<th rowspan=\"2\">シリアル IR 使用時間<br><span class=\"en\" lang=\"en\">Serial (IR) "
    "use</span></th></tr>\n"
    "<tr><th>平均<br><span class=\"en\" lang=\"en\">Average</span></th><th>最大<br><span "
    "class=\"en\" lang=\"en\">Highest</span></th><th>最小<br><span class=\"en\" "
    "lang=\"en\">Lowest</span></th><th>平均<br><span class=\"en\" lang=\"en\">Average</span></th>"
    "<th>最大<br><span class=\"en\" lang=\"en\">Highest</span></th><th>最小<br><span "
    "class=\"en\" lang=\"en\">Lowest</span></th></tr>\n"
    "</thead>\n<tbody>\n";

// The closing div belongs to the scrolling box around the table, so each put_table_start needs
// exactly one such ending.
constexpr std::string_view kTableEnd = "</tbody>\n</table></div>\n";

// The day's row, its date, volts and record count as the day listing
// writes them, in two lines of fields (the date and the six volts, at most
// 13 + 6 * (9 + 7) bytes, then the record count), and its serial-use time
// as every duration of the page.
void put_day_row(Output& out, const DayEntry& day)
{
    // These are the 9 bytes in the sum above, which comes to 13 + 6 * 16 = 109 bytes for the first
    // line. A longer separator takes up its extra length six times over in that line.
    constexpr std::string_view kBetweenCells = "</td><td>";
    LineRoom volts_room, counts_room;
    Line volts = line_in(volts_room);
    append_date(volts, day.date);
    append_battery_volts(volts, page_battery_of(day), kBetweenCells);
    Line counts = line_in(counts_room);
    append_text(counts, kBetweenCells);
    append_record_count(counts, static_cast<std::int64_t>(day.record_count));
    append_text(counts, kBetweenCells);
    put_text(out, "<tr><td>");
    put_text(out, line_text(volts));
    put_text(out, line_text(counts));
    put_minutes_and_seconds(out, serial_seconds(static_cast<std::int64_t>(day.serial_units)));
    put_text(out, "</td></tr>\n");
}

// The days of `list` from `first` up to the first of another year, as one
// <details> with a table of its own. Returns where it stopped.
std::size_t put_year_group(Output& out, const DayList& list, std::size_t first)
{
    // A group is a run of neighbouring days with the same year, not every day of that year: days
    // of 2001, 2001, 2002 and 2001 make three groups. The caller passes a valid index, so the loop
    // moves at least one day on and the caller's own loop comes to an end.
    std::size_t end = first;
    while (end < list.days.size() && list.days[end].date.year == list.days[first].date.year)
        ++end;
    // The end of the list is reached only by the final group, and that is what leaves the last
    // fold open.
    put_year_fold_start(out, list.days[first].date.year, end - first, " 日 days",
                        end == list.days.size());
    put_table_start(out, "day-table", "日別集計", "Days", list.days[first].date.year);
    put_text(out, kDayHead);
    for (std::size_t i = first; i < end; ++i)
        put_day_row(out, list.days[i]);
    put_text(out, kTableEnd);
    put_text(out, "</details>\n");
    return end;
}

}  // namespace

void put_running_time(Output& out, std::int64_t records, const WindowSettings& window)
{
    // Records times the interval gives minutes: 850 records at an interval of 10 are 8500 minutes.
    put_total(out, records * window.interval, put_hours_and_minutes, " 分");
}

void put_serial_time(Output& out, std::int64_t serial_units)
{
    put_total(out, serial_seconds(serial_units), put_minutes_and_seconds, " 秒");
}

void put_month_table(Output& out, const DayList& list, const PlacedDays& placed,
                     const WindowSettings& window)
{
    put_table_start(out, "month-table", "月別集計", "Months", 0);
    put_text(out, kMonthHead);
    // Both periods run side by side over the same days, so a year's figures come from its days and
    // not from its month rows, and the year's mean stays weighted by records.
    PeriodFigures month, year;
    for (std::size_t i = 0; i < placed.days.size(); ++i) {
        const DayEntry& day = *placed.days[i].day;
        add_to_period(month, day);
        add_to_period(year, day);
        bool last = i + 1 == placed.days.size();
        // A row is due once its last day has been added, so the loop looks ahead to the next day.
        // The pointer is null on the final day, and the tests below check last first so that it is
        // not followed then.
        const Date* next = last ? nullptr : &placed.days[i + 1].day->date;
        if (last || month_index_of(*next) != month_index_of(day.date)) {
            put_month_row(out, month_index_of(day.date), month, window);
            // Setting the day count back to zero also makes add_to_period take the next day's
            // extremes afresh.
            month = {};
        }
        // This test comes after the month's, so that a year's line stands below its last month.
        // With 31 December followed by 1 January, December's row is written first and the year's
        // line next.
        if (last || next->year != day.date.year) {
            put_year_row(out, day.date.year, year, window);
            year = {};
        }
    }
    // Days without a calendar date are not among the placed days and have had no row so far. They
    // are gathered from the full list here and counted in the overall row too, so that row can
    // exceed the sum of the year lines.
    PeriodFigures undated, all;
    for (const DayEntry& day : list.days) {
        add_to_period(all, day);
        if (!is_calendar_date(day.date))
            add_to_period(undated, day);
    }
    // battery_of divides by the number of records, so this row is written only when a day went
    // into it.
    if (undated.days > 0) {
        put_text(
            out,
            "<tr class=\"undated\"><th>暦にない日付 <span class=\"en\" lang=\"en\">no calendar "
            "date</span>");
        put_figures_cells(out, undated, window);
    }
    put_text(out, "</tbody>\n<tbody class=\"totals\">\n<tr class=\"total\"><th>合計 <span "
                  "class=\"en\" lang=\"en\">all days</span>");
    put_figures_cells(out, all, window);
    put_text(out, kTableEnd);
}

void put_day_table(Output& out, const DayList& list, const PageFigures& figures,
                   const WindowSettings& window)
{
    // A list of 92 days still makes one table, and one of 93 is split.
    if (list.days.size() > kMostUngroupedDays) {
        // The loop has no step of its own: put_year_group returns the index where the next run
        // begins.
        for (std::size_t first = 0; first < list.days.size();)
            first = put_year_group(out, list, first);
    } else {
        put_table_start(out, "day-table", "日別集計", "Days", 0);
        put_text(out, kDayHead);
        for (const DayEntry& day : list.days)
            put_day_row(out, day);
        put_text(out, kTableEnd);
    }
    put_table_start(out, "totals", "合計", "Totals", 0);
    put_text(out, "<thead><tr><th colspan=\"2\">"
                  "合計 <span class=\"en\" lang=\"en\">Totals</span></th></tr></thead>\n<tbody>\n"
                  "<tr><th>ＬＸ使用時間 <span class=\"en\" lang=\"en\">LX running time</span></th>"
                  "<td class=\"running-time\">");
    // The totals were summed beforehand by page_figures_of and are not added up from the rows, so
    // figures must come from the same list as the days above.
    put_running_time(out, figures.totals.record_total, window);
    put_text(
        out,
        "</td></tr>\n<tr><th>シリアル使用時間 <span class=\"en\" lang=\"en\">Serial use</span></th>"
        "<td class=\"serial-time\">");
    put_serial_time(out, figures.totals.serial_units);
    put_text(out, "</td></tr>\n");
    put_text(out, kTableEnd);
}
