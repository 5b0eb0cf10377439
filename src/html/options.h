// battrep-html's command line: GNU-style options and any number of logs.
//
//   battrep-html [-o FILE] [--settings FILE] [--from DATE] [--to DATE] [--csv TABLE]
//                [--charge-rise VOLTS] [--sub-rise VOLTS] [--low-main VOLTS]
//                [--low-sub VOLTS] [LOG]...
//
// A DATE is YYYY-MM-DD or YYYY/MM/DD and must be a calendar date; --from
// after --to is a usage error too.
//
// Volts are decimals with up to three places, at most 32.767 ("0.25", "5.6").
// Options may stand before, between or after the operands; "--" ends them.
// An option's argument is the rest of its word ("-oFILE", "--output=FILE")
// or else the next word. "-" alone is an operand. The scan stops at the
// first word it cannot take, and says why in `problem`.
#pragma once

#include <string>
#include <vector>

#include "history/battery_history.h"
#include "history/calendar.h"
#include "html/csv.h"
#include "log/log_file.h"

enum class HtmlAction {
    write_page,
    show_help,
    show_version,
    usage_error,  // `problem` says what is wrong
};

struct HtmlOptions {
    HtmlAction action = HtmlAction::write_page;
    std::vector<std::string> log_paths = {kDefaultLogPath};  // files and folders, as given
    bool output_given = false;  // else the page goes to standard output
    std::string output_path;
    bool settings_given = false;  // else battrep.env is looked for as battrep does
    std::string settings_path;
    CsvTable csv = CsvTable::none;  // else the page
    BatteryThresholds thresholds;
    DateRange range;  // the days the page covers
    std::string problem;
};

// The options of the arguments after the program's own path. --help and
// --version win over everything after them, as they are acted on at once.
HtmlOptions parse_html_options(int argc, const char* const* argv);

// The usage line and the options, as --help shows them.
extern const char* const kHtmlHelpText;
