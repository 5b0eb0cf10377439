#include "html/page_figures.h"

PageFigures page_figures_of(const std::deque<DayEntry>& days, const WindowSettings& window)
{
    PageFigures figures;
    for (const DayEntry& day : days) {
        ++figures.days;
        figures.record_total += day.record_count;
        figures.serial_units += day.serial_units;
        for (int column = 0; column < window.chartWidth; ++column)
            figures.column_counts[column] += cell_mark(day, column) != CellMark::idle;
    }
    return figures;
}
