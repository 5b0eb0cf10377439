#include "html/options.h"

#include <string_view>
#include <utility>

const char* const kHtmlHelpText =
    "Usage: battrep-html [-o FILE] [--settings FILE] [LOG]\n"
    "Writes the battery log LOG (default c:\\battlog.log) as one HTML page with charts.\n"
    "\n"
    "  -o, --output FILE   write the page to FILE (replaced only when complete)\n"
    "                      instead of standard output; - for standard output\n"
    "                      even on a terminal, where the page goes otherwise\n"
    "                      to LOG's name with .html in the current folder\n"
    "      --settings FILE read the window and interval from FILE instead of\n"
    "                      battrep.env beside the program or c:\\_dat\\battrep.env\n"
    "  -h, --help          show this help and exit\n"
    "      --version       show the version and exit\n";

namespace {

// Where the value of an option that takes one comes from: the rest of its
// word when there is one, else the next argument.
struct Scan {
    int argc;
    const char* const* argv;
    int next;  // the argument after the one being read
};

bool take_value(Scan& scan, std::string_view attached, bool has_attached, std::string& value)
{
    if (has_attached) {
        value = attached;
        return true;
    }
    if (scan.next >= scan.argc)
        return false;
    value = scan.argv[scan.next++];
    return true;
}

bool usage_error(HtmlOptions& options, std::string problem)
{
    options.action = HtmlAction::usage_error;
    options.problem = std::move(problem);
    return false;
}

// Reads one long option, "--name" or "--name=value". Returns false when the
// scan ends here.
bool read_long_option(Scan& scan, std::string_view word, HtmlOptions& options)
{
    std::string_view body = word.substr(2);
    std::size_t equals = body.find('=');
    std::string_view name = body.substr(0, equals);
    bool has_value = equals != std::string_view::npos;
    std::string_view value = has_value ? body.substr(equals + 1) : std::string_view();
    if (name == "help" || name == "version") {
        if (has_value)
            return usage_error(options, "option '--" + std::string(name) + "' takes no argument");
        options.action = name == "help" ? HtmlAction::show_help : HtmlAction::show_version;
        return false;
    }
    bool is_output = name == "output";
    if (!is_output && name != "settings")
        return usage_error(options, "unknown option '--" + std::string(name) + "'");
    std::string& target = is_output ? options.output_path : options.settings_path;
    if (!take_value(scan, value, has_value, target))
        return usage_error(options, "option '--" + std::string(name) + "' needs an argument");
    (is_output ? options.output_given : options.settings_given) = true;
    return true;
}

// Reads a word of short options, "-h", "-o FILE" or "-oFILE".
bool read_short_options(Scan& scan, std::string_view word, HtmlOptions& options)
{
    char letter = word[1];
    if (letter == 'h' && word.size() == 2) {
        options.action = HtmlAction::show_help;
        return false;
    }
    if (letter != 'o')
        return usage_error(options, std::string("unknown option '-") + letter + "'");
    if (!take_value(scan, word.substr(2), word.size() > 2, options.output_path))
        return usage_error(options, "option '-o' needs an argument");
    options.output_given = true;
    return true;
}

}  // namespace

HtmlOptions parse_html_options(int argc, const char* const* argv)
{
    HtmlOptions options;
    Scan scan = {argc, argv, 1};
    bool options_ended = false, log_given = false;
    while (scan.next < argc) {
        std::string_view word = argv[scan.next++];
        bool is_option = !options_ended && word.size() > 1 && word[0] == '-';
        if (is_option && word == "--") {
            options_ended = true;
            continue;
        }
        if (is_option) {
            bool go_on = word[1] == '-' ? read_long_option(scan, word, options)
                                        : read_short_options(scan, word, options);
            if (!go_on)
                return options;
            continue;
        }
        if (log_given) {
            usage_error(options, "more than one log: '" + std::string(word) + "'");
            return options;
        }
        options.log_path = word;
        log_given = true;
    }
    return options;
}
