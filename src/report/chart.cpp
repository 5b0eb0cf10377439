#include "report/chart.h"

#include "report/line.h"

// What each mark shows: idle, running, running with serial use.
constexpr char kMarkCharacters[] = {'.', '*', 'O'};

void print_day_chart_line(Output& out, std::int64_t day_number, const DayEntry& day, int width)
{
    Line line;
    append_zero_padded(line, day_number, 2);
    append_text(line, ">");
    append_zero_padded(line, day.date.month, 2);
    append_zero_padded(line, day.date.day, 2);
    for (int column = 0; column < width; ++column)
        append_text(line, {&kMarkCharacters[static_cast<int>(slot_mark(day, column))], 1});
    put_line(out, line);
}
