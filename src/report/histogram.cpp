#include "report/histogram.h"

#include "report/axis.h"
#include "report/line.h"

// "   ↑": the top of the vertical axis (Shift-JIS up arrow).
constexpr std::string_view kArrowLine = "   \x81\xAA";
// "   ｜": the vertical axis beside each bar row (full-width vertical bar).
constexpr std::string_view kBarRowPrefix = "   \x81\x62";

// Bar row `row` (0 at the bottom): "*" where the column was marked on more
// than `row` days.
static Line bar_row(std::int64_t row, const std::int64_t* column_counts, int width)
{
    Line line;
    append_text(line, kBarRowPrefix);
    for (int column = 0; column < width; ++column)
        append_text(line, column_counts[column] > row ? "*" : " ");
    return line;
}

void print_usage_histogram(Output& out, const std::int64_t* column_counts, std::int64_t days,
                           const WindowSettings& window)
{
    put_line(out, kArrowLine);
    for (std::int64_t row = days - 1; row >= 0; --row)
        put_line(out, bar_row(row, column_counts, window.chartWidth));
    print_histogram_axis(out, window);
}
