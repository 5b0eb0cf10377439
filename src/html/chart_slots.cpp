/*
 * Draws a log's use of its time slots as two inline SVG charts and one table, all written straight
 * to the output. A slot's column number fixes both its x position and its time, and slot_width
 * sets the scale that cells, bars and hour lines share. The daily chart builds the markup of its
 * cells once and repeats it for each day's row, while the bars and the table read the same counts
 * per column from the page's figures.
 */
#include "html/chart_slots.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "history/calendar.h"
#include "html/chart_svg.h"
#include "html/html_text.h"
#include "report/line.h"

namespace {

// Both charts put their slots in the same columns: the dates (or the days
// axis) on the left, then one column per slot, each hour's first column
// under its label.
constexpr int kSlotsLeft = kBarsLeft;  // the hours of use are a bar chart
// Two pixels more than a cell, which leaves a gap between one day's row and the next.
constexpr int kSlotRowHeight = 12;
constexpr int kSlotCellHeight = 10;
constexpr int kSlotsTop = 28;    // below the hour labels
constexpr int kWidestSlot = 24;  // a window of few slots stays compact
constexpr int kSlotsRoom = 936;  // for the slots of the widest window

// Whole pixels per slot, held between 6 and 24: 156 slots get 936 / 156 = 6, and 39 or fewer get
// 24. Past 156 slots the width stays 6 and the chart grows wider than kSlotsRoom. The window's
// chartWidth must not be zero, since it divides.
int slot_width(const WindowSettings& window)
{
    return std::clamp(kSlotsRoom / window.chartWidth, 6, kWidestSlot);
}

// Built on the rounded-down slot width, so the chart ends 16 pixels past its last column whatever
// the division left over.
int slot_chart_width(const WindowSettings& window)
{
    return kSlotsLeft + slot_width(window) * window.chartWidth + 16;
}

// The hour labels at `label_y` and a line down each hour's first column from
// `line_top` to `line_bottom`.
void put_hour_columns(Output& out, const WindowSettings& window, std::int64_t label_y,
                      std::int64_t line_top, std::int64_t line_bottom)
{
    int width = slot_width(window);
    // The end hour is included, so it gets a label and a line of its own.
    for (int hour = window.start_hour; hour <= window.end_hour; ++hour) {
        // With a start hour of 8, 5 slots an hour and a width of 12, hour 10 stands at 84 + 2 * 5
        // * 12 = 204, the left edge of column 10.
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

// The first index is the number of a slot's mark, so the class names must stay in the order of the
// values slot_mark returns. No y is given: a cell sits at the top of whichever row group holds it,
// which lets all days share the texts. The width is one pixel short of the column to part
// neighbouring cells.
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

// Moves the whole group down to `y`, as the cell texts carry no height of their own. `columns`
// must not exceed the number of columns `cells` was made for.
void put_slot_row(Output& out, const DayEntry& day, std::int64_t y, const CellTexts& cells,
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

// The minute of the hour at which chart column `column` starts, "12".
void put_slot_minute(Output& out, const WindowSettings& window, int column)
{
    LineRoom room;
    Line minute = line_in(room);
    // Multiplies before dividing, so that the integer division doesn't lose the fraction: with 5
    // slots an hour, column 7 is slot 2 of its hour and gives 2 * 60 / 5 = 24.
    append_number(minute, column % window.slotsPerHour * 60 / window.slotsPerHour, 2,
                  Padding::zeros);
    put_text(out, line_text(minute));
}

// The time of the start of chart column `column`, "8:12".
void put_slot_time(Output& out, const WindowSettings& window, int column)
{
    // Whole hours passed since the window's start: from 8 with 5 slots an hour, column 7 gives 8 +
    // 1 = 9, and so "9:24".
    put_number(out, window.start_hour + column / window.slotsPerHour);
    put_text(out, ":");
    put_slot_minute(out, window, column);
}

}  // namespace

void put_daily_use_chart(Output& out, const PlacedDays& placed, const WindowSettings& window,
                         int days)
{
    if (placed.days.empty())
        return;
    // Relies on the placed days being in ascending order of day number.
    std::int64_t last = placed.days.back().day_number;
    // The range counts back from the last day in the log and never starts before the first: with
    // last 1000 and 56 days it starts at 945, or at 960 if the log begins there.
    std::int64_t first = std::max(placed.days.front().day_number, last - days + 1);
    std::vector<PlacedDay> shown = placed_days_from(placed.days, first);
    // Counts calendar days rather than entries, so missing days keep their blank rows: 56 days end
    // at 28 + 56 * 12 = 700.
    std::int64_t rows_bottom = kSlotsTop + (last - first + 1) * kSlotRowHeight;
    std::string label = "時間帯ごとの使用 (time slots in use, day by day) " +
                        dates_text(first, last) + ", " + std::to_string(shown.size()) +
                        " 日 days in the log: 停止 idle, 使用 running, シリアル使用 serial use";
    // The second kSlotsTop makes room below the rows for the repeated hour labels.
    put_svg_start(out, "daily-chart", slot_chart_width(window), rows_bottom + kSlotsTop, label);
    CellTexts cells = cell_texts(window);
    for (const PlacedDay& day : shown)
        put_slot_row(out, *day.day, kSlotsTop + (day.day_number - first) * kSlotRowHeight, cells,
                     window.chartWidth);
    // Written after the rows, because later SVG elements paint over earlier ones and the hour
    // lines must show across the cells.
    put_hour_columns(out, window, 12, 16, rows_bottom + 4);
    // The lower labels, with short ticks that carry on from where the long lines end.
    put_hour_columns(out, window, rows_bottom + 18, rows_bottom + 4, rows_bottom + 6);
    put_text(out, "</svg>\n");
}

// Uses the same class names as cell_texts, so a class renamed there must be renamed here for the
// key to match the cells.
void put_daily_use_key(Output& out)
{
    put_text(out, "<p class=\"key\">");
    put_swatch(out, "idle");
    put_text(out, "停止 <span class=\"en\" lang=\"en\">idle</span>");
    put_swatch(out, "running");
    put_text(out, "使用 <span class=\"en\" lang=\"en\">running</span>");
    put_swatch(out, "serial");
    put_text(out, "シリアル使用 <span class=\"en\" lang=\"en\">serial use</span></p>\n");
}

void put_hours_of_use_chart(Output& out, const PageFigures& figures, const WindowSettings& window)
{
    int width = slot_width(window);
    put_svg_start(out, "histogram", slot_chart_width(window), kBarsBottom + 24,
                  "時間帯別の使用日数 (hours of use: on how many days LX ran in each slot)");
    put_text(out, "<text class=\"axis-title\" x=\"4\" y=\"12\">日数 days</text>\n");
    // The axis reaches the highest bar's next step, at least one step.
    std::int64_t highest =
        *std::max_element(figures.column_counts, figures.column_counts + window.chartWidth);
    // A highest count of 37 gives a step of 10 and an axis up to 40. When no slot was used the
    // step is 1 and the axis ends at 1, which keeps the divisions by axis_top valid.
    std::int64_t step = count_step(highest);
    std::int64_t axis_top = std::max<std::int64_t>(1, (highest + step - 1) / step) * step;
    put_count_axis(out, axis_top, step, kSlotsLeft + width * window.chartWidth);
    for (int column = 0; column < window.chartWidth; ++column) {
        std::int64_t count = figures.column_counts[column];
        // In tenths of a pixel: 37 days on an axis of 40 give 2000 * 37 / 40 = 1850, a bar 185
        // pixels high whose top is at 220 - 185 = 35.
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
        put_text(out, " 日 days</title></rect>\n");
    }
    put_hour_columns(out, window, kBarsBottom + 16, kBarsBottom, kBarsBottom + 4);
    put_text(out, "</svg>\n");
}

// Walks the columns in one pass, opening a row at an hour's first slot and closing it at the last.
// The window's chartWidth must therefore be a multiple of slotsPerHour, or the final row stays
// open.
void put_hours_of_use_table(Output& out, const PageFigures& figures, const WindowSettings& window)
{
    put_table_start(out, "hours-table", "時間帯別の使用日数", "Days on which LX ran, by slot", 0);
    put_text(out, "<thead>\n<tr><th>時<br><span class=\"en\" lang=\"en\">Hour</span></th>");
    for (int slot = 0; slot < window.slotsPerHour; ++slot) {
        put_text(out, "<th>:");
        // The minute depends only on a column's place within its hour, so the first hour's columns
        // serve as headings for all rows.
        put_slot_minute(out, window, slot);
        put_text(out, "</th>");
    }
    put_text(out, "</tr>\n</thead>\n<tbody>\n");
    for (int column = 0; column < window.chartWidth; ++column) {
        if (column % window.slotsPerHour == 0) {
            put_text(out, "<tr><th>");
            put_number(out, window.start_hour + column / window.slotsPerHour);
            put_text(out, "</th>");
        }
        put_text(out, "<td>");
        put_number(out, figures.column_counts[column]);
        put_text(out, column % window.slotsPerHour == window.slotsPerHour - 1 ? "</td></tr>\n"
                                                                              : "</td>");
    }
    put_text(out, "</tbody>\n</table></div>\n");
}
