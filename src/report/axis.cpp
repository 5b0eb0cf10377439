#include "report/axis.h"

// Before the daily chart's rows: as wide as "03>0402", the start of a day line.
constexpr std::string_view kChartAxisPrefix = "       ";
// Before the histogram's rows: as wide as its vertical axis on screen.
constexpr std::string_view kHistogramLabelPrefix = "     ";
// "   ＋": the histogram's vertical axis meets the tick row (full-width plus sign).
constexpr std::string_view kHistogramTickPrefix = "   \x81\x7B";

Line hour_label_row(std::string_view prefix, const WindowSettings& window)
{
    Line row;
    append_text(row, prefix);
    for (int hour = window.start_hour; hour <= window.end_hour; ++hour) {
        append_number(row, hour, 1);
        int label_width = hour >= 10 ? 2 : 1;
        for (int column = label_width; column < window.slotsPerHour; ++column)
            append_text(row, " ");
    }
    return row;
}

Line tick_row(std::string_view prefix, const WindowSettings& window)
{
    Line row;
    append_text(row, prefix);
    for (int hour = window.start_hour; hour <= window.end_hour; ++hour) {
        append_text(row, "+");
        for (int column = 1; column < window.slotsPerHour; ++column)
            append_text(row, "-");
    }
    return row;
}

void print_chart_axis(Output& out, const WindowSettings& window)
{
    put_line(out, hour_label_row(kChartAxisPrefix, window));
    put_line(out, tick_row(kChartAxisPrefix, window));
}

void print_histogram_axis(Output& out, const WindowSettings& window)
{
    put_line(out, tick_row(kHistogramTickPrefix, window));
    put_line(out, hour_label_row(kHistogramLabelPrefix, window));
}
