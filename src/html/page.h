// The page: one self-contained HTML5 document in UTF-8 of the days of a
// log, with its styles inline and its charts as inline SVG, readable
// without scripts and fetching nothing.
//
// Sections, in order, each with a stable id: a summary (`summary`: the
// warnings, the charge in use, the log's path (or the list of several logs
// read as one), the range, first and last
// date in log order, days, records, window and interval, running and
// serial-use time, what a charge gives now against the first year, and
// that the averages are true means), the battery
// chart (`battery`, with a mark where each charge and each sub battery
// begins), the charges (`charges`: hours per charge, the charges' and sub
// batteries' tables, the latter in `sub-batteries`), the wear (`wear`: the
// complete charges' hours and falls over the calendar, a table by year),
// daily use (`daily-use`: a heat map of every day's running
// hours and the slot grid of the last 8 weeks, or of every day of a range
// of up to 12 weeks), hours of use (`hours`), the month table (`months`)
// and the day table (`days`); the charges, the months and the days each
// with a link that downloads them as CSV. A range keeps the days in it alone, for
// every section and total, and the charges and sub batteries that ran on
// its days (the warnings and the charge in use are the log's). Days without a calendar date stay in
// the tables and are counted where the charts leave them out. A page without days gives the summary
// and a line that says so. The page depends on its input alone: the same days and settings give the
// same bytes.
#pragma once

#include <span>
#include <string_view>

#include "history/battery_history.h"
#include "history/calendar.h"
#include "html/csv.h"
#include "log/day_list.h"
#include "log/log_series.h"
#include "platform/output.h"
#include "settings/window.h"

struct PageInput {
    std::string_view log_path;  // as the user wrote it (several: as given, joined by ", ")
    const WindowSettings& window;
    const DayList& list;
    const BatteryHistory& history;
    CsvTable csv = CsvTable::none;  // the table to write in place of the page
    DateRange range = {};
    std::span<const SeriesLog> logs = {};  // several logs read as one, in reading order
};

// Writes what the run asked for to `out`: the whole page, or the CSV file
// of one table of the days of the range.
void write_document(Output& out, const PageInput& input);
