// The page: one self-contained HTML5 document in UTF-8 of the days of a
// log, with its styles inline and its charts as inline SVG, readable
// without scripts and fetching nothing.
//
// Sections, in order, each with a stable id: a summary (`summary`: the
// log's path, the range, first and last date in log order, days, records,
// window and interval, running and serial-use time), the battery chart
// (`battery`), daily use (`daily-use`: a heat map of every day's running
// hours and the slot grid of the last 8 weeks, or of every day of a range
// of up to 12 weeks), hours of use (`hours`), the month table (`months`)
// and the day table (`days`). A range keeps the days in it alone, for
// every section and total. Days without a calendar date stay in the tables
// and are counted where the charts leave them out. A page without days
// gives the summary and a line that says so. The page depends on its input
// alone: the same days and settings give the same bytes.
#pragma once

#include <string_view>

#include "html/charges.h"
#include "html/csv.h"
#include "html/page_calendar.h"
#include "log/day_list.h"
#include "platform/output.h"
#include "settings/window.h"

struct PageInput {
    std::string_view log_path;  // as the user wrote it; escaped on the page
    const WindowSettings& window;
    const DayList& list;
    const BatteryHistory& history;
    CsvTable csv = CsvTable::none;  // the table to write in place of the page
    DateRange range = {};
};

// Writes the whole page to `out`.
void write_page(Output& out, const PageInput& input);

// Writes what the run asked for: the page, or the CSV file of one table.
void write_document(Output& out, const PageInput& input);
