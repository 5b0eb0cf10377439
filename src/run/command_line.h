// The command line: a report mode and the path of the battery log, or a
// request for the help or the version.
//
// The arguments are scanned from the last to the first, so the leftmost
// option ("-" or "/" then a number) sets the report mode and the leftmost
// other argument is the log path. Options and paths may stand in any order.
// On POSIX, where "/" also begins every absolute path, an argument that
// begins with "/" is a path when it holds a second "/" or names an existing
// file that is not a directory, and an option otherwise. "--help" and
// "--version", exactly so and anywhere, ask for their text instead of a
// report; the leftmost of them counts.
#pragma once

#include <cstdint>
#include <string>

#include "log/log_file.h"

// Any 16-bit value is a mode; only these five write a report.
enum class ReportMode : std::int16_t {
    daily_chart = 0,
    usage_histogram = 1,
    daily_table = 2,
    record_listing = 3,
    day_listing = 4,
};

enum class CommandAction {
    write_report,
    show_help,
    show_version,
};

struct CommandLine {
    CommandAction action = CommandAction::write_report;
    ReportMode mode = ReportMode::daily_chart;
    std::string log_path = kDefaultLogPath;
};

// The mode an option gives, from the text after its "-" or "/": spaces and
// tabs skipped, an optional sign, then digits, accumulated in 32 bits with
// wrap-around; the low 16 bits, signed, are the mode. No digits give 0.
ReportMode report_mode_of(const char* digits);

// The action, mode and log path of the arguments after the program's own
// path.
CommandLine parse_command_line(int argc, const char* const* argv);

// The usage, the modes, where the log and the settings are looked for and
// the environment variables, as --help shows them; and the --version line.
extern const char* const kHelpText;
extern const char* const kVersionText;
