// The command line: a report mode and the path of the battery log.
//
// The arguments are scanned from the last to the first, so the leftmost
// option ("-" or "/" then a number) sets the report mode and the leftmost
// other argument is the log path. Options and paths may stand in any order.
#pragma once

#include <cstdint>
#include <string>

#include "log/log_file.h"

enum ReportMode : std::int16_t {
    kDailyChart = 0,
    kUsageHistogram = 1,
    kDailyTable = 2,
    kRecordListing = 3,
    kDayListing = 4,
};

struct CommandLine {
    std::int16_t mode = kDailyChart;  // any value; only 0 to 4 write a report
    std::string log_path = kDefaultLogPath;
};

// The mode an option gives, from the text after its "-" or "/": spaces and
// tabs skipped, an optional sign, then digits, accumulated in 32 bits with
// wrap-around; the low 16 bits, signed, are the mode. No digits give 0.
std::int16_t report_mode_of(const char* digits);

// The mode and log path of the arguments after the program's own path.
CommandLine parse_command_line(int argc, const char* const* argv);
