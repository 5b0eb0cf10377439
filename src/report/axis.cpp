#include "report/axis.h"

// Before the daily chart's rows: as wide as "03>0402", the start of a day line.
constexpr std::string_view kChartAxisPrefix = "       ";
// Before the histogram's rows: as wide as its vertical axis on screen.
constexpr std::string_view kHistogramLabelPrefix = "     ";

namespace {

// Writes `prefix` followed by the hour labels of `window`.
void print_hour_label_row(Output& out, std::string_view prefix, const WindowSettings& window)
{
    Line row = start_line(out);
    append_text(row, prefix);
    for (int hour = window.start_hour; hour <= window.end_hour; ++hour) {
        append_number(row, hour, 1);
        int label_width = hour >= 10 ? 2 : 1;
        for (int column = label_width; column < window.slotsPerHour; ++column)
            append_text(row, " ");
    }
    end_line(out, row);
}

// Writes `prefix` followed by the tick marks of `window`.
void print_tick_row(Output& out, std::string_view prefix, const WindowSettings& window)
{
    Line row = start_line(out);
    append_text(row, prefix);
    for (int hour = window.start_hour; hour <= window.end_hour; ++hour) {
        append_text(row, "+");
        for (int column = 1; column < window.slotsPerHour; ++column)
            append_text(row, "-");
    }
    end_line(out, row);
}

}  // namespace

void print_chart_axis(Output& out, const WindowSettings& window)
{
    print_hour_label_row(out, kChartAxisPrefix, window);
    print_tick_row(out, kChartAxisPrefix, window);
}

void print_histogram_axis(Output& out, const WindowSettings& window, const ReportTexts& texts)
{
    print_tick_row(out, texts.tick_prefix, window);
    print_hour_label_row(out, kHistogramLabelPrefix, window);
}
