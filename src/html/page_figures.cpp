#include "html/page_figures.h"

PageFigures page_figures_of(const DayList& list, const WindowSettings& window)
{
    PageFigures figures;
    figures.totals = usage_totals(list);
    column_counts(list, window, figures.column_counts);
    return figures;
}
