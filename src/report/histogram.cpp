/*
 * Counts the marked days of each column once, then compares those counts with each row's number to
 * draw the bars from the top down.
 */
#include "report/histogram.h"

#include <cstdint>

#include "report/axis.h"
#include "report/figures.h"
#include "report/line.h"

namespace {

// Bar row `row` (0 at the bottom): "*" where the column was marked on more
// than `row` days.
void put_bar_row(Output& out, std::int64_t row, const std::int64_t* counts, int width,
                 const ReportTexts& texts)
{
    Line line = start_line(out);
    append_text(line, texts.bar_row_prefix);
    for (int column = 0; column < width; ++column)
        append_text(line, counts[column] > row ? "*" : " ");
    end_line(out, line);
}

}  // namespace

void print_usage_histogram(Output& out, const DayList& list, const WindowSettings& window,
                           const ReportTexts& texts)
{
    std::int64_t counts[kMaxChartWidth];
    column_counts(list, window, counts);
    put_line(out, texts.arrow_line);
    // Signed, so that an empty list starts at -1 and gets no bar row. With 3 days, a column
    // counted 2 is blank in row 2 and starred in rows 1 and 0.
    for (auto row = static_cast<std::int64_t>(list.days.size()) - 1; row >= 0; --row) {
        if (out.failed)
            return;
        put_bar_row(out, row, counts, window.chartWidth, texts);
    }
    print_histogram_axis(out, window, texts);
}
