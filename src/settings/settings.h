// The window settings file: the hour window of the charts and the interval.
//
// The settings file stands beside the program and carries its base name with
// ".env" (a program at C:\TOOLS\REPORT.EXE reads C:\TOOLS\REPORT.env); when
// that one cannot be opened, c:\_dat\ + base name + ".env" is tried. Only the
// first line counts, and of it the first 127 characters: start hour, end
// hour and interval, as in "8,17,5". Reading returns a status; the driver
// writes the message that goes with it.
#pragma once

#include <string>

#include "settings/window.h"

enum class SettingsStatus {
    ok,
    missing,     // neither candidate could be opened
    bad_format,  // the line does not start with three numbers
    bad_interval,
    bad_start,
    bad_end,
    start_after_end,
};

// Parses and checks one settings line (NUL or the end of `line` ends it) as
// "%d,%d,%d" reads it, with every number taken at its true value, however
// large. Fills `settings` when it returns ok.
SettingsStatus parse_settings_line(const std::string& line, WindowSettings& settings);

// A program's path split as drive and folder ("C:\TOOLS\", "" when it has
// none) and base name ("REPORT"); the extension is dropped.
struct ProgramName {
    std::string folder;
    std::string base;
};
ProgramName split_program_path(const std::string& path);

// The two candidate settings paths for a program at `program_path`.
std::string settings_path_beside(const std::string& program_path);
std::string settings_path_fallback(const std::string& program_path);

// Reads and checks the settings file at `path` (a DOS or host path).
// Returns missing when it cannot be opened or is no regular file (a folder,
// a FIFO, a device: never waited on).
SettingsStatus read_settings_file(const std::string& path, WindowSettings& settings);

// Finds, reads and checks the settings file. `path_used` is the candidate
// that was opened, or the fallback when neither could be.
SettingsStatus read_window_settings(const std::string& program_path, WindowSettings& settings,
                                    std::string& path_used);
