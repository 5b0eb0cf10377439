// The pieces that the page's charts are drawn with: an inline SVG's start
// with its name, grid lines with their labels, the dates that labels give,
// and the plot of the bar charts (hours of use, running
// hours of the charges) with its axis of counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/output.h"

// The wide charts are drawn 1100 pixels wide and never scaled on screen, so
// that their text keeps its size: a narrow page scrolls them in their own
// box.
constexpr int kChartWidth = 1100;

// Starts an <svg> of class `chart_class`, `width` by `height` pixels, with
// role="img" and `label` as its aria-label and <title>; the caller ends it.
void put_svg_start(Output& out, std::string_view chart_class, std::int64_t width,
                   std::int64_t height, std::string_view label);

// A key's swatch of the shade of class `shade_class`, a small inline SVG
// that prints without the browser's background graphics.
void put_swatch(Output& out, std::string_view shade_class);

// A grid line from `left` to `right` at `y` (tenths of a pixel), and the
// start of its label of `label_class` left of it, which the caller ends.
void put_grid_line(Output& out, int left, int right, std::int64_t y, std::string_view label_class);

// The start of a grid line's label of `label_class` for the line at `y`
// (tenths of a pixel) that starts at `left`, which the caller ends.
void put_axis_label_start(Output& out, int left, std::int64_t y, std::string_view label_class);

// A wide calendar chart's row (<div class="panel">), opened with a strip
// `width` by `height` pixels from the chart's top that the caller fills with the chart's scale
// labels and closes with "</svg>\n": the page keeps it at the left of the
// scrolling box while a narrow screen scrolls the chart, hidden from screen
// readers and from print, which have the chart's own labels. The caller
// writes the chart and closes the row with "</div>\n".
void put_scale_strip_start(Output& out, int width, int height);

// The strip reaches this far below the plot, past its lowest label and
// short of the dates, which it would cover.
constexpr int kStripBelowPlot = 8;

// "1997/05/12〜1997/06/08" of two day numbers, for the charts' labels.
std::string dates_text(std::int64_t first_day, std::int64_t last_day);

// The bar charts' bars stand on a plot this high, right of the labels of
// their axis.
constexpr int kBarsLeft = 84;
constexpr int kBarsTop = 20;
constexpr int kBarsHeight = 200;
constexpr int kBarsBottom = kBarsTop + kBarsHeight;

// The smallest round step (1, 2, 5, 10, 20...) that reaches `highest` in at
// most five steps.
std::int64_t count_step(std::int64_t highest);

// Grid lines from 0 to `axis_top` every `step`, labelled, across the bars
// up to `right`.
void put_count_axis(Output& out, std::int64_t axis_top, std::int64_t step, int right);
