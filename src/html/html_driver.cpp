#include "html/html_driver.h"

#include <memory>
#include <new>
#include <string>

#include "html/charges.h"
#include "html/options.h"
#include "html/page.h"
#include "log/day_list.h"
#include "log/log_file.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "report/messages.h"
#include "settings/settings.h"

namespace {

// Ends the run with `failure`'s message on standard error.
int fail(Output& err, Failure failure, const std::string& path)
{
    put_message(err, failure, path);
    flush_output(err);
    return 1;
}

// battrep's path in this program's folder: the settings are battrep's own,
// found beside it as battrep finds them, then as c:\_dat\battrep.env.
std::string battrep_beside(const std::string& own_path)
{
    std::size_t drive = own_path.size() >= 2 && own_path[1] == ':' ? 2 : 0;
    std::size_t separator = own_path.find_last_of("\\/");
    std::size_t name_start =
        separator == std::string::npos || separator < drive ? drive : separator + 1;
    return own_path.substr(0, name_start) + "battrep";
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
// replaces the file only when the whole page is in it.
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

constexpr std::string_view kUsageLines = "Usage: battrep-html [OPTION]... [LOG]\n"
                                         "Try 'battrep-html --help' for more information.\n";

// --help and --version: their text on standard output.
int show(Output& out, Output& err, std::string_view text)
{
    put_text(out, text);
    return flush_output(out) ? 0 : fail(err, Failure::output_lost, "");
}

int run(int argc, const char* const* argv, Output& out, Output& err)
{
    HtmlOptions options = parse_html_options(argc, argv);
    if (options.action == HtmlAction::show_help)
        return show(out, err, kHtmlHelpText);
    if (options.action == HtmlAction::show_version)
        return show(out, err, "battrep-html " BATTREP_VERSION "\n");
    if (options.action == HtmlAction::usage_error) {
        put_text(err, "battrep-html: ");
        put_text(err, options.problem);
        put_text(err, "\n");
        put_text(err, kUsageLines);
        flush_output(err);
        return 2;
    }

    WindowSettings window;
    std::string settings_path;
    Failure failure = read_settings(options, argc > 0 ? argv[0] : nullptr, window, settings_path);
    if (failure != Failure::none)
        return fail(err, failure, settings_path);

    DayList days;
    BatteryHistory history = empty_history(options.thresholds);
    failure = failure_of(
        read_log_days(open_log_stream(options.log_path), window, days, take_log_block, &history));
    if (failure != Failure::none)
        return fail(err, failure, options.log_path);

    PageInput input = {options.log_path, window, days, history, options.csv, options.range};
    if (options.output_given) {
        failure = write_page_file(options.output_path, input);
        return failure == Failure::none ? 0 : fail(err, failure, options.output_path);
    }
    write_document(out, input);
    return flush_output(out) ? 0 : fail(err, Failure::output_lost, "");
}

}  // namespace

int run_battrep_html(int argc, const char* const* argv, Output& out, Output& err)
{
    try {
        return run(argc, argv, out, err);
    } catch (const std::bad_alloc&) {
        return fail(err, Failure::no_memory, "");
    }
}
