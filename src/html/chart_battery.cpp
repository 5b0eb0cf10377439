#include "html/chart_battery.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "history/calendar.h"
#include "html/chart_svg.h"
#include "html/figure_text.h"
#include "html/html_text.h"
#include "html/page_figures.h"
#include "report/line.h"
#include "report/volts.h"

namespace {

// A panel: its heading above the plot, the volts labels left of it, the
// dates below it.
constexpr int kPlotLeft = 60;
constexpr int kPlotTop = 30;
constexpr int kPlotWidth = kChartWidth - kPlotLeft - 20;
constexpr int kPlotHeight = 200;
constexpr int kPanelHeight = kPlotTop + kPlotHeight + 34;
// Plot units: each place on the axis (a day, a week or a month) is two
// units wide, so that its middle is a whole unit; volts are drawn in
// millivolts.
constexpr int kPlaceUnits = 2;
constexpr int kMillivoltsPerHundredth = 10;
// A day is at least 2.5 pixels wide: past this many days the panels show
// weeks, and past this many weeks months.
constexpr std::int64_t kMostPlaces = 400;
// The panels below the weeks or months show these last days of the log.
constexpr std::int64_t kRecentDays = 60;
// At most this many month or year labels along the bottom ("1997/05" takes
// about 50 pixels), and this many dates ("1997/05/12", about 70).
constexpr std::int64_t kMostMonthLabels = 12;
constexpr std::int64_t kMostDateLabels = 10;

enum class Battery { main, sub };
enum class Span { days, weeks, months };

// One place on a panel's axis: a day, or the days of a week or a month.
struct Place {
    std::int64_t index;  // on the axis, from 0
    std::int64_t first;  // day number of its first day
    PeriodFigures figures;
};

// A panel's calendar axis: `places` places of `span` from the one that
// holds day number `first`.
struct CalendarAxis {
    Span span;
    std::int64_t first;        // day number where place 0 starts
    std::int64_t first_month;  // its month index, for months
    std::int64_t places;
};

std::int64_t month_index_of_day(std::int64_t day_number)
{
    return month_index_of(date_of_day_number(day_number));
}

std::int64_t place_of(const CalendarAxis& axis, std::int64_t day_number)
{
    switch (axis.span) {
    case Span::days: return day_number - axis.first;
    case Span::weeks: return (day_number - axis.first) / 7;
    case Span::months: return month_index_of_day(day_number) - axis.first_month;
    }
    return 0;
}

CalendarAxis axis_of(Span span, std::int64_t first_day, std::int64_t last_day)
{
    CalendarAxis axis = {span, first_day, month_index_of_day(first_day), 1};
    if (span == Span::weeks)
        axis.first = first_day - weekday_of(first_day);
    if (span == Span::months) {
        Date date = date_of_day_number(first_day);
        axis.first = day_number_of({date.year, date.month, 1});
    }
    axis.places = place_of(axis, last_day) + 1;
    return axis;
}

// The days' places, each day in the place of its date.
std::vector<Place> places_of(const std::vector<PlacedDay>& days, const CalendarAxis& axis)
{
    std::vector<Place> places;
    for (const PlacedDay& day : days) {
        std::int64_t index = place_of(axis, day.day_number);
        if (places.empty() || places.back().index != index)
            places.push_back({index, day.day_number, {}});
        add_to_period(places.back().figures, *day.day);
    }
    return places;
}

// Where day number `day_number` starts on the axis, in tenths of a plot
// unit.
std::int64_t axis_tenths(const CalendarAxis& axis, std::int64_t day_number)
{
    constexpr std::int64_t kTenths = kPlaceUnits * 10;
    if (axis.span == Span::days)
        return (day_number - axis.first) * kTenths;
    if (axis.span == Span::weeks)
        return (day_number - axis.first) * kTenths / 7;
    Date date = date_of_day_number(day_number);
    return (month_index_of(date) - axis.first_month) * kTenths +
           (date.day - 1) * kTenths / days_in_month(date.year, date.month);
}

// The x of plot tenths `tenths` on the panel, in tenths of a pixel.
std::int64_t panel_x(const CalendarAxis& axis, std::int64_t tenths)
{
    return kPlotLeft * 10 + kPlotWidth * tenths / (axis.places * kPlaceUnits);
}

struct BatteryPoint {
    int average;  // millivolts
    int highest;  // hundredths of a volt
    int lowest;
};

BatteryPoint battery_point(const BatteryFigures& figures, Battery battery)
{
    if (battery == Battery::main)
        return {figures.main_average, figures.main_highest, figures.main_lowest};
    return {figures.sub_average, figures.sub_highest, figures.sub_lowest};
}

// The point's average, highest and lowest in volts, each text between them.
void put_point_volts(Output& out, const BatteryPoint& point, std::string_view before_highest,
                     std::string_view before_lowest)
{
    put_volts(out, static_cast<std::int16_t>(point.average), VoltsUnit::millivolts);
    put_text(out, before_highest);
    put_volts(out, static_cast<std::int16_t>(point.highest), VoltsUnit::hundredths);
    put_text(out, before_lowest);
    put_volts(out, static_cast<std::int16_t>(point.lowest), VoltsUnit::hundredths);
}

int floor_div(int value, int divisor) { return value / divisor - (value % divisor < 0); }
int ceil_div(int value, int divisor) { return -floor_div(-value, divisor); }

// The volts axis of a panel, in hundredths: grid lines from `bottom` to
// `top` every `step`.
struct VoltsScale {
    int bottom;
    int top;
    int step;
};

// The smallest round step that covers every figure of the places in at most
// six steps; figures all on one value still get one step of room.
VoltsScale volts_scale(const std::vector<Place>& places, Battery battery)
{
    int lowest = INT_MAX, highest = INT_MIN;  // millivolts
    for (const Place& place : places) {
        BatteryPoint point = battery_point(battery_of(place.figures), battery);
        for (int value : {point.average, point.highest * kMillivoltsPerHundredth,
                          point.lowest * kMillivoltsPerHundredth}) {
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    }
    constexpr int kMostSteps = 6;
    constexpr int kSteps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
    VoltsScale scale = {};
    for (int step : kSteps) {
        int step_millivolts = step * kMillivoltsPerHundredth;
        scale = {floor_div(lowest, step_millivolts) * step,
                 ceil_div(highest, step_millivolts) * step, step};
        if (scale.top == scale.bottom)
            scale.top += step;
        if (scale.top - scale.bottom <= kMostSteps * step)
            break;
    }
    return scale;
}

// Where the grid line of `value` (hundredths) stands, in tenths of a pixel.
std::int64_t volts_y(const VoltsScale& scale, int value)
{
    return kPlotTop * 10 +
           std::int64_t{kPlotHeight} * 10 * (scale.top - value) / (scale.top - scale.bottom);
}

// The grid lines and their labels, in pixels.
void put_volts_axis(Output& out, const VoltsScale& scale)
{
    for (int value = scale.bottom; value <= scale.top; value += scale.step) {
        put_grid_line(out, kPlotLeft, kPlotLeft + kPlotWidth, volts_y(scale, value), "volts-label");
        put_volts(out, static_cast<std::int16_t>(value), VoltsUnit::hundredths);
        put_text(out, "</text>\n");
    }
}

// The volts labels again on the strip kept in view.
void put_volts_strip(Output& out, const VoltsScale& scale)
{
    put_scale_strip_start(out, kPlotLeft, kPlotTop + kPlotHeight + kStripBelowPlot);
    for (int value = scale.bottom; value <= scale.top; value += scale.step) {
        put_axis_label_start(out, kPlotLeft, volts_y(scale, value), "volts-label");
        put_volts(out, static_cast<std::int16_t>(value), VoltsUnit::hundredths);
        put_text(out, "</text>\n");
    }
    put_text(out, "</svg>\n");
}

void put_month_label(Output& out, std::int64_t month_index, bool year_only)
{
    if (!year_only) {
        put_year_month(out, month_index, MonthStyle::page);
        return;
    }
    LineRoom room;
    Line line = line_in(room);
    append_number(line, month_index / 12, 4);
    put_text(out, line_text(line));
}

void put_date_tick(Output& out, std::int64_t x)
{
    put_text(out, "<line class=\"date-tick\" x1=\"");
    put_tenths(out, x);
    put_text(out, "\" x2=\"");
    put_tenths(out, x);
    put_text(out, "\" y1=\"");
    put_number(out, kPlotTop);
    put_text(out, "\" y2=\"");
    put_number(out, kPlotTop + kPlotHeight + 5);
    put_text(out, "\"/><text class=\"date-label\" x=\"");
    put_tenths(out, x);
    put_text(out, "\" y=\"");
    put_number(out, kPlotTop + kPlotHeight + 18);
    put_text(out, "\">");
}

// Months between labels along an axis whose labels `months` months apart
// at the most: 1, 2, 3 or 6 months, or 1, 2, 5, 10... years, as few as
// give at most kMostMonthLabels labels.
std::int64_t month_label_step(std::int64_t months)
{
    std::int64_t step = 1;
    for (std::int64_t candidate :
         {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200, 2400, 6000, 12000, 24000, 60000, 120000}) {
        step = candidate;
        if (months / step + 1 <= kMostMonthLabels)
            break;
    }
    return step;
}

// The ticks along the bottom: on month starts every 1, 2, 3 or 6 months, or
// on year starts every 1, 2, 5, 10... years, as many as have room; over
// fewer than two month starts, on days every 1, 2, 7 or 14 days.
void put_calendar_ticks(Output& out, const CalendarAxis& axis, std::int64_t last_day)
{
    std::int64_t first_day = axis.first;
    std::int64_t first_month =
        month_index_of_day(first_day) + (date_of_day_number(first_day).day > 1);
    std::int64_t last_month = month_index_of_day(last_day);
    if (last_month - first_month + 1 >= 2) {
        std::int64_t step = month_label_step(last_month - first_month);
        for (std::int64_t month = (first_month + step - 1) / step * step; month <= last_month;
             month += step) {
            Date start = {static_cast<std::int16_t>(month / 12),
                          static_cast<std::uint8_t>(month % 12 + 1), 1};
            put_date_tick(out, panel_x(axis, axis_tenths(axis, day_number_of(start))));
            put_month_label(out, month, step >= 12);
            put_text(out, "</text>\n");
        }
        return;
    }
    std::int64_t step = 1;
    for (std::int64_t candidate : {1, 2, 7, 14}) {
        step = candidate;
        if ((last_day - first_day) / step + 1 <= kMostDateLabels)
            break;
    }
    for (std::int64_t day = first_day; day <= last_day; day += step) {
        put_date_tick(out, panel_x(axis, axis_tenths(axis, day) + kPlaceUnits * 5));
        put_date(out, date_of_day_number(day));
        put_text(out, "</text>\n");
    }
}

// The place's title: its first date, the days it holds when more than one,
// and its figures, each named in Japanese and English.
void put_place_title(Output& out, const Place& place, Span span, Battery battery)
{
    std::string_view name =
        battery == Battery::main ? "メインバッテリ main battery" : "サブバッテリ sub battery";
    BatteryPoint point = battery_point(battery_of(place.figures), battery);
    Date first = date_of_day_number(place.first);
    put_text(out, "<title>");
    if (span == Span::months) {
        put_month_label(out, month_index_of(first), false);
    } else {
        put_date(out, first);
        if (span == Span::weeks)
            put_text(out, " の週 week");
    }
    if (span != Span::days) {
        put_text(out, ", ");
        put_number(out, place.figures.days);
        put_text(out, " 日 days,");
    }
    put_text(out, " ");
    put_text(out, name);
    put_text(out, " 平均 average ");
    put_point_volts(out, point, " V / 最大 highest ", " V / 最小 lowest ");
    put_text(out, " V</title>");
}

constexpr std::string_view kPlaceClass[] = {"day", "week", "month"};

// The place's band, from its lowest to its highest reading, and its average
// as a tick across it, in plot units below the scale's top.
void put_battery_place(Output& out, const Place& place, Span span, Battery battery,
                       int top_millivolts)
{
    BatteryPoint point = battery_point(battery_of(place.figures), battery);
    int band_top = std::max(point.highest, point.lowest) * kMillivoltsPerHundredth;
    int band_bottom = std::min(point.highest, point.lowest) * kMillivoltsPerHundredth;
    std::int64_t x = place.index * kPlaceUnits;
    put_text(out, "<g class=\"");
    put_text(out, kPlaceClass[static_cast<int>(span)]);
    put_text(out, "\">");
    put_place_title(out, place, span, battery);
    put_text(out, "<rect class=\"band\" x=\"");
    put_number(out, x);
    put_text(out, "\" y=\"");
    put_number(out, top_millivolts - band_top);
    put_text(out, "\" width=\"2\" height=\"");
    put_number(out, band_top - band_bottom);
    put_text(out, "\"/><path class=\"average\" d=\"M");
    put_number(out, x);
    put_text(out, " ");
    put_number(out, top_millivolts - point.average);
    put_text(out, "h2\"/></g>\n");
}

// The line through the averages, at the middle of each place; it breaks
// where a place is empty.
void put_average_line(Output& out, const std::vector<Place>& places, Battery battery,
                      int top_millivolts)
{
    put_text(out, "<path class=\"average-line\" d=\"");
    std::int64_t previous = -2;
    for (const Place& place : places) {
        put_text(out, place.index == previous + 1 ? "L" : "M");
        put_number(out, place.index * kPlaceUnits + 1);
        put_text(out, " ");
        put_number(out, top_millivolts - battery_point(battery_of(place.figures), battery).average);
        previous = place.index;
    }
    put_text(out, "\"/>\n");
}

constexpr std::string_view kSpanWords[] = {"日ごと by day", "週ごと by week", "月ごと by month"};

// The periods whose marks stand at one place: consecutive in log order,
// begun in the same day, week or month.
struct MarkGroup {
    std::int64_t place;
    std::int64_t x;  // tenths of a pixel, at the first one's day
    std::size_t first_number;
    std::size_t last_number;
    Date first_date;
    Date last_date;
};

void put_period_mark(Output& out, const MarkGroup& group, Battery battery)
{
    bool main = battery == Battery::main;
    put_text(out, main ? "<line class=\"period-mark charge-mark\" x1=\""
                       : "<line class=\"period-mark replacement-mark\" x1=\"");
    put_tenths(out, group.x);
    put_text(out, "\" x2=\"");
    put_tenths(out, group.x);
    put_text(out, "\" y1=\"");
    put_number(out, kPlotTop);
    put_text(out, "\" y2=\"");
    put_number(out, kPlotTop + kPlotHeight);
    put_text(out, main ? "\"><title>充電 " : "\"><title>サブバッテリ交換 ");
    put_number(out, static_cast<std::int64_t>(group.first_number));
    if (group.last_number == group.first_number) {
        put_text(out, " ");
        put_date(out, group.first_date);
        put_text(out, main ? " charge" : " new sub battery");
    } else {
        put_text(out, "〜");
        put_number(out, static_cast<std::int64_t>(group.last_number));
        put_text(out, " (");
        put_number(out, static_cast<std::int64_t>(group.last_number - group.first_number + 1));
        put_text(out, " 回) ");
        put_dates(out, group.first_date, group.last_date);
        put_text(out, main ? " charges" : " new sub batteries");
    }
    put_text(out, "</title></line>\n");
}

// A mark across the plot where each period after the log's first begins, at
// its first record's day: a charge on the main battery's panel, a new sub
// battery on the sub battery's. On weeks and months, one mark stands for
// the periods begun one after another in one week or month: on a long log
// a mark each would be thousands of lines drawn as one grey band.
void put_period_marks(Output& out, const CalendarAxis& axis, std::int64_t last_day,
                      const PeriodSpan& periods, Battery battery)
{
    bool grouped = axis.span != Span::days;
    MarkGroup group = {};
    bool open = false;
    for (std::size_t i = 0; i < periods.count; ++i) {
        std::size_t number = periods.first_number + i;
        const Date& date = periods.periods[i].first.date;
        if (number == 1 || !is_calendar_date(date))
            continue;
        std::int64_t day = day_number_of(date);
        if (day < axis.first || day > last_day)
            continue;
        std::int64_t place = place_of(axis, day);
        if (open && grouped && place == group.place && number == group.last_number + 1) {
            group.last_number = number;
            group.last_date = date;
            continue;
        }
        if (open)
            put_period_mark(out, group, battery);
        std::int64_t middle = axis.span == Span::days ? kPlaceUnits * 5 : 0;
        group = {place, panel_x(axis, axis_tenths(axis, day) + middle), number, number, date, date};
        open = true;
    }
    if (open)
        put_period_mark(out, group, battery);
}

// A panel of one battery over `days` on `axis`, as an SVG of its own;
// `heading` says which days it shows.
void put_battery_panel(Output& out, const std::vector<PlacedDay>& days, const CalendarAxis& axis,
                       Battery battery, std::string_view heading, const PeriodSpan& periods)
{
    std::vector<Place> places = places_of(days, axis);
    bool main = battery == Battery::main;
    VoltsScale scale = volts_scale(places, battery);
    std::string label = main ? "メインバッテリの電圧 (main battery volts) "
                             : "サブバッテリの電圧 (sub battery volts) ";
    label += dates_text(days.front().day_number, days.back().day_number) + ", ";
    label += kSpanWords[static_cast<int>(axis.span)];
    label += ", ";
    label += heading;
    label += ": 最小〜最大の帯と平均の線 (a band from the lowest to the highest reading and a line "
             "through the averages), ";
    label += text_of(volts_text(static_cast<std::int16_t>(scale.bottom), VoltsUnit::hundredths));
    label += "〜";
    label += text_of(volts_text(static_cast<std::int16_t>(scale.top), VoltsUnit::hundredths));
    label += " V";
    int top_millivolts = scale.top * kMillivoltsPerHundredth;
    std::string chart_class = main ? "battery-chart main " : "battery-chart sub ";
    chart_class += kPlaceClass[static_cast<int>(axis.span)];
    put_volts_strip(out, scale);
    put_svg_start(out, chart_class, kChartWidth, kPanelHeight, label);
    put_text(out, "<text class=\"panel-title\" x=\"");
    put_number(out, kPlotLeft);
    put_text(out, "\" y=\"16\">");
    put_text(out, main ? "メインバッテリ <tspan class=\"en\" lang=\"en\">Main battery</tspan>"
                       : "サブバッテリ <tspan class=\"en\" lang=\"en\">Sub battery</tspan>");
    put_text(out, " (V), ");
    put_text(out, kSpanWords[static_cast<int>(axis.span)]);
    put_text(out, ", ");
    put_text(out, heading);
    put_text(out, "</text>\n<text class=\"legend\" x=\"");
    put_number(out, kPlotLeft + kPlotWidth);
    put_text(out, "\" y=\"16\">━ 平均 average　▮ 最大〜最小 highest to lowest</text>\n");
    put_volts_axis(out, scale);
    put_calendar_ticks(out, axis, days.back().day_number);
    put_text(out, "<svg class=\"plot\" x=\"");
    put_number(out, kPlotLeft);
    put_text(out, "\" y=\"");
    put_number(out, kPlotTop);
    put_text(out, "\" width=\"");
    put_number(out, kPlotWidth);
    put_text(out, "\" height=\"");
    put_number(out, kPlotHeight);
    put_text(out, "\" viewBox=\"0 0 ");
    put_number(out, axis.places * kPlaceUnits);
    put_text(out, " ");
    put_number(out, (scale.top - scale.bottom) * kMillivoltsPerHundredth);
    put_text(out, "\" preserveAspectRatio=\"none\">\n");
    for (const Place& place : places)
        put_battery_place(out, place, axis.span, battery, top_millivolts);
    put_average_line(out, places, battery, top_millivolts);
    put_text(out, "</svg>\n");
    put_period_marks(out, axis, days.back().day_number, periods, battery);
    put_text(out, "</svg>\n</div>\n");
}

// The periods of both batteries, for their marks.
struct BatteryPeriods {
    const PeriodSpan& charges;
    const PeriodSpan& sub_batteries;
};

void put_battery_panels(Output& out, const std::vector<PlacedDay>& days, Span span,
                        std::string_view heading, const BatteryPeriods& periods)
{
    CalendarAxis axis = axis_of(span, days.front().day_number, days.back().day_number);
    put_battery_panel(out, days, axis, Battery::main, heading, periods.charges);
    put_battery_panel(out, days, axis, Battery::sub, heading, periods.sub_batteries);
}

constexpr std::string_view kWeekHead =
    "<thead>\n<tr><th rowspan=\"2\">週の始め<br><span class=\"en\" lang=\"en\">Week of</span></th>"
    "<th rowspan=\"2\">日数<br><span class=\"en\" lang=\"en\">Days</span></th>"
    "<th colspan=\"3\">メインバッテリ <span class=\"en\" lang=\"en\">Main battery (V)</span></th>"
    "<th colspan=\"3\">サブバッテリ <span class=\"en\" lang=\"en\">Sub battery "
    "(V)</span></th></tr>\n"
    "<tr><th>平均<br><span class=\"en\" lang=\"en\">Average</span></th><th>最大<br><span "
    "class=\"en\" lang=\"en\">Highest</span></th><th>最小<br><span class=\"en\" "
    "lang=\"en\">Lowest</span></th><th>平均<br><span class=\"en\" lang=\"en\">Average</span></th>"
    "<th>最大<br><span class=\"en\" lang=\"en\">Highest</span></th><th>最小<br><span "
    "class=\"en\" lang=\"en\">Lowest</span></th></tr>\n</thead>\n<tbody>\n";

void put_week_row(Output& out, const Place& week)
{
    put_text(out, "<tr><th>");
    put_date(out, date_of_day_number(week.first));
    put_text(out, "</th><td>");
    put_number(out, week.figures.days);
    BatteryFigures battery = battery_of(week.figures);
    for (Battery which : {Battery::main, Battery::sub}) {
        BatteryPoint point = battery_point(battery, which);
        put_text(out, "</td><td>");
        put_point_volts(out, point, "</td><td>", "</td><td>");
    }
    put_text(out, "</td></tr>\n");
}

// The weeks from `first` that begin in its year, as one fold with a table.
// Returns where it stopped.
std::size_t put_week_year(Output& out, const std::vector<Place>& weeks, std::size_t first)
{
    std::int16_t year = date_of_day_number(weeks[first].first).year;
    std::size_t end = first;
    while (end < weeks.size() && date_of_day_number(weeks[end].first).year == year)
        ++end;
    put_year_fold_start(out, year, end - first, " 週 weeks", end == weeks.size());
    put_table_start(out, "week-table", "週ごとの電圧", "Volts by week", year);
    put_text(out, kWeekHead);
    for (std::size_t i = first; i < end; ++i)
        put_week_row(out, weeks[i]);
    put_text(out, "</tbody>\n</table></div>\n</details>\n");
    return end;
}

// The words that say which days the panels show: the whole log or the
// range, and the last days of either.
struct PanelHeadings {
    std::string all;
    std::string_view recent;
};

PanelHeadings headings_of(const DateRange& range)
{
    if (!range.has_from && !range.has_to)
        return {"全期間 whole log", "直近 60 日 last 60 days"};
    return {"期間 " + range_text(range) + " range", "期間の最後の 60 日 last 60 days of the range"};
}

}  // namespace

void put_battery_week_table(Output& out, const PlacedDays& placed)
{
    if (placed.days.empty())
        return;
    std::int64_t first = placed.days.front().day_number, last = placed.days.back().day_number;
    std::int64_t length = last - first + 1;
    if (length <= kMostPlaces || length / 7 >= kMostPlaces)
        return;
    std::vector<Place> weeks = places_of(placed.days, axis_of(Span::weeks, first, last));
    put_text(out, "<h3>週ごとの電圧 <span class=\"en\" lang=\"en\">Volts by week</span></h3>\n");
    for (std::size_t i = 0; i < weeks.size();)
        i = put_week_year(out, weeks, i);
}

void put_battery_chart(Output& out, const PlacedDays& placed, const DateRange& range,
                       const PeriodSpan& charges, const PeriodSpan& sub_batteries)
{
    BatteryPeriods periods = {charges, sub_batteries};
    if (placed.days.empty())
        return;
    PanelHeadings headings = headings_of(range);
    std::int64_t first = placed.days.front().day_number, last = placed.days.back().day_number;
    std::int64_t length = last - first + 1;
    if (length <= kMostPlaces) {
        put_battery_panels(out, placed.days, Span::days, headings.all, periods);
        return;
    }
    put_battery_panels(out, placed.days, length / 7 < kMostPlaces ? Span::weeks : Span::months,
                       headings.all, periods);
    put_battery_panels(out, placed_days_from(placed.days, last - kRecentDays + 1), Span::days,
                       headings.recent, periods);
}
