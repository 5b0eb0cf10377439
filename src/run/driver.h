// The whole run of battrep, callable as a function.
//
// The command line is read first, so that --help and --version need neither
// settings nor log; then the settings, reading the log, the walk over the
// days and the closing report run once each, in this order. Every failure
// travels back here as a status; this is the one place that writes its
// message and chooses the exit status, after flushing what the run wrote
// before.
#pragma once

#include <cstdio>
#include <string>

#include "log/log_file.h"
#include "platform/output.h"

// Opens the log as plain bytes: open_log_stream, or a stream of a test's own.
using LogOpener = std::FILE* (*)(const std::string& path);

// Runs battrep on `argv` and returns the process's exit status: 0 for a
// complete run, 1 after any failure.
int run_battrep(int argc, const char* const* argv, Output& out, Output& err,
                LogOpener open_log = open_log_stream);
