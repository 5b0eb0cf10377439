#include "html/page.h"

#include "html/charts.h"
#include "html/html_text.h"
#include "html/page_figures.h"
#include "report/figures.h"
#include "report/line.h"
#include "report/texts.h"

namespace {

constexpr std::string_view kStyle = R"(<style>
body{font-family:"Noto Sans CJK JP","Hiragino Sans","Yu Gothic",Meiryo,sans-serif;margin:1.5em auto;max-width:1140px;padding:0 1em;color:#222;background:#fff;line-height:1.4}
h1{font-size:1.6em;margin:.2em 0}
h2{font-size:1.2em;border-bottom:1px solid #ccc;padding-bottom:.2em;margin-top:1.8em}
.en{color:#666;font-weight:normal;font-size:.85em}
.summary{display:grid;grid-template-columns:max-content auto;gap:.2em 1.2em;margin:0}
.summary dt{font-weight:bold}
.summary dd{margin:0}
.empty{font-size:1.2em}
svg{display:block;max-width:100%;height:auto;margin:.6em 0}
svg text{font-size:11px;fill:#333}
svg .en{fill:#666}
.panel-title{font-size:13px;font-weight:bold}
.legend,.volts-label,.count-label{text-anchor:end}
.date-label{text-anchor:middle}
.grid{stroke:#ddd}
.date-tick,.hour-line{stroke:#999}
.band{fill-opacity:.35}
.average,.average-line{fill:none;vector-effect:non-scaling-stroke}
.average{stroke-width:2}
.average-line{stroke-width:1;stroke-opacity:.5}
.main .band{fill:#1f6fb4}
.main .average,.main .average-line{stroke:#0b3a63}
.sub .band{fill:#d9822b}
.sub .average,.sub .average-line{stroke:#7a3e06}
.idle{fill:#eceff1}
.running{fill:#43a047}
.serial{fill:#fb8c00}
.bar{fill:#43a047}
.key span{display:inline-block;width:.9em;height:.9em;margin:0 .3em 0 1em;vertical-align:-.1em}
.key .idle{background:#eceff1;border:1px solid #ccc}
.key .running{background:#43a047}
.key .serial{background:#fb8c00}
.day-table{border-collapse:collapse;font-variant-numeric:tabular-nums}
.day-table th,.day-table td{border:1px solid #bbb;padding:.1em .5em}
.day-table th{background:#f3f5f7;font-weight:normal}
.day-table td{text-align:right;white-space:pre}
.day-table tfoot th{text-align:left}
</style>
)";

void put_head(Output& out, std::string_view log_path)
{
    put_text(out, "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                  "<title>バッテリ記録 Battery log: ");
    put_escaped(out, log_path);
    put_text(out, "</title>\n");
    put_text(out, kStyle);
    put_text(out, "</head>\n<body>\n<h1>バッテリ記録 <span class=\"en\">Battery log</span></h1>\n");
}

// A section's start: its heading in Japanese with the English beside it.
void put_section_start(Output& out, std::string_view id, std::string_view japanese,
                       std::string_view english)
{
    put_text(out, "<section id=\"");
    put_text(out, id);
    put_text(out, "\">\n<h2>");
    put_text(out, japanese);
    put_text(out, " <span class=\"en\">");
    put_text(out, english);
    put_text(out, "</span></h2>\n");
}

void put_term(Output& out, std::string_view japanese, std::string_view english)
{
    put_text(out, "<dt>");
    put_text(out, japanese);
    put_text(out, " <span class=\"en\">");
    put_text(out, english);
    put_text(out, "</span></dt><dd>");
}

// A total in sixtieths as the totals footer gives it: "約 141 時間 40 分
// (8500 分)" for running minutes, "約 398 分 0 秒 (23880 秒)" for seconds.
void put_total(Output& out, std::int64_t total, std::string_view units, std::string_view sixtieths)
{
    put_text(out, "約 ");
    put_number(out, total / 60);
    put_text(out, units);
    put_number(out, total % 60);
    put_text(out, sixtieths);
    put_text(out, " (");
    put_number(out, total);
    put_text(out, sixtieths);
    put_text(out, ")");
}

void put_running_time(Output& out, const PageFigures& figures, const WindowSettings& window)
{
    put_total(out, figures.totals.record_total * window.interval, " 時間 ", " 分");
}

void put_serial_time(Output& out, const PageFigures& figures)
{
    put_total(out, figures.totals.serial_units * kSerialUnitSeconds, " 分 ", " 秒");
}

void put_summary(Output& out, const PageInput& input, const PageFigures& figures)
{
    put_section_start(out, "summary", "概要", "Summary");
    put_text(out, "<dl class=\"summary\">\n");
    put_term(out, "ログ", "Log");
    put_text(out, "<code class=\"log-path\">");
    put_escaped(out, input.log_path);
    put_text(out, "</code></dd>\n");
    if (!input.list.days.empty()) {
        put_term(out, "最初の日付", "First date");
        put_date(out, input.list.days.front().date);
        put_text(out, "</dd>\n");
        put_term(out, "最後の日付", "Last date");
        put_date(out, input.list.days.back().date);
        put_text(out, "</dd>\n");
    }
    put_term(out, "日数", "Days");
    put_number(out, figures.totals.days);
    put_text(out, "</dd>\n");
    put_term(out, "記録回数", "Records");
    put_number(out, figures.totals.record_total);
    put_text(out, "</dd>\n");
    put_term(out, "時間帯", "Window");
    put_number(out, input.window.start_hour);
    put_text(out, ":00〜");
    put_number(out, input.window.end_hour);
    put_text(out, ":59</dd>\n");
    put_term(out, "記録間隔", "Interval");
    put_number(out, input.window.interval);
    put_text(out, " 分</dd>\n");
    put_term(out, "ＬＸ使用時間", "LX running time");
    put_running_time(out, figures, input.window);
    put_text(out, "</dd>\n");
    put_term(out, "シリアル使用時間", "Serial use");
    put_serial_time(out, figures);
    put_text(out, "</dd>\n</dl>\n</section>\n");
}

constexpr std::string_view kTableHead =
    "<table class=\"day-table\">\n<thead>\n"
    "<tr><th rowspan=\"2\">日付<br><span class=\"en\">Date</span></th>"
    "<th colspan=\"3\">メインバッテリ <span class=\"en\">Main battery (V)</span></th>"
    "<th colspan=\"3\">サブバッテリ <span class=\"en\">Sub battery (V)</span></th>"
    "<th rowspan=\"2\">記録回数<br><span class=\"en\">Records</span></th>"
    "<th rowspan=\"2\">シリアル IR 使用時間<br><span class=\"en\">Serial (IR) "
    "use</span></th></tr>\n"
    "<tr><th title=\"average\">平均</th><th title=\"highest\">最大</th><th "
    "title=\"lowest\">最小</th>"
    "<th title=\"average\">平均</th><th title=\"highest\">最大</th><th "
    "title=\"lowest\">最小</th></tr>\n"
    "</thead>\n<tbody>\n";

// The day's row, its fields as the day listing writes them, in two lines
// of fields: the date and the six volts (at most 13 + 6 * (9 + 7) bytes),
// then the record count and the serial-use time.
void put_table_row(Output& out, const DayEntry& day)
{
    constexpr std::string_view kBetweenCells = "</td><td>";
    LineRoom volts_room, counts_room;
    Line volts = line_in(volts_room);
    append_date(volts, day.date);
    append_battery_volts(volts, day.battery, kBetweenCells);
    Line counts = line_in(counts_room);
    append_text(counts, kBetweenCells);
    append_record_count(counts, static_cast<std::int64_t>(day.record_count));
    append_text(counts, kBetweenCells);
    append_serial_time(counts, static_cast<std::int64_t>(day.serial_units), kUtf8Texts.minutes,
                       kUtf8Texts.seconds);
    put_text(out, "<tr><td>");
    put_text(out, line_text(volts));
    put_text(out, line_text(counts));
    put_text(out, "</td></tr>\n");
}

void put_day_table(Output& out, const PageInput& input, const PageFigures& figures)
{
    put_section_start(out, "day-table", "日別集計", "Days");
    put_text(out, kTableHead);
    for (const DayEntry& day : input.list.days)
        put_table_row(out, day);
    put_text(out,
             "</tbody>\n<tfoot>\n<tr><th colspan=\"7\">ＬＸ使用時間 <span class=\"en\">LX running "
             "time</span></th><td colspan=\"2\" class=\"running-time\">");
    put_running_time(out, figures, input.window);
    put_text(
        out,
        "</td></tr>\n<tr><th colspan=\"7\">シリアル使用時間 <span class=\"en\">Serial use</span>"
        "</th><td colspan=\"2\" class=\"serial-time\">");
    put_serial_time(out, figures);
    put_text(out, "</td></tr>\n</tfoot>\n</table>\n</section>\n");
}

void put_charts(Output& out, const PageInput& input, const PageFigures& figures)
{
    put_section_start(out, "battery", "バッテリ電圧", "Battery volts, day by day");
    put_battery_chart(out, input.list.days);
    put_text(out, "</section>\n");
    put_section_start(out, "daily-use", "日別の使用", "Daily use");
    put_text(out,
             "<p class=\"key\"><span class=\"idle\"></span>停止 idle<span class=\"running\"></span>"
             "使用 running<span class=\"serial\"></span>シリアル使用 serial use</p>\n");
    put_daily_use_chart(out, input.list.days, input.window);
    put_text(out, "</section>\n");
    put_section_start(out, "hours-of-use", "時間帯別の使用",
                      "Hours of use: on how many days LX ran");
    put_hours_of_use_chart(out, figures, input.window);
    put_text(out, "</section>\n");
}

}  // namespace

void write_page(Output& out, const PageInput& input)
{
    PageFigures figures = page_figures_of(input.list, input.window);
    put_head(out, input.log_path);
    put_summary(out, input, figures);
    if (input.list.days.empty()) {
        put_text(out, "<p class=\"empty\">記録がありません。<span class=\"en\">The log holds no "
                      "records.</span></p>\n");
    } else {
        put_charts(out, input, figures);
        put_day_table(out, input, figures);
    }
    put_text(out, "</body>\n</html>\n");
}

void write_document(Output& out, const PageInput& input)
{
    if (input.csv == CsvTable::none) {
        write_page(out, input);
        return;
    }
    std::vector<const DayEntry*> days;
    for (const DayEntry& day : input.list.days)
        days.push_back(&day);
    std::vector<MonthFigures> months;
    write_csv(out, input.csv, {days, months, input.history.charges, input.window});
}
