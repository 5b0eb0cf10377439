#include "html/html_driver.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/failures.h"
#include "history/battery_history.h"
#include "history/replacements.h"
#include "html/options.h"
#include "html/page.h"
#include "log/day_list.h"
#include "log/log_file.h"
#include "log/log_series.h"
#include "platform/files.h"
#include "platform/parallel.h"
#include "platform/replace_file.h"
#include "settings/settings.h"

namespace {

bool is_control_byte(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// `text` as this program's messages show it: each control byte as "\x1b",
// so that a name never sends a terminal a sequence of its own. Backslashes
// stay as they are, as DOS paths hold them.
std::string shown(const std::string& text)
{
    constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (is_control_byte(c))
            escaped += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        else
            escaped += c;
    }
    return escaped;
}

// Ends the run with `failure`'s message on standard error. A path of plain
// characters is shown as it stands, with no copy: the message may be about
// memory running out.
int fail(Output& err, Failure failure, const std::string& path)
{
    if (std::any_of(path.begin(), path.end(), is_control_byte))
        put_message(err, failure, shown(path));
    else
        put_message(err, failure, path);
    flush_output(err);
    return 1;
}

// battrep's path in this program's folder: the settings are battrep's own,
// found beside it as battrep finds them, then as c:\_dat\battrep.env.
std::string battrep_beside(const std::string& own_path)
{
    return split_program_path(own_path).folder + "battrep";
}

Failure read_settings(const HtmlOptions& options, const char* argv0, WindowSettings& window,
                      std::string& path_used)
{
    if (options.settings_given) {
        path_used = options.settings_path;
        return failure_of(read_settings_file(path_used, window));
    }
    std::string battrep = battrep_beside(own_program_path(argv0));
    return failure_of(read_window_settings(battrep, window, path_used));
}

// Writes the page to `path` through a temporary file beside it, which
// replaces the file only when the whole page is in it (a device or FIFO is
// written into directly; see replace_file.h).
Failure write_page_file(const std::string& path, const PageInput& input)
{
    auto page = std::make_unique<Output>();
    FileReplacement file;
    if (!begin_replacement(path, file))
        return Failure::file_unwritable;
    bind_output(*page, file.stream);
    try {
        write_document(*page, input);
    } catch (const std::bad_alloc&) {
        abandon_replacement(file);
        return Failure::no_memory;
    }
    if (!flush_output(*page)) {
        abandon_replacement(file);
        return Failure::file_unwritable;
    }
    return commit_replacement(file) ? Failure::none : Failure::file_unwritable;
}

// Where the page goes, and what the run does with it there.
struct PageTarget {
    std::string file = {};      // "" for standard output
    std::string fallback = {};  // where it goes when `file` cannot be written, or ""
    bool say_where = false;
    bool show = false;  // in the browser
};

// The logs that the run reads, as the command line names them.
struct RunLogs {
    std::string named;               // its LOGs as given, joined by ", "
    std::vector<SeriesLog> several;  // more than one file, or a folder's: every file, in order
};

// `paths` as files: a folder's *.log files in its place. Returns the
// failure of a folder with none, naming it in `path`.
Failure logs_of(const std::vector<std::string>& paths, RunLogs& logs, std::string& path)
{
    bool folder_named = false;
    for (const std::string& named : paths) {
        logs.named += logs.named.empty() ? named : ", " + named;
        std::optional<std::vector<std::string>> files = log_files_in(named);
        if (files && files->empty()) {
            path = named;
            return Failure::folder_without_logs;
        }
        folder_named |= files.has_value();
        for (const std::string& file : files ? *files : std::vector{named})
            logs.several.push_back({.path = file});
    }
    if (logs.several.size() == 1 && !folder_named)
        logs.several.clear();
    return Failure::none;
}

// Whether `file` is one of the logs the run reads.
bool names_a_log(const std::string& file, const RunLogs& logs)
{
    if (logs.several.empty())
        return names_same_file(file, logs.named);
    for (const SeriesLog& log : logs.several)
        if (names_same_file(file, log.path))
            return true;
    return false;
}

// `path` without the separators that end it ("logs" for "logs/"), but for
// a root's ("/", "c:\\").
std::string without_end_separators(std::string path)
{
    while (path.size() > 1 && path[path.size() - 2] != ':' &&
           (path.ends_with('/') || path.ends_with('\\')))
        path.pop_back();
    return path;
}

// The page's file name when none is given: the log's ("lx.html" for
// logs/lx.log) or the folder's ("logs.html" for logs/), "battrep.html" for
// the default log and for several LOGs.
std::string page_name_of(const std::vector<std::string>& log_paths)
{
    std::string path = without_end_separators(log_paths.front());
    bool named = log_paths.size() == 1 && path != kDefaultLogPath;
    std::string base = named ? split_program_path(path).base : "";
    return (base.empty() || base == "." ? "battrep" : base) + ".html";
}

// The page `name` in `folder`; on POSIX "./" leads a name in the current
// folder that would read as a drive path ("./c:x.html").
std::string page_path(const std::string& folder, const std::string& name)
{
#ifndef _WIN32
    if (folder.empty() && names_drive(name))
        return "./" + name;
#endif
    return folder + name;
}

// FILE of -o ("-" is standard output). Without -o: a CSV file asked for
// goes to standard output, it is text; on a console of its own (a log
// dropped on the program in Explorer) the page goes to a file beside the
// log, else in Documents, shown in the browser; on a terminal, where a page
// is no use, to a file in the current folder; otherwise standard output.
PageTarget page_target_of(const HtmlOptions& options, const Output& out, const Desktop& desktop)
{
    if (options.output_given)
        return {.file = options.output_path == "-" ? "" : options.output_path};
    if (options.csv != CsvTable::none)
        return {};
    std::string name = page_name_of(options.log_paths);
    std::string beside = without_end_separators(options.log_paths.front());
    if (desktop.own_console)
        return {.file = page_path(split_program_path(beside).folder, name),
                .fallback = desktop.documents.empty() ? "" : desktop.documents + "/" + name,
                .say_where = true,
                .show = true};
    if (output_is_terminal(out))
        return {.file = page_path("", name), .say_where = true};
    return {};
}

// The line that says where a page written for a terminal or a console of
// its own went: its full path and its address, for a browser.
void say_where(Output& err, const std::string& page_file)
{
    std::string full = full_path(page_file);
    put_text(err, "Page saved to ");
    put_path(err, shown(full));
    put_text(err, " (");
    put_text(err, file_url(full));
    put_text(err, ")\n");
    flush_output(err);
}

constexpr std::string_view kUsageLines = "Usage: battrep-html [OPTION]... [LOG]...\n"
                                         "Try 'battrep-html --help' for more information.\n";

// Ends the run for a wrong command line, which `problem` explains.
int usage_failure(Output& err, const std::string& problem)
{
    put_text(err, "battrep-html: ");
    put_text(err, shown(problem));
    put_text(err, "\n");
    put_text(err, kUsageLines);
    flush_output(err);
    return 2;
}

// The failure of looking at a log of several.
Failure failure_of(LogLook look)
{
    switch (look) {
    case LogLook::found: return Failure::none;
    case LogLook::unopened: return Failure::log_unopened;
    case LogLook::unreadable: return Failure::log_unreadable;
    case LogLook::not_a_file: return Failure::log_not_a_file;
    }
    return Failure::log_unreadable;
}

// Reads the several logs of `logs` as one, in their order. Returns the
// failure, naming its log in `path`; a log named twice is a wrong command
// line, which `problem` explains.
Failure read_several_logs(RunLogs& logs, const WindowSettings& window, DayList& days,
                          const RecordFold& fold, std::string& path, std::string& problem)
{
    for (SeriesLog& log : logs.several) {
        path = log.path;
        Failure failure = failure_of(look_at_log(log));
        if (failure != Failure::none)
            return failure;
    }
    if (auto repeated = repeated_log(logs.several)) {
        problem = "the same log twice: '" + logs.several[repeated->first].path + "' and '" +
                  logs.several[repeated->second].path + "'";
        return Failure::none;
    }
    order_logs(logs.several);
    std::size_t failed = 0;
    Failure failure = failure_of(read_logs_days(logs.several, window, days, &fold, failed));
    path = logs.several[failed].path;
    return failure;
}

// Reads the run's log or logs into `days` and `fold`. Returns the failure,
// naming its log in `path`, or a wrong command line in `problem`.
Failure read_run_logs(RunLogs& logs, const WindowSettings& window, int threads, DayList& days,
                      const RecordFold& fold, std::string& path, std::string& problem)
{
    if (!logs.several.empty())
        return read_several_logs(logs, window, days, fold, path, problem);
    path = logs.named;
    return failure_of(read_log_days(open_log_stream(logs.named), window, days, threads, &fold));
}

// --help and --version: their text on standard output.
int show(Output& out, Output& err, std::string_view text)
{
    put_text(out, text);
    return flush_output(out) ? 0 : fail(err, Failure::output_lost, "");
}

int run(int argc, const char* const* argv, Output& out, Output& err, const Desktop& desktop)
{
    HtmlOptions options = parse_html_options(argc, argv);
    if (options.action == HtmlAction::show_help)
        return show(out, err, kHtmlHelpText);
    if (options.action == HtmlAction::show_version)
        return show(out, err, "battrep-html " BATTREP_VERSION "\n");
    if (options.action == HtmlAction::usage_error)
        return usage_failure(err, options.problem);

    std::optional<int> threads = requested_threads();
    if (!threads)
        return fail(err, Failure::threads_unknown, "");

    WindowSettings window;
    std::string settings_path;
    Failure failure = read_settings(options, argc > 0 ? argv[0] : nullptr, window, settings_path);
    if (failure != Failure::none)
        return fail(err, failure, settings_path);

    RunLogs logs;
    std::string path, problem;
    failure = logs_of(options.log_paths, logs, path);
    if (failure != Failure::none)
        return fail(err, failure, path);

    // The page never replaces a log it is made from, however FILE names it.
    PageTarget target = page_target_of(options, out, desktop);
    if (!target.file.empty() && names_a_log(target.file, logs))
        return fail(err, Failure::file_is_log, target.file);

    DayList days;
    BatteryHistory history = empty_history(options.thresholds);
    RecordFold fold = history_fold(history);
    failure = read_run_logs(logs, window, *threads, days, fold, path, problem);
    if (!problem.empty())
        return usage_failure(err, problem);
    if (failure != Failure::none)
        return fail(err, failure, path);
    if (options.thresholds.sub_rise == kNoSubRise)
        history.sub_batteries = found_sub_batteries(history, days);

    PageInput input = {logs.named, window, days, history, options.csv, options.range, logs.several};
    if (target.file.empty()) {
        write_document(out, input);
        return flush_output(out) ? 0 : fail(err, Failure::output_lost, "");
    }
    failure = write_page_file(target.file, input);
    if (failure == Failure::file_unwritable && !target.fallback.empty() &&
        !names_a_log(target.fallback, logs)) {
        target.file = target.fallback;
        failure = write_page_file(target.file, input);
    }
    if (failure != Failure::none)
        return fail(err, failure, target.file);
    if (target.say_where)
        say_where(err, target.file);
    if (target.show && !desktop.open_page(full_path(target.file)))
        return fail(err, Failure::page_not_shown, "");
    return 0;
}

}  // namespace

int run_battrep_html(int argc, const char* const* argv, Output& out, Output& err,
                     const Desktop& desktop)
{
    int status = 0;
    try {
        status = run(argc, argv, out, err, desktop);
    } catch (const std::bad_alloc&) {
        status = fail(err, Failure::no_memory, "");
    }
    // A console of its own closes with the run: it stays until its
    // message has been read.
    if (status != 0 && desktop.own_console) {
        put_text(err, "Press any key to close this window.\n");
        flush_output(err);
        desktop.wait_for_key();
    }
    return status;
}
