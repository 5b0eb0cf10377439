#include "run/driver.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/failures.h"
#include "log/day_list.h"
#include "log/log_file.h"
#include "log/record.h"
#include "platform/charset.h"
#include "platform/files.h"
#include "platform/parallel.h"
#include "report/chart.h"
#include "report/histogram.h"
#include "report/record_line.h"
#include "report/table.h"
#include "report/texts.h"
#include "run/command_line.h"
#include "settings/settings.h"

namespace {

// A wrong settings line is reported with the report's output, as it always
// has been; every other failure goes to standard error.
bool reported_on_output(Failure failure) { return is_settings_line_failure(failure); }

// Ends the run: flushes what it wrote, writes the failure's message and
// returns the exit status. Output that could not be written is a failure of
// its own, reported on standard error when nothing else went wrong, or when
// the lost output was the failure's own message.
int finish(Output& out, Output& err, Failure failure, const std::string& path)
{
    if (reported_on_output(failure))
        put_message(out, failure, path);
    if (!flush_output(out) && (failure == Failure::none || reported_on_output(failure)))
        failure = Failure::output_lost;
    if (failure == Failure::none)
        return 0;
    if (!reported_on_output(failure)) {
        put_message(err, failure, path);
        flush_output(err);
    }
    return 1;
}

// Reads the whole log into `days` on up to `threads` threads; in the
// record listing, on one thread, lists each record once its day has taken
// it in.
Failure read_log_file(const CommandLine& command, const WindowSettings& window, int threads,
                      DayList& days, Output& out, LogOpener open_log)
{
    std::FILE* log = open_log(command.log_path);
    if (command.mode == ReportMode::record_listing)
        return failure_of(list_log_days(log, window, days, print_record_lines, out));
    return failure_of(read_log_days(log, window, days, threads));
}

// Writes the report of `mode` from the days read, with the Japanese of
// `texts`; other modes write none.
void write_report(ReportMode mode, const WindowSettings& window, const DayList& days,
                  const ReportTexts& texts, Output& out)
{
    switch (mode) {
    case ReportMode::daily_chart: print_daily_chart(out, days, window); break;
    case ReportMode::usage_histogram: print_usage_histogram(out, days, window, texts); break;
    case ReportMode::daily_table: print_daily_table(out, days, window, texts); break;
    case ReportMode::day_listing: print_day_listing(out, days, texts); break;
    case ReportMode::record_listing: break;  // written while reading
    default: break;
    }
}

// --help and --version: their text, whatever the settings and the log.
int show(Output& out, Output& err, const char* text)
{
    put_text(out, text);
    return finish(out, err, Failure::none, "");
}

// The run itself; run_battrep adds the one failure that can come from
// anywhere.
int run(int argc, const char* const* argv, Output& out, Output& err, LogOpener open_log)
{
    CommandLine command = parse_command_line(argc, argv);
    if (command.action == CommandAction::show_help)
        return show(out, err, kHelpText);
    if (command.action == CommandAction::show_version)
        return show(out, err, kVersionText);

    std::optional<Charset> charset = output_charset(output_is_terminal(out));
    if (!charset)
        return finish(out, err, Failure::charset_unknown, "");
    out.charset = *charset;
    std::optional<int> threads = requested_threads();
    if (!threads)
        return finish(out, err, Failure::threads_unknown, "");

    std::string program = own_program_path(argc > 0 ? argv[0] : nullptr);
    WindowSettings window;
    std::string settings_path;
    Failure failure = failure_of(read_window_settings(program, window, settings_path));
    if (failure != Failure::none)
        return finish(out, err, failure, settings_path);

    DayList days;
    failure = read_log_file(command, window, *threads, days, out, open_log);
    if (failure != Failure::none)
        return finish(out, err, failure, command.log_path);

    write_report(command.mode, window, days,
                 *charset == Charset::utf8 ? kUtf8Texts : kShiftJisTexts, out);
    return finish(out, err, Failure::none, "");
}

}  // namespace

int run_battrep(int argc, const char* const* argv, Output& out, Output& err, LogOpener open_log)
{
    try {
        return run(argc, argv, out, err, open_log);
    } catch (const std::bad_alloc&) {
        // Out of memory outside the day list (a path, a buffer): the same
        // failure, ended in the same way.
        return finish(out, err, Failure::no_memory, "");
    }
}
