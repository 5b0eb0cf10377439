#include "report/chart.h"

#include <cstring>

#include "report/line.h"

void print_day_chart_line(Output& out, std::int64_t day_number, const DayEntry& day)
{
    Line line;
    append_zero_padded(line, day_number, 2);
    append_text(line, ">");
    append_zero_padded(line, day.month, 2);
    append_zero_padded(line, day.day, 2);
    append_text(line, {day.chart_text, strnlen(day.chart_text, kChartTextSize)});
    put_line(out, line);
}
