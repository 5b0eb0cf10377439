/*
 * Writes the SVG fragments that several charts share and works out the round steps of their count
 * axes. Several functions leave an element open for the caller to fill and close, so each call has
 * to be paired with the right end tag. Vertical positions of grid lines and labels are in tenths
 * of a pixel, other lengths in whole pixels.
 */
#include "html/chart_svg.h"

#include "history/calendar.h"
#include "html/html_text.h"
#include "report/figures.h"
#include "report/line.h"

// The viewBox equals the size, so one drawing unit is one pixel. put_text writes markup as it
// stands, so `label` must already be fit for both an attribute and element text.
void put_svg_start(Output& out, std::string_view chart_class, std::int64_t width,
                   std::int64_t height, std::string_view label)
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
    put_text(out, "\"><title>");
    put_text(out, label);
    put_text(out, "</title>\n");
}

// The half-pixel inset lets a one-pixel outline fall on whole pixels. It is hidden from screen
// readers, so the caller has to write the shade's name beside it.
void put_swatch(Output& out, std::string_view shade_class)
{
    put_text(out, "<svg class=\"swatch\" width=\"12\" height=\"12\" viewBox=\"0 0 12 12\" "
                  "aria-hidden=\"true\"><rect class=\"");
    put_text(out, shade_class);
    put_text(out, "\" x=\".5\" y=\".5\" width=\"11\" height=\"11\"/></svg>");
}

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
    put_text(out, "\"/>");
    put_axis_label_start(out, left, y, label_class);
}

// Text is placed by its baseline, so the label goes 3.5 pixels below the line to look centred on
// it: a line at 2200 gets its label at 223.5.
void put_axis_label_start(Output& out, int left, std::int64_t y, std::string_view label_class)
{
    put_text(out, "<text class=\"");
    put_text(out, label_class);
    put_text(out, "\" x=\"");
    put_number(out, left - 6);
    put_text(out, "\" y=\"");
    put_tenths(out, y + 35);
    put_text(out, "\">");
}

void put_scale_strip_start(Output& out, int width, int height)
{
    put_text(out, "<div class=\"panel\">\n<svg class=\"scale-strip\" width=\"");
    put_number(out, width);
    put_text(out, "\" height=\"");
    put_number(out, height);
    put_text(out, "\" viewBox=\"0 0 ");
    put_number(out, width);
    put_text(out, " ");
    put_number(out, height);
    put_text(out, "\" aria-hidden=\"true\">\n");
}

// Returns a copy, because the line is built in `room`, which ends with the function.
std::string dates_text(std::int64_t first_day, std::int64_t last_day)
{
    LineRoom room;
    Line line = line_in(room);
    append_date(line, date_of_day_number(first_day));
    append_text(line, "〜");
    append_date(line, date_of_day_number(last_day));
    return std::string(line_text(line));
}

// Tries 1, 2, 5, 10, 20 and so on until five steps are enough: for 37, a step of 5 reaches only
// 25, so 10 is returned. Zero gives 1.
std::int64_t count_step(std::int64_t highest)
{
    constexpr int kMostSteps = 5;
    for (std::int64_t power = 1;; power *= 10)
        for (std::int64_t factor : {1, 2, 5})
            if (highest <= kMostSteps * factor * power)
                return factor * power;
}

// Both `axis_top` and `step` must be above zero, and the top gets a line only if it is a multiple
// of the step. For 40 by 10 the lines stand at 220, 170, 120, 70 and 20 pixels.
void put_count_axis(Output& out, std::int64_t axis_top, std::int64_t step, int right)
{
    for (std::int64_t count = 0; count <= axis_top; count += step) {
        std::int64_t y = kBarsBottom * 10 - kBarsHeight * 10 * count / axis_top;
        put_grid_line(out, kBarsLeft, right, y, "count-label");
        put_number(out, count);
        put_text(out, "</text>\n");
    }
}
