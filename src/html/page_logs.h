// The summary's parts on the log files the page was made from:
//
// - the log's term: its path as the user wrote it; for several logs read
//   as one, a list of them in reading order, each with its first and last
//   date, its records and how many of those it shares with the logs before
//   it (read once);
// - a warning, a <p class="warning"> in Japanese with English beside it,
//   for each two of several logs that hold records of the same dates that
//   differ (both are counted).
#pragma once

#include <span>
#include <string_view>

#include "log/log_series.h"
#include "platform/output.h"

// The summary's term for the log at `log_path`, or for `logs` when the page
// is made of several.
void put_log_term(Output& out, std::string_view log_path, std::span<const SeriesLog> logs);

void put_log_overlap_warnings(Output& out, std::span<const SeriesLog> logs);
