#include "html/page_figures.h"

PageFigures page_figures_of(const std::deque<DayEntry>& days, const WindowSettings& window)
{
    PageFigures figures;
    for (const DayEntry& day : days) {
        ++figures.days;
        figures.record_total += static_cast<std::int64_t>(day.record_count);
        figures.serial_units += static_cast<std::int64_t>(day.serial_units);
        for (int column = 0; column < window.chartWidth; ++column)
            figures.column_counts[column] += slot_mark(day, column) != SlotMark::idle;
    }
    return figures;
}
