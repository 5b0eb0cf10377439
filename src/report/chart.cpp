/*
 * Draws one row of marks per day beneath the time axis, looking up each column's mark with
 * slot_mark as the row is built.
 */
#include "report/chart.h"

#include <cstdint>

#include "report/axis.h"
#include "report/line.h"

namespace {

// What each mark shows: idle, running, running with serial use.
constexpr char kMarkCharacters[] = {'.', '*', 'O'};

void print_day_chart_line(Output& out, std::int64_t day_number, const DayEntry& day, int width)
{
    Line line = start_line(out);
    append_number(line, day_number, 2, Padding::zeros);
    append_text(line, ">");
    append_number(line, day.date.month, 2, Padding::zeros);
    append_number(line, day.date.day, 2, Padding::zeros);
    // The mark's value is the index into kMarkCharacters, so the array must keep the order of
    // SlotMark.
    for (int column = 0; column < width; ++column)
        append_text(line, {&kMarkCharacters[static_cast<int>(slot_mark(day, column))], 1});
    end_line(out, line);
}

}  // namespace

void print_daily_chart(Output& out, const DayList& list, const WindowSettings& window)
{
    print_chart_axis(out, window);
    std::int64_t day_number = 0;
    for (const DayEntry& day : list.days) {
        if (out.failed)
            return;
        // Incremented before use, so the first day shows 01.
        print_day_chart_line(out, ++day_number, day, window.chartWidth);
    }
}
