/*
 * Turns the command line into an HtmlOptions value, or into a usage problem in words; it prints
 * nothing and does not exit. One pass over the arguments hands option words to the long or short
 * reader and takes the others as logs. A Scan shared with those readers moves past the values they
 * take, so a value is not read again as an option or a log. A reader returns false to end the
 * pass, on a help or version request as well as on an error, so the caller has to look at `action`
 * before using the other fields. The order of the two dates is checked last, once both can be
 * known.
 */
#include "html/options.h"

#include <string_view>
#include <utility>

// The defaults and option names in this text are plain words that nothing here ties to the parsing
// below, so a change to either has to be made in both places.
const char* const kHtmlHelpText =
    "Usage: battrep-html [OPTION]... [LOG]...\n"
    "Writes the battery log LOG (default c:\\battlog.log) as one HTML page with charts.\n"
    "Several LOGs, and a folder's *.log files, are read as one log, in the order\n"
    "of their first records; records that a file begins with and the files before\n"
    "it end with (a copy taken twice) count once.\n"
    "\n"
    "  -o, --output FILE   write the page to FILE (replaced only when complete)\n"
    "                      instead of standard output; - for standard output\n"
    "                      even on a terminal, where the page goes otherwise\n"
    "                      to LOG's name (a folder's; battrep for several)\n"
    "                      with .html in the current folder\n"
    "      --settings FILE read the window and interval from FILE instead of\n"
    "                      battrep.env beside the program or c:\\_dat\\battrep.env\n"
    "      --from DATE     show the days from DATE on (YYYY-MM-DD or YYYY/MM/DD)\n"
    "      --to DATE       show the days up to DATE, included\n"
    "      --csv TABLE     write TABLE (days, months or charges) as CSV instead\n"
    "                      of the page\n"
    "      --charge-rise VOLTS\n"
    "                      a charge begins where the main-battery average rises\n"
    "                      by more than VOLTS over the previous record's (0.25)\n"
    "      --sub-rise VOLTS\n"
    "                      a new sub battery likewise; without it, where the\n"
    "                      sub battery's day means rise for good, clear of the\n"
    "                      log's day-to-day variation (0.02 V and more)\n"
    "      --low-main VOLTS\n"
    "                      warn when the latest main-battery lowest reading is\n"
    "                      below VOLTS (5.6)\n"
    "      --low-sub VOLTS warn likewise for the sub battery (2.9)\n"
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

// `has_attached` is separate from `attached` because an attached value may be empty: "--output="
// gives an empty value and leaves the next argument alone. A value from the next argument is taken
// even if it starts with '-', which is how "-o -" works. Returns false when no argument is left.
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

// A date as YYYY-MM-DD or YYYY/MM/DD, with one or two digits of month and
// day; false unless it is a calendar date.
bool parse_date(std::string_view text, Date& date)
{
    int fields[3] = {};
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        std::size_t start = at;
        // Stopping at four digits bounds the numbers, so the year fits its 16 bits and month and
        // day their 8 once the digit count below has passed.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 4)
            fields[field] = fields[field] * 10 + (text[at++] - '0');
        std::size_t digits = at - start;
        if (field == 0 ? digits != 4 : digits < 1 || digits > 2)
            return false;
        if (field < 2) {
            // The second separator has to equal the first, which stands at index 4 because the
            // year is exactly four digits. "1997/5/2" passes and "1997/5-2" does not.
            if (at >= text.size() || (text[at] != '-' && text[at] != '/') ||
                (field == 1 && text[at] != text[4]))
                return false;
            ++at;
        }
    }
    if (at != text.size())
        return false;
    date = {static_cast<std::int16_t>(fields[0]), static_cast<std::uint8_t>(fields[1]),
            static_cast<std::uint8_t>(fields[2])};
    // `date` is already overwritten when this returns false, so callers mark it as given only
    // after success.
    return is_calendar_date(date);
}

// Returns false in every case, so a reader can record the problem and end the scan in one return
// statement.
bool usage_error(HtmlOptions& options, std::string problem)
{
    options.action = HtmlAction::usage_error;
    options.problem = std::move(problem);
    return false;
}

// Each name here also needs its branch in threshold_of, whose last branch takes any name it does
// not test for.
constexpr std::string_view kVoltsOptions[] = {"charge-rise", "sub-rise", "low-main", "low-sub"};

bool is_value_option(std::string_view name)
{
    for (std::string_view volts : kVoltsOptions) {
        if (name == volts)
            return true;
    }
    return name == "output" || name == "settings" || name == "csv";
}

// Volts as "0.25", "5.6", ".3" or "6" in whole millivolts, at most 32.767 V
// (the most a figure of the log holds).
// Returns false for anything else.
bool parse_millivolts(std::string_view text, int& millivolts)
{
    std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view decimals = point == std::string_view::npos ? "" : text.substr(point + 1);
    // The length limits keep `value` at 99 or less and `scale` at 1 or more for each digit used.
    // The sum rules out "" and ".", while "6." and ".3" pass.
    if (whole.size() > 2 || decimals.size() > 3 || whole.size() + decimals.size() == 0)
        return false;
    int value = 0;
    for (char c : whole) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    // The first decimal counts hundreds of millivolts, the next tens, then ones: "0.25" gives 200
    // + 50 = 250, and "5.6" gives 5 * 1000 + 600 = 5600.
    int thousandths = 0, scale = 100;
    for (char c : decimals) {
        if (c < '0' || c > '9')
            return false;
        thousandths += (c - '0') * scale;
        scale /= 10;
    }
    millivolts = value * 1000 + thousandths;
    // Two whole digits allow up to 99999 here, so the limit is tested on the sum. `millivolts` is
    // written even when the result is false.
    return millivolts <= 32767;
}

bool parse_csv_table(std::string_view text, CsvTable& table)
{
    table = text == "days"      ? CsvTable::days
            : text == "months"  ? CsvTable::months
            : text == "charges" ? CsvTable::charges
                                : CsvTable::none;
    return table != CsvTable::none;
}

// Expects one of kVoltsOptions; set_value_option deals with the other value options before it
// calls this.
int* threshold_of(BatteryThresholds& thresholds, std::string_view name)
{
    return name == "charge-rise" ? &thresholds.main_rise
           : name == "sub-rise"  ? &thresholds.sub_rise
           : name == "low-main"  ? &thresholds.main_low
                                 : &thresholds.sub_low;
}

// Takes the value `text` of the long option `name`, one of is_value_option's.
bool set_value_option(HtmlOptions& options, std::string_view name, std::string text)
{
    std::string option = "option '--" + std::string(name) + "'";
    if (name == "output" || name == "settings") {
        bool is_output = name == "output";
        (is_output ? options.output_path : options.settings_path) = std::move(text);
        (is_output ? options.output_given : options.settings_given) = true;
        return true;
    }
    if (name == "csv") {
        if (!parse_csv_table(text, options.csv))
            return usage_error(options, option + " takes days, months or charges: '" + text + "'");
        return true;
    }
    if (!parse_millivolts(text, *threshold_of(options.thresholds, name)))
        return usage_error(options, option + " takes volts, as 0.25: '" + text + "'");
    return true;
}

// Reads one long option, "--name" or "--name=value". Returns false when the
// scan ends here.
bool read_long_option(Scan& scan, std::string_view word, HtmlOptions& options)
{
    std::string_view body = word.substr(2);
    // The first '=' splits the word, so a value may hold more of them: "--output=a=b" gives "a=b".
    // Without one, `equals` is npos and substr takes the whole body as the name.
    std::size_t equals = body.find('=');
    std::string_view name = body.substr(0, equals);
    bool has_value = equals != std::string_view::npos;
    std::string_view value = has_value ? body.substr(equals + 1) : std::string_view();
    if (name == "help" || name == "version") {
        if (has_value)
            return usage_error(options, "option '--" + std::string(name) + "' takes no argument");
        // Ends the scan at once, so the words after it are not checked, while an error in an
        // earlier word has already won.
        options.action = name == "help" ? HtmlAction::show_help : HtmlAction::show_version;
        return false;
    }
    if (name == "from" || name == "to") {
        std::string text;
        if (!take_value(scan, value, has_value, text))
            return usage_error(options, "option '--" + std::string(name) + "' needs an argument");
        bool from = name == "from";
        if (!parse_date(text, from ? options.range.from : options.range.to))
            return usage_error(options, "invalid date '" + text + "' for '--" + std::string(name) +
                                            "' (YYYY-MM-DD or YYYY/MM/DD)");
        (from ? options.range.has_from : options.range.has_to) = true;
        return true;
    }
    std::string text;
    // Tested before a value is taken, so an unknown option in last place is reported as unknown
    // and not as lacking an argument.
    if (!is_value_option(name))
        return usage_error(options, "unknown option '--" + std::string(name) + "'");
    if (!take_value(scan, value, has_value, text))
        return usage_error(options, "option '--" + std::string(name) + "' needs an argument");
    return set_value_option(options, name, std::move(text));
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
    // Whatever follows the letter is the value as it stands, so "-o=x" names the file "=x".
    if (!take_value(scan, word.substr(2), word.size() > 2, options.output_path))
        return usage_error(options, "option '-o' needs an argument");
    options.output_given = true;
    return true;
}

}  // namespace

HtmlOptions parse_html_options(int argc, const char* const* argv)
{
    HtmlOptions options;
    // Starts at 1 because argv[0] is the program's name.
    Scan scan = {argc, argv, 1};
    bool options_ended = false, log_given = false;
    while (scan.next < argc) {
        std::string_view word = argv[scan.next++];
        // A lone "-" is too short to be an option and counts as a log. After "--" all words do, a
        // second "--" included.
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
        // The first log named replaces the paths that the options start with; later ones are added
        // in the order given.
        if (!log_given)
            options.log_paths.clear();
        options.log_paths.emplace_back(word);
        log_given = true;
    }
    const DateRange& range = options.range;
    // Waits until the loop is over because '--to' may come before '--from'. Equal dates pass,
    // giving a range of one day.
    if (range.has_from && range.has_to && date_key(range.from) > date_key(range.to))
        usage_error(options, "'--from' date after '--to' date");
    return options;
}
