/*
 * Turns the days of a log into one HTML page or one CSV file, written piece by piece to an Output.
 * write_document narrows the days to the range; put_document then works out once, in a PageDays,
 * the figures that the sections share, and passes them either to put_page or to the CSV writer.
 * put_page writes the head, the summary and one section after another, and stops after the summary
 * and a line of text when there are no days. Elements opened by one call are often closed by a
 * later one, so the order of the calls is the structure of the page.
 */
#include "html/page.h"

#include "history/battery_periods.h"
#include "history/calendar.h"
#include "html/chart_battery.h"
#include "html/chart_charge_hours.h"
#include "html/chart_heat_map.h"
#include "html/chart_slots.h"
#include "html/html_text.h"
#include "html/page_charges.h"
#include "html/page_figures.h"
#include "html/page_logs.h"
#include "html/page_tables.h"
#include "html/page_wear.h"

namespace {

// Every chart shade stands at 3:1 or more against the background, and
// running against serial use, in both schemes; idle slots are outlined,
// running ones filled. Print is always the light scheme.
constexpr std::string_view kStyle = R"(<style>
:root{color-scheme:light dark;--fg:#222;--bg:#fff;--muted:#666;--rule:#ccc;--grid:#ddd;--tick:#999;--head:#f3f5f7;--cell:#bbb;--idle:#8c8c8c;--run:#03274a;--serial:#d06300;--main:#3991e9;--main-line:#053360;--sub:#d06300;--sub-line:#4f2500;--h0:#4a94df;--h1:#2271c1;--h2:#165298;--h3:#0d3671;--h4:#061e47}
@media screen and (prefers-color-scheme:dark){:root{--fg:#e6e6e6;--bg:#14171a;--muted:#a3a9b0;--rule:#444;--grid:#363c43;--tick:#7d858d;--head:#1f2428;--cell:#4a5058;--idle:#6d6d6d;--run:#a6dcf8;--serial:#9a5c00;--main:#2d77b3;--main-line:#d2ecfa;--sub:#9e6208;--sub-line:#ffd98a;--h0:#376ba5;--h1:#4088cf;--h2:#63a7e3;--h3:#88c6f2;--h4:#c0e8fc}}
body{font-family:"Noto Sans CJK JP","Hiragino Sans","Yu Gothic",Meiryo,sans-serif;margin:1.5em auto;max-width:1140px;padding:0 1em;color:var(--fg);background:var(--bg);line-height:1.4}
h1{font-size:1.6em;margin:.2em 0}
h2{font-size:1.2em;border-bottom:1px solid var(--rule);padding-bottom:.2em;margin-top:1.8em}
h3{font-size:1em;margin:1.2em 0 .4em}
.en{color:var(--muted);font-weight:normal;font-size:.85em}
.summary{display:grid;grid-template-columns:max-content minmax(0,1fr);gap:.2em 1.2em;margin:0}
.summary dt{font-weight:bold}
.summary dd{margin:0;overflow-wrap:anywhere}
.log-files{margin:0;padding-left:1.5em}
.empty{font-size:1.2em}
.warning{border-left:.3em solid #d55e00;background:rgba(213,94,0,.12);padding:.3em .6em;margin:.4em 0;font-weight:bold}
.warning .en{display:block;font-weight:normal}
.charge-in-use{grid-template-columns:minmax(0,16em) minmax(0,1fr);margin-bottom:.8em}
.note{color:var(--muted);font-size:.9em}
.charge-bar{fill:var(--main)}
.charge-bars{stroke:var(--main);fill:none}
.wear-dots{stroke:var(--main);stroke-width:5;stroke-linecap:round;fill:none}
.wear-median{stroke:#d55e00;stroke-width:2;fill:none}
.wear-gap{fill:var(--grid);fill-opacity:.6}
.period-mark{stroke-width:1.5;stroke-dasharray:4 3}
.week .period-mark,.month .period-mark{stroke-width:.75;stroke-dasharray:none;opacity:.4}
.charge-mark{stroke:#d55e00}
.replacement-mark{stroke:#009e73}
.scroll{overflow-x:auto;max-width:100%}
.scroll:focus-visible{outline:2px solid var(--fg);outline-offset:2px}
.calendar{direction:rtl}
.calendar>*{direction:ltr;width:max-content;margin-right:auto}
.panel{display:flex}
.scale-strip{position:sticky;left:0;z-index:1;flex:none;margin-right:-60px;background:var(--bg)}
svg{display:block;margin:.6em 0}
svg text{font-size:11px;fill:var(--fg)}
svg .en{fill:var(--muted)}
.panel-title{font-size:13px;font-weight:bold}
.legend,.volts-label,.count-label,.weekday{text-anchor:end}
.date-label{text-anchor:middle}
.grid{stroke:var(--grid)}
.date-tick,.hour-line,.month-line{stroke:var(--tick)}
.average,.average-line{fill:none;vector-effect:non-scaling-stroke}
.average{stroke-width:2}
.average-line{stroke-width:1.2}
.main .band{fill:var(--main)}
.main .average,.main .average-line{stroke:var(--main-line)}
.sub .band{fill:var(--sub)}
.sub .average,.sub .average-line{stroke:var(--sub-line)}
.idle{fill:none;stroke:var(--idle);shape-rendering:crispEdges}
.running{fill:var(--run)}
.serial{fill:var(--serial)}
.bar{fill:var(--run)}
.h0{fill:var(--h0)}
.h1{fill:var(--h1)}
.h2{fill:var(--h2)}
.h3{fill:var(--h3)}
.h4{fill:var(--h4)}
.year-label{font-weight:bold}
.key svg{display:inline-block;margin:0 .3em 0 1em;vertical-align:-.1em}
.dark-only{display:none}
@media screen and (prefers-color-scheme:dark){.light-only{display:none}.dark-only{display:inline}}
table{border-collapse:collapse;font-variant-numeric:tabular-nums;margin:.4em 0}
caption{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap}
th,td{border:1px solid var(--cell);padding:.1em .5em}
th{background:var(--head);font-weight:normal;word-break:keep-all}
td{text-align:right;white-space:pre}
tbody th{text-align:left;white-space:nowrap}
.month-table .year th,.month-table .year td,.totals th,.totals td{font-weight:bold}
.totals td{white-space:nowrap}
summary{cursor:pointer;font-weight:bold;margin:.4em 0}
@media (max-width:480px){
.summary,.charge-in-use{grid-template-columns:minmax(0,1fr);gap:0}
.summary dd{margin:0 0 .4em}
}
@media print{
:root{color-scheme:light}
body{max-width:none;margin:0;padding:0}
section+section{break-before:page}
#summary+#battery{break-before:auto}
h2,h3,summary,.key{break-after:avoid}
.scroll{overflow:visible}
.calendar>*{width:auto}
.scale-strip,.download{display:none}
svg{max-width:100%;height:auto;break-inside:avoid}
summary{list-style:none;cursor:auto}
summary::-webkit-details-marker{display:none}
details::details-content{content-visibility:visible;display:block}
tr{break-inside:avoid}
thead{display:table-header-group}
table{font-size:8pt}
th,td{padding:0 .3em}
}
</style>
)";

// Writes everything up to the main heading and leaves <body> and <main> open; put_page closes them
// at its very end.
void put_head(Output& out, std::string_view log_path)
{
    put_text(out, "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                  "<meta name=\"color-scheme\" content=\"light dark\">\n"
                  "<title>バッテリ記録 Battery log: ");
    // The path is the user's own text, so it is escaped: a "<" or "&" in a folder's name would
    // otherwise be read as markup in the title. The pieces around it are fixed markup and go out
    // as they are.
    put_escaped(out, log_path);
    put_text(out, "</title>\n");
    put_text(out, kStyle);
    put_text(out, "</head>\n<body>\n<main>\n<h1>バッテリ記録 <span class=\"en\" "
                  "lang=\"en\">Battery log</span></h1>\n");
}

// A section's start: its heading in Japanese with the English beside it.
void put_section_start(Output& out, std::string_view id, std::string_view japanese,
                       std::string_view english)
{
    // The id and both headings go out unescaped, so callers pass literals that are valid as
    // markup. The section is left open here, and each caller writes the closing tag after its
    // content.
    put_text(out, "<section id=\"");
    put_text(out, id);
    put_text(out, "\">\n<h2>");
    put_text(out, japanese);
    put_text(out, " <span class=\"en\" lang=\"en\">");
    put_text(out, english);
    put_text(out, "</span></h2>\n");
}

// A heading one level below put_section_start's, for a section with more than one chart. It takes
// its words as markup too, but leaves no element open.
void put_subheading(Output& out, std::string_view japanese, std::string_view english)
{
    put_text(out, "<h3>");
    put_text(out, japanese);
    put_text(out, " <span class=\"en\" lang=\"en\">");
    put_text(out, english);
    put_text(out, "</span></h3>\n");
}

// What the page is made of: the days it covers, and where the charts find
// them on the calendar.
struct PageDays {
    // Borrowed, not copied: the list must stay alive as long as the PageDays does.
    const DayList& list;
    PageFigures figures;
    PlacedDays placed;
    std::vector<MonthFigures> months;
    PeriodSpan charges;  // those that ran on the days
    PeriodSpan sub_batteries;
    Wear wear;  // of the charges
};

// Gathers the shared figures in the order they depend on each other. `wear` stays empty here,
// since a CSV file has no use for it; put_document fills it when a page is wanted.
PageDays page_days_of(const PageInput& input, const DayList& list)
{
    // The values stand in the order of the members. The last four start empty because the months
    // need `placed` to be complete first, and the periods come from the history rather than from
    // the list.
    PageDays days = {list, page_figures_of(list, input.window), placed_days_of(list), {}, {}, {},
                     {}};
    // Months are counted from the placed days, so a day whose date is no calendar date adds to
    // none of them.
    days.months = months_of(days.placed.days);
    // The periods are picked out of the input's history by the range, not rebuilt from the days of
    // `list`. The history passed in must therefore belong to the same log as the list.
    days.charges = periods_in(input.history.charges, input.range);
    days.sub_batteries = periods_in(input.history.sub_batteries, input.range);
    return days;
}

// What the CSV writer is given, both for a CSV file and for the links inside the page, so the two
// are made from the same figures. It leaves out the wear and can thus be called before that is
// known.
CsvInput csv_input_of(const PageInput& input, const PageDays& days)
{
    return {days.list, days.months, days.charges, input.window};
}

// put_term leaves the value's <dd> open, so every value in the summary is followed by its own
// closing tag.
void put_range(Output& out, const DateRange& range)
{
    put_term(out, "期間", "Range");
    put_text(out, range_text(range));
    put_text(out, "</dd>\n");
}

// The warnings and the charge in use read the input's history and come before the list of terms;
// the terms read `days`. With a range, the charge named at the top may therefore be missing from
// the charges section below.
void put_summary(Output& out, const PageInput& input, const PageDays& days)
{
    put_section_start(out, "summary", "概要", "Summary");
    put_battery_warnings(out, input.history, input.window);
    put_log_overlap_warnings(out, input.logs);
    put_charge_in_use(out, input.history, input.window);
    put_text(out, "<dl class=\"summary\">\n");
    put_log_term(out, input.log_path, input.logs);
    // One bound is enough to make a range: --from alone sets has_from and leaves has_to false, and
    // the term is still shown.
    if (input.range.has_from || input.range.has_to)
        put_range(out, input.range);
    // front() and back() need at least one day, and an empty range or log still gets a summary.
    if (!days.list.days.empty()) {
        put_term(out, "最初の日付", "First date");
        put_date(out, days.list.days.front().date);
        put_text(out, "</dd>\n");
        put_term(out, "最後の日付", "Last date");
        put_date(out, days.list.days.back().date);
        put_text(out, "</dd>\n");
    }
    // The totals come from the figures of the whole list, not from the placed days, so this number
    // can be larger than the number of days on the charts.
    put_term(out, "日数", "Days");
    put_number(out, days.figures.totals.days);
    put_text(out, "</dd>\n");
    put_term(out, "記録回数", "Records");
    put_number(out, days.figures.totals.record_total);
    put_text(out, "</dd>\n");
    // end_hour is the last hour of the window, not the hour after it: a start of 8 and an end of
    // 19 read "8:00〜19:59", which is twelve hours.
    put_term(out, "時間帯", "Window");
    put_number(out, input.window.start_hour);
    put_text(out, ":00〜");
    put_number(out, input.window.end_hour);
    put_text(out, ":59</dd>\n");
    put_term(out, "記録間隔", "Interval");
    put_number(out, input.window.interval);
    put_text(out, " 分</dd>\n");
    put_term(out, "ＬＸ使用時間", "LX running time");
    // The running time is worked out from the number of records and the window's settings, not
    // from the clock times of the records.
    put_running_time(out, days.figures.totals.record_total, input.window);
    put_text(out, "</dd>\n");
    put_term(out, "シリアル使用時間", "Serial use");
    put_serial_time(out, days.figures.totals.serial_units);
    put_text(out, "</dd>\n");
    // `wear` must have been filled by put_document before this point. Without days there is
    // nothing to compare, and the term is left out.
    if (!days.list.days.empty())
        put_wear_summary(out, days.wear);
    put_text(out, "</dl>\n");
    if (!days.list.days.empty())
        put_true_means_note(out);
    // Explains to the reader why the charts can hold fewer days than the count above. The number
    // is written twice, once for each language.
    if (days.placed.left_out > 0) {
        put_text(out, "<p class=\"left-out\">暦にない日付の ");
        put_number(out, static_cast<std::int64_t>(days.placed.left_out));
        put_text(out, " 日はグラフから除き、表にのみ載せています。<span class=\"en\" lang=\"en\">");
        put_number(out, static_cast<std::int64_t>(days.placed.left_out));
        put_text(out, " days whose date is no calendar date are left out of the charts and kept "
                      "in the tables.</span></p>\n");
    }
    put_text(out, "</section>\n");
}

void put_battery_section(Output& out, const PageInput& input, const PageDays& days)
{
    put_section_start(out, "battery", "バッテリ電圧", "Battery volts");
    // The class `calendar` lays the wrapper out from right to left in kStyle, so that scrolling
    // begins at the right end of the chart; the rule for its children sets them back to left to
    // right. The <div> opened here is closed after the chart, and the table stays outside it.
    put_scroll_start(out, "scroll calendar", "バッテリ電圧のグラフ Battery volts charts");
    put_battery_chart(out, days.placed, input.range, days.charges, days.sub_batteries);
    put_text(out, "</div>\n");
    put_battery_week_table(out, days.placed);
    put_text(out, "</section>\n");
}

void put_charges_section(Output& out, const PageInput& input, const PageDays& days)
{
    put_section_start(out, "charges", "充電と電池交換", "Charges and sub batteries");
    // The chart compares charges with each other, so it needs two; with one or none the section
    // holds the tables and the link only.
    if (days.charges.count >= 2) {
        put_scroll_start(out, "scroll", "充電ごとの使用時間のグラフ Running hours of each charge");
        put_charge_hours_chart(out, days.charges, input.window);
        put_text(out, "</div>\n");
    }
    put_charge_tables(out, days.charges, days.sub_batteries, input.window);
    put_csv_link(out, CsvTable::charges, csv_input_of(input, days));
    put_text(out, "</section>\n");
}

// The slot grid shows the last 8 weeks, or every day of a range of up to
// 12 weeks.
int daily_use_days(const PageInput& input, const PageDays& days)
{
    // Twelve weeks of seven days. The limit is compared with the difference of two day numbers,
    // which is one less than the days covered: days 100 to 183 differ by 83, cover 84 days and
    // still fit, while 100 to 184 do not.
    constexpr int kRangeDays = 84;
    bool ranged = input.range.has_from || input.range.has_to;
    // The placed days can be empty although the list is not, when none of its dates is on the
    // calendar, so this is checked before front() and back(). The difference is the span covered
    // only if the placed days are in calendar order. A short range still returns the full 84, not
    // its own length.
    if (ranged && !days.placed.days.empty() &&
        days.placed.days.back().day_number - days.placed.days.front().day_number < kRangeDays)
        return kRangeDays;
    // Reached without a range, with a range that is too long, or with no placed days.
    return kDailyUseDays;
}

void put_wear_section(Output& out, const PageInput& input, const PageDays& days)
{
    put_section_start(out, "wear", "電池の持ちの推移", "Wear over the years");
    put_wear_body(out, days.wear, days.placed, input.window);
    put_text(out, "</section>\n");
}

// Two charts from the same placed days: the heat map takes them all, the slot grid only as many as
// daily_use_days allows. Each key is written before its scrolling wrapper, so it stays in view
// while the chart moves.
void put_daily_use_section(Output& out, const PageInput& input, const PageDays& days)
{
    put_section_start(out, "daily-use", "日別の使用", "Daily use");
    put_subheading(out, "日ごとの使用時間", "Running hours, day by day");
    put_heat_map_key(out);
    put_scroll_start(out, "scroll", "日ごとの使用時間のグラフ Running hours, day by day");
    put_heat_map(out, days.placed, input.window);
    put_text(out, "</div>\n");
    int shown = daily_use_days(input, days);
    // The heading is chosen by the number of days and not by whether a range was given, so a range
    // too long for the grid is rightly headed as the last 8 weeks. This works only while
    // kDailyUseDays differs from the range's 84.
    put_subheading(out, shown == kDailyUseDays ? "直近 8 週間の時間帯" : "期間の時間帯",
                   shown == kDailyUseDays ? "Time slots of the last 8 weeks"
                                          : "Time slots of the range");
    put_daily_use_key(out);
    put_scroll_start(out, "scroll", "時間帯のグラフ Time slots, day by day");
    put_daily_use_chart(out, days.placed, input.window, shown);
    put_text(out, "</div>\n</section>\n");
}

// Chart and table are both given the same PageFigures, so their counts come from one source.
void put_hours_section(Output& out, const PageInput& input, const PageDays& days)
{
    put_section_start(out, "hours", "時間帯別の使用", "Hours of use: on how many days LX ran");
    put_scroll_start(out, "scroll", "時間帯別の使用日数のグラフ Hours of use chart");
    put_hours_of_use_chart(out, days.figures, input.window);
    put_text(out, "</div>\n");
    put_hours_of_use_table(out, days.figures, input.window);
    put_text(out, "</section>\n");
}

// The table is given the list and the placed days, while the link's CSV is given days.months. A
// change to how months are counted has to reach both.
void put_months_section(Output& out, const PageInput& input, const PageDays& days)
{
    put_section_start(out, "months", "月別集計", "Months");
    put_month_table(out, days.list, days.placed, input.window);
    put_csv_link(out, CsvTable::months, csv_input_of(input, days));
    put_text(out, "</section>\n");
}

void put_days_section(Output& out, const PageInput& input, const PageDays& days)
{
    put_section_start(out, "days", "日別集計", "Days");
    put_day_table(out, days.list, days.figures, input.window);
    put_csv_link(out, CsvTable::days, csv_input_of(input, days));
    put_text(out, "</section>\n");
}

// The days of `list` in `range`, in log order.
DayList days_in_range(const DayList& list, const DateRange& range)
{
    // Each day is tested by itself, with no search for the two ends, so a log whose dates jump
    // back loses no day. When no day fits, the result is empty, and put_page has a line for that.
    DayList chosen;
    for (const DayEntry& day : list.days)
        if (in_range(range, day.date))
            chosen.days.push_back(day);
    return chosen;
}

void put_page(Output& out, const PageInput& input, const PageDays& days)
{
    put_head(out, input.log_path);
    put_summary(out, input, days);
    // The range is tested first so that the reader learns that the range is empty, not that the
    // log is. The branch after it is then left with the empty log that had no range.
    if (days.list.days.empty() && (input.range.has_from || input.range.has_to)) {
        put_text(
            out,
            "<p class=\"empty\">この期間の記録がありません。<span class=\"en\" lang=\"en\">The log "
            "holds no records in the range.</span></p>\n");
    } else if (days.list.days.empty()) {
        put_text(
            out,
            "<p class=\"empty\">記録がありません。<span class=\"en\" lang=\"en\">The log holds no "
            "records.</span></p>\n");
    } else {
        // The section writers are reached only with at least one day in the list, though possibly
        // with no placed day.
        put_battery_section(out, input, days);
        put_charges_section(out, input, days);
        put_wear_section(out, input, days);
        put_daily_use_section(out, input, days);
        put_hours_section(out, input, days);
        put_months_section(out, input, days);
        put_days_section(out, input, days);
    }
    put_text(out, "</main>\n</body>\n</html>\n");
}

// The page, or the CSV file of one table, of the days of `list`.
void put_document(Output& out, const PageInput& input, const DayList& list)
{
    PageDays days = page_days_of(input, list);
    // The wear is worked out for the page alone. The count of the whole history goes in beside the
    // chosen charges, so that a selection ending at charge 5 of 9 can be told from one that ends
    // at the charge in use.
    if (input.csv == CsvTable::none) {
        days.wear =
            wear_of(days.charges, input.history.charges.size(), days.placed, input.window.interval);
        put_page(out, input, days);
    } else
        write_csv(out, input.csv, csv_input_of(input, days));
}

}  // namespace

void write_document(Output& out, const PageInput& input)
{
    // The narrowed list is a temporary that lives until put_document has returned, which is long
    // enough for the reference that PageDays keeps to it. Without a range the caller's list is
    // used directly and nothing is copied.
    if (input.range.has_from || input.range.has_to)
        put_document(out, input, days_in_range(input.list, input.range));
    else
        put_document(out, input, input.list);
}
