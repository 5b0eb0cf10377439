// The page: one self-contained HTML5 document in UTF-8 of the days of a
// log, with its styles inline and its charts as inline SVG, readable
// without scripts.
//
// Sections, in order: a summary (the log's path, first and last date in
// log order, days, records, window and interval, running and serial-use
// time), the battery chart, the daily use chart, the hours of use chart and
// the day table with the day listing's fields and the totals. A log without
// days gives the summary and a line that says so. The page depends on its
// input alone: the same days and settings give the same bytes.
#pragma once

#include <string_view>

#include "html/charges.h"
#include "html/csv.h"
#include "log/day_list.h"
#include "platform/output.h"
#include "settings/window.h"

struct PageInput {
    std::string_view log_path;  // as the user wrote it; escaped on the page
    const WindowSettings& window;
    const DayList& list;
    const BatteryHistory& history;
    CsvTable csv = CsvTable::none;  // the table to write in place of the page
};

// Writes the whole page to `out`.
void write_page(Output& out, const PageInput& input);

// Writes what the run asked for: the page, or the CSV file of one table.
void write_document(Output& out, const PageInput& input);
