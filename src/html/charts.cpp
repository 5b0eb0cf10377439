#include "html/charts.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "html/html_text.h"
#include "report/line.h"
#include "report/volts.h"

namespace {

// Every chart is drawn 1100 pixels wide and scales down with the page.
constexpr int kChartWidth = 1100;

// --- Battery chart ---------------------------------------------------------

// A panel: its heading above the plot, the volts labels left of it, the
// dates below it.
constexpr int kPlotLeft = 60;
constexpr int kPlotTop = 30;
constexpr int kPlotWidth = kChartWidth - kPlotLeft - 20;
constexpr int kPlotHeight = 200;
constexpr int kPanelHeight = kPlotTop + kPlotHeight + 34;
// At most this many dates along the bottom: "1997/05/12" takes about 70
// pixels, so they stay apart.
constexpr int kMostDateLabels = 8;
// Plot units: each day is two units wide, so that its middle is a whole
// unit; volts are drawn in millivolts.
constexpr int kDayUnits = 2;
constexpr int kMillivoltsPerHundredth = 10;

enum class Battery { main, sub };

// One battery's figures of a day: the average in millivolts, the highest and
// lowest readings in hundredths of a volt.
struct BatteryDay {
    int average;
    int highest;
    int lowest;
};

BatteryDay battery_day(const DayEntry& day, Battery battery)
{
    if (battery == Battery::main)
        return {day.battery.main_average, day.battery.main_highest, day.battery.main_lowest};
    return {day.battery.sub_average, day.battery.sub_highest, day.battery.sub_lowest};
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

// The smallest round step that covers every figure of the days in at most
// six steps.
VoltsScale volts_scale(const std::deque<DayEntry>& days, Battery battery)
{
    int lowest = INT_MAX, highest = INT_MIN;  // millivolts
    for (const DayEntry& day : days) {
        BatteryDay figures = battery_day(day, battery);
        for (int value : {figures.average, figures.highest * kMillivoltsPerHundredth,
                          figures.lowest * kMillivoltsPerHundredth}) {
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

void put_volts(Output& out, int hundredths)
{
    put_text(out,
             text_of(volts_text(static_cast<std::int16_t>(hundredths), VoltsUnit::hundredths)));
}

// A grid line from `left` to `right` at `y` (tenths of a pixel), and the
// start of its label of `label_class` left of it, which the caller ends.
void put_grid_line(Output& out, int left, int right, std::int64_t y, std::string_view label_class)
{
    put_text(out, "<line class=\"grid\" x1=\"");
    put_number(out, left);
    put_text(out, "\" x2=\"");
    put_number(out, right);
    put_text(out, "\" y1=\"");
    put_tenths(out, y);
    put_text(out, "\" y2=\"");
    put_tenths(out, y);
    put_text(out, "\"/><text class=\"");
    put_text(out, label_class);
    put_text(out, "\" x=\"");
    put_number(out, left - 6);
    put_text(out, "\" y=\"");
    put_tenths(out, y + 35);
    put_text(out, "\">");
}

// The grid lines and their labels, in pixels.
void put_volts_axis(Output& out, const VoltsScale& scale)
{
    for (int value = scale.bottom; value <= scale.top; value += scale.step) {
        std::int64_t y = kPlotTop * 10 + std::int64_t{kPlotHeight} * 10 * (scale.top - value) /
                                             (scale.top - scale.bottom);
        put_grid_line(out, kPlotLeft, kPlotLeft + kPlotWidth, y, "volts-label");
        put_volts(out, value);
        put_text(out, "</text>\n");
    }
}

// Every how many days a date is written below the plot.
std::size_t date_label_spacing(std::size_t days)
{
    return (days + kMostDateLabels - 1) / kMostDateLabels;
}

void put_date_axis(Output& out, const std::deque<DayEntry>& days)
{
    std::size_t spacing = date_label_spacing(days.size());
    for (std::size_t i = 0; i < days.size(); i += spacing) {
        std::int64_t x = kPlotLeft * 10 + std::int64_t{kPlotWidth} * 10 *
                                              static_cast<std::int64_t>(2 * i + 1) /
                                              static_cast<std::int64_t>(2 * days.size());
        put_text(out, "<line class=\"date-tick\" x1=\"");
        put_tenths(out, x);
        put_text(out, "\" x2=\"");
        put_tenths(out, x);
        put_text(out, "\" y1=\"");
        put_number(out, kPlotTop + kPlotHeight);
        put_text(out, "\" y2=\"");
        put_number(out, kPlotTop + kPlotHeight + 5);
        put_text(out, "\"/><text class=\"date-label\" x=\"");
        put_tenths(out, x);
        put_text(out, "\" y=\"");
        put_number(out, kPlotTop + kPlotHeight + 18);
        put_text(out, "\">");
        put_date(out, days[i].date);
        put_text(out, "</text>\n");
    }
}

// The day's band, from its lowest to its highest reading, and its average
// as a tick across it, in plot units below the scale's top.
void put_battery_day(Output& out, const DayEntry& day, std::size_t index, Battery battery,
                     std::string_view battery_name, int top_millivolts)
{
    BatteryDay figures = battery_day(day, battery);
    int band_top = std::max(figures.highest, figures.lowest) * kMillivoltsPerHundredth;
    int band_bottom = std::min(figures.highest, figures.lowest) * kMillivoltsPerHundredth;
    std::int64_t x = static_cast<std::int64_t>(index) * kDayUnits;
    put_text(out, "<g class=\"day\"><title>");
    put_date(out, day.date);
    put_text(out, " ");
    put_text(out, battery_name);
    put_text(out, " 平均 ");
    put_text(out, text_of(volts_text(static_cast<std::int16_t>(figures.average),
                                     VoltsUnit::millivolts)));
    put_text(out, " V / 最大 ");
    put_volts(out, figures.highest);
    put_text(out, " V / 最小 ");
    put_volts(out, figures.lowest);
    put_text(out, " V</title><rect class=\"band\" x=\"");
    put_number(out, x);
    put_text(out, "\" y=\"");
    put_number(out, top_millivolts - band_top);
    put_text(out, "\" width=\"2\" height=\"");
    put_number(out, band_top - band_bottom);
    put_text(out, "\"/><path class=\"average\" d=\"M");
    put_number(out, x);
    put_text(out, " ");
    put_number(out, top_millivolts - figures.average);
    put_text(out, "h2\"/></g>\n");
}

void put_average_line(Output& out, const std::deque<DayEntry>& days, Battery battery,
                      int top_millivolts)
{
    put_text(out, "<polyline class=\"average-line\" points=\"");
    std::int64_t x = 1;
    for (const DayEntry& day : days) {
        put_number(out, x);
        put_text(out, ",");
        put_number(out, top_millivolts - battery_day(day, battery).average);
        put_text(out, " ");
        x += kDayUnits;
    }
    put_text(out, "\"/>\n");
}

// A panel of one battery, as an SVG of its own.
void put_battery_panel(Output& out, const std::deque<DayEntry>& days, Battery battery)
{
    std::string_view name = battery == Battery::main ? "メインバッテリ" : "サブバッテリ";
    VoltsScale scale = volts_scale(days, battery);
    int top_millivolts = scale.top * kMillivoltsPerHundredth;
    put_text(out, battery == Battery::main ? "<svg class=\"battery-chart main\""
                                           : "<svg class=\"battery-chart sub\"");
    put_text(out, " viewBox=\"0 0 ");
    put_number(out, kChartWidth);
    put_text(out, " ");
    put_number(out, kPanelHeight);
    put_text(out, "\" width=\"");
    put_number(out, kChartWidth);
    put_text(out, "\" height=\"");
    put_number(out, kPanelHeight);
    put_text(out, "\" role=\"img\" aria-label=\"");
    put_text(out, name);
    put_text(out, battery == Battery::main ? " (main battery)\">\n" : " (sub battery)\">\n");
    put_text(out, "<text class=\"panel-title\" x=\"");
    put_number(out, kPlotLeft);
    put_text(out, "\" y=\"16\">");
    put_text(out, name);
    put_text(out, battery == Battery::main ? " <tspan class=\"en\">Main battery</tspan>"
                                           : " <tspan class=\"en\">Sub battery</tspan>");
    put_text(out, " (V)</text>\n<text class=\"legend\" x=\"");
    put_number(out, kPlotLeft + kPlotWidth);
    put_text(out, "\" y=\"16\">━ 平均 average　▮ 最大〜最小 highest to lowest</text>\n");
    put_volts_axis(out, scale);
    put_date_axis(out, days);
    put_text(out, "<svg class=\"plot\" x=\"");
    put_number(out, kPlotLeft);
    put_text(out, "\" y=\"");
    put_number(out, kPlotTop);
    put_text(out, "\" width=\"");
    put_number(out, kPlotWidth);
    put_text(out, "\" height=\"");
    put_number(out, kPlotHeight);
    put_text(out, "\" viewBox=\"0 0 ");
    put_number(out, static_cast<std::int64_t>(days.size()) * kDayUnits);
    put_text(out, " ");
    put_number(out, (scale.top - scale.bottom) * kMillivoltsPerHundredth);
    put_text(out, "\" preserveAspectRatio=\"none\">\n");
    std::size_t index = 0;
    for (const DayEntry& day : days)
        put_battery_day(out, day, index++, battery, name, top_millivolts);
    put_average_line(out, days, battery, top_millivolts);
    put_text(out, "</svg>\n</svg>\n");
}

// --- Daily use and hours of use ---------------------------------------------

// Both charts put their slots in the same columns: the dates (or the days
// axis) on the left, then one column per slot, each hour's first column
// under its label.
constexpr int kSlotsLeft = 84;
constexpr int kSlotRowHeight = 12;
constexpr int kSlotCellHeight = 10;
constexpr int kSlotsTop = 28;    // below the hour labels
constexpr int kWidestSlot = 24;  // a window of few slots stays compact
constexpr int kSlotsRoom = 936;  // for the slots of the widest window

int slot_width(const WindowSettings& window)
{
    return std::clamp(kSlotsRoom / window.chartWidth, 6, kWidestSlot);
}

int slot_chart_width(const WindowSettings& window)
{
    return kSlotsLeft + slot_width(window) * window.chartWidth + 16;
}

void put_svg_start(Output& out, std::string_view chart_class, int width, std::int64_t height,
                   std::string_view label)
{
    put_text(out, "<svg class=\"");
    put_text(out, chart_class);
    put_text(out, "\" viewBox=\"0 0 ");
    put_number(out, width);
    put_text(out, " ");
    put_number(out, height);
    put_text(out, "\" width=\"");
    put_number(out, width);
    put_text(out, "\" height=\"");
    put_number(out, height);
    put_text(out, "\" role=\"img\" aria-label=\"");
    put_text(out, label);
    put_text(out, "\">\n");
}

// The hour labels at `label_y` and a line down each hour's first column from
// `line_top` to `line_bottom`.
void put_hour_columns(Output& out, const WindowSettings& window, int label_y, int line_top,
                      std::int64_t line_bottom)
{
    int width = slot_width(window);
    for (int hour = window.start_hour; hour <= window.end_hour; ++hour) {
        int x = kSlotsLeft + (hour - window.start_hour) * window.slotsPerHour * width;
        put_text(out, "<text class=\"hour\" x=\"");
        put_number(out, x);
        put_text(out, "\" y=\"");
        put_number(out, label_y);
        put_text(out, "\">");
        put_number(out, hour);
        put_text(out, "</text><line class=\"hour-line\" x1=\"");
        put_number(out, x);
        put_text(out, "\" x2=\"");
        put_number(out, x);
        put_text(out, "\" y1=\"");
        put_number(out, line_top);
        put_text(out, "\" y2=\"");
        put_number(out, line_bottom);
        put_text(out, "\"/>\n");
    }
}

// The text of each slot's cell in each of its three colours, made once:
// every day's row is these texts one after another.
using CellTexts = std::array<std::vector<std::string>, 3>;

CellTexts cell_texts(const WindowSettings& window)
{
    constexpr std::string_view kClassOfMark[] = {"idle", "running", "serial"};
    int width = slot_width(window);
    CellTexts texts;
    for (int mark = 0; mark < 3; ++mark) {
        for (int column = 0; column < window.chartWidth; ++column) {
            texts[mark].push_back("<rect class=\"" + std::string(kClassOfMark[mark]) + "\" x=\"" +
                                  std::to_string(kSlotsLeft + column * width) + "\" width=\"" +
                                  std::to_string(width - 1) + "\" height=\"" +
                                  std::to_string(kSlotCellHeight) + "\"/>");
        }
    }
    return texts;
}

void put_day_row(Output& out, const DayEntry& day, std::int64_t y, const CellTexts& cells,
                 int columns)
{
    put_text(out, "<g class=\"day-row\" transform=\"translate(0,");
    put_number(out, y);
    put_text(out, ")\"><title>");
    put_date(out, day.date);
    put_text(out, "</title><text class=\"date\" x=\"0\" y=\"9\">");
    put_date(out, day.date);
    put_text(out, "</text>");
    for (int column = 0; column < columns; ++column)
        put_text(out, cells[static_cast<int>(slot_mark(day, column))][column]);
    put_text(out, "</g>\n");
}

// The time of the start of chart column `column`, "8:12".
void put_slot_time(Output& out, const WindowSettings& window, int column)
{
    LineRoom room;
    Line minute = line_in(room);
    append_number(minute, column % window.slotsPerHour * 60 / window.slotsPerHour, 2,
                  Padding::zeros);
    put_number(out, window.start_hour + column / window.slotsPerHour);
    put_text(out, ":");
    put_text(out, line_text(minute));
}

// The count axis of the histogram: the smallest round step (1, 2, 5, 10,
// 20...) that reaches `highest` in at most five steps.
std::int64_t count_step(std::int64_t highest)
{
    constexpr int kMostSteps = 5;
    for (std::int64_t power = 1;; power *= 10)
        for (std::int64_t factor : {1, 2, 5})
            if (highest <= kMostSteps * factor * power)
                return factor * power;
}

// The histogram's bars stand on a plot this high.
constexpr int kBarsTop = 20;
constexpr int kBarsHeight = 200;
constexpr int kBarsBottom = kBarsTop + kBarsHeight;

// Grid lines from 0 to `axis_top` days every `step`, labelled, across the
// bars up to `right`.
void put_count_axis(Output& out, std::int64_t axis_top, std::int64_t step, int right)
{
    for (std::int64_t count = 0; count <= axis_top; count += step) {
        std::int64_t y = kBarsBottom * 10 - kBarsHeight * 10 * count / axis_top;
        put_grid_line(out, kSlotsLeft, right, y, "count-label");
        put_number(out, count);
        put_text(out, "</text>\n");
    }
}

}  // namespace

void put_battery_chart(Output& out, const std::deque<DayEntry>& days)
{
    put_battery_panel(out, days, Battery::main);
    put_battery_panel(out, days, Battery::sub);
}

void put_daily_use_chart(Output& out, const std::deque<DayEntry>& days,
                         const WindowSettings& window)
{
    std::int64_t rows_bottom = kSlotsTop + static_cast<std::int64_t>(days.size()) * kSlotRowHeight;
    put_svg_start(out, "daily-chart", slot_chart_width(window), rows_bottom + 4,
                  "日別の使用 (daily use)");
    CellTexts cells = cell_texts(window);
    std::int64_t y = kSlotsTop;
    for (const DayEntry& day : days) {
        put_day_row(out, day, y, cells, window.chartWidth);
        y += kSlotRowHeight;
    }
    put_hour_columns(out, window, 12, 16, rows_bottom);
    put_text(out, "</svg>\n");
}

void put_hours_of_use_chart(Output& out, const PageFigures& figures, const WindowSettings& window)
{
    int width = slot_width(window);
    put_svg_start(out, "histogram", slot_chart_width(window), kBarsBottom + 24,
                  "時間帯別の使用日数 (hours of use)");
    put_text(out, "<text class=\"axis-title\" x=\"4\" y=\"12\">日数 days</text>\n");
    // The axis reaches the highest bar's next step, at least one step.
    std::int64_t highest =
        *std::max_element(figures.column_counts, figures.column_counts + window.chartWidth);
    std::int64_t step = count_step(highest);
    std::int64_t axis_top = std::max<std::int64_t>(1, (highest + step - 1) / step) * step;
    put_count_axis(out, axis_top, step, kSlotsLeft + width * window.chartWidth);
    for (int column = 0; column < window.chartWidth; ++column) {
        std::int64_t count = figures.column_counts[column];
        std::int64_t height = kBarsHeight * 10 * count / axis_top;
        put_text(out, "<rect class=\"bar\" x=\"");
        put_number(out, kSlotsLeft + column * width);
        put_text(out, "\" y=\"");
        put_tenths(out, kBarsBottom * 10 - height);
        put_text(out, "\" width=\"");
        put_number(out, width - 1);
        put_text(out, "\" height=\"");
        put_tenths(out, height);
        put_text(out, "\"><title>");
        put_slot_time(out, window, column);
        put_text(out, " ");
        put_number(out, count);
        put_text(out, " 日 / ");
        put_number(out, figures.totals.days);
        put_text(out, " 日</title></rect>\n");
    }
    put_hour_columns(out, window, kBarsBottom + 16, kBarsBottom, kBarsBottom + 4);
    put_text(out, "</svg>\n");
}
