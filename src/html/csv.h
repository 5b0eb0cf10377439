// The page's tables as CSV files, for a spreadsheet: the days, the months
// and the charges.
//
// A file is UTF-8 and starts with a byte-order mark, then a header row of
// field names; fields are separated by commas and never quoted (none holds
// a comma), lines end with a newline. Dates are ISO (1997-05-12), months
// 1997-05, times hh:mm:ss, volts with two decimals by the volts rule (6.75)
// and averages the true means, durations in seconds, the fall of a charge
// in millivolts per running hour with one decimal. Files are written row
// by row (the header being row 0), so that a row can be encoded as soon as
// it is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "history/battery_periods.h"
#include "html/page_figures.h"
#include "log/day_list.h"
#include "platform/output.h"
#include "settings/window.h"

enum class CsvTable { none, days, months, charges };

struct CsvInput {
    const DayList& list;  // the days, in log order
    const std::vector<MonthFigures>& months;
    PeriodSpan charges;
    const WindowSettings& window;
};

// The name a table's file is offered under: "days.csv", "months.csv",
// "charges.csv".
std::string_view csv_file_name(CsvTable table);

// Rows of `table`, its header included.
std::size_t csv_row_count(CsvTable table, const CsvInput& input);

// Writes row `row` of `table` (0: the byte-order mark and the header).
void put_csv_row(Output& out, CsvTable table, const CsvInput& input, std::size_t row);

// Writes the whole file of `table`.
void write_csv(Output& out, CsvTable table, const CsvInput& input);

// Writes the file of `table` as a data: address ("data:text/csv;charset=
// utf-8,..." with every byte but letters, digits and "-._~,:/" as %XX),
// for a link that downloads it without a script. The file is encoded row
// by row as it is written, so that it is never held whole.
void put_csv_data_address(Output& out, CsvTable table, const CsvInput& input);
