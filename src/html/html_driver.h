// The whole run of battrep-html, callable as a function.
//
// Command line, settings, reading the log (or several as one, see
// log/log_series.h) and writing the page run once each, in this order. Every failure travels back here as a status; this is
// the one place that writes its message (one line on standard error) and
// chooses the exit status. Standard output gets the page, or --help's or
// --version's text, and nothing else; on a terminal, or a console of its
// own, the page goes to a file and standard error says where.
#pragma once

#include "platform/desktop.h"
#include "platform/output.h"

// Runs battrep-html on `argv` and returns the process's exit status: 0 for
// a complete run, 1 after a failure, 2 for a wrong command line. On a
// console of its own (`desktop`) the page is shown in the browser, and
// after a failure the console waits for a key.
int run_battrep_html(int argc, const char* const* argv, Output& out, Output& err,
                     const Desktop& desktop = system_desktop());
