// battrep-html's command line: where each option's value comes from, the
// log operands among the options, and the words that end the scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/options.h"

namespace {

// Runs the parser on `args` as a program would receive them, with the program's name put in front
// as argument 0. The vector of pointers has no null entry after the last one, so the count alone
// tells the parser where to stop. `args` is gone once this returns, so the tests rely on the
// result holding its own copies of the text.
HtmlOptions parse(std::vector<std::string> args)
{
    // Inserted before any pointer is taken, since an insertion may move the strings and leave
    // earlier `c_str()` pointers dangling.
    args.insert(args.begin(), "battrep-html");
    std::vector<const char*> argv;
    // By reference: a pointer into a loop copy would dangle after its turn.
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return parse_html_options(static_cast<int>(argv.size()), argv.data());
}

// A command line with what it must give. "-" stands for an option that is absent, which keeps it
// apart from an empty value: "--settings=" is expected as "". So no case can expect a path that is
// itself "-".
struct OptionsCase {
    std::vector<std::string> args;
    std::vector<std::string> log_paths;
    std::string output_path;    // "-" for none
    std::string settings_path;  // "-" for none
};

TEST(HtmlOptionsTest, ValuesAndOperand)
{
    // An option that needs a value takes the next word whatever it looks like: in "-o -- x.log"
    // the "--" is the page's name and does not end the options. A "-" alone is a log, and with no
    // log named the default path is the only entry.
    const OptionsCase cases[] = {
        {{}, {"c:\\battlog.log"}, "-", "-"},
        {{"x.log"}, {"x.log"}, "-", "-"},
        {{"-o", "p.html", "x.log"}, {"x.log"}, "p.html", "-"},
        {{"x.log", "-op.html"}, {"x.log"}, "p.html", "-"},
        {{"--output=p.html", "--settings", "s.env"}, {"c:\\battlog.log"}, "p.html", "s.env"},
        {{"--output", "-x", "--settings=", "x.log"},
         {"x.log"},
         "-x",
         ""},  // a value may start with "-"
        {{"-o", "a.html", "-o", "b.html"},
         {"c:\\battlog.log"},
         "b.html",
         "-"},  // the last one counts
        {{"-", "-o", "p.html"}, {"-"}, "p.html", "-"},
        {{"--", "-o"}, {"-o"}, "-", "-"},
        {{"-o", "--", "x.log"}, {"x.log"}, "--", "-"},
        {{"b.log", "-o", "p.html", "a", "b.log", "--", "-c"},
         {"b.log", "a", "b.log", "-c"},
         "p.html",
         "-"},  // any number of logs, in order, repeats too (the run refuses them)
    };
    for (const OptionsCase& c : cases) {
        const HtmlOptions options = parse(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(options.action, HtmlAction::write_page) << options.problem;
        EXPECT_EQ(options.log_paths, c.log_paths);
        // The flag decides, not the text, so that an empty path that was given still differs from
        // none.
        EXPECT_EQ(options.output_given ? options.output_path : "-", c.output_path);
        EXPECT_EQ(options.settings_given ? options.settings_path : "-", c.settings_path);
    }
}

// Words are taken from left to right and the first that decides ends the scan: "--help --bogus"
// shows the help, "--bogus --help" is an error, and the "-o" after "--version" is never missed its
// value.
TEST(HtmlOptionsTest, ScanStopsAtHelpVersionAndErrors)
{
    EXPECT_EQ(parse({"--help", "--bogus"}).action, HtmlAction::show_help);
    EXPECT_EQ(parse({"a.log", "-h", "b.log"}).action, HtmlAction::show_help);
    EXPECT_EQ(parse({"--version", "-o"}).action, HtmlAction::show_version);
    EXPECT_EQ(parse({"--bogus", "--help"}).problem, "unknown option '--bogus'");
    // "-h" counts only as a whole word; with a letter attached, the message names just the first
    // two characters.
    EXPECT_EQ(parse({"-hx"}).problem, "unknown option '-h'");
    // Long names must be complete, and the message leaves out the "=" and the value.
    EXPECT_EQ(parse({"--out=p.html"}).problem, "unknown option '--out'");
    EXPECT_EQ(parse({"--version=1"}).problem, "option '--version' takes no argument");
    EXPECT_EQ(parse({"--settings"}).problem, "option '--settings' needs an argument");
}

TEST(HtmlOptionsTest, ThresholdsInVoltsAndTheCsvTable)
{
    // Thresholds are held in thousandths of a volt: 250 is 0.25 V.
    const HtmlOptions defaults = parse({});
    EXPECT_EQ(defaults.csv, CsvTable::none);
    EXPECT_EQ(defaults.thresholds.main_rise, 250);
    EXPECT_EQ(defaults.thresholds.sub_rise, kNoSubRise);
    EXPECT_EQ(defaults.thresholds.main_low, 5600);
    EXPECT_EQ(defaults.thresholds.sub_low, 2900);

    // Mixes both ways of giving a value, with and without digits before the point: ".125" becomes
    // 125 and "6" becomes 6000. The log between the options must stay a log.
    const HtmlOptions options = parse({"--charge-rise", "0.1", "--sub-rise=.125", "x.log",
                                       "--low-main", "6", "--low-sub=2.95", "--csv", "charges"});
    EXPECT_EQ(options.action, HtmlAction::write_page) << options.problem;
    EXPECT_EQ(options.log_paths, std::vector<std::string>{"x.log"});
    EXPECT_EQ(options.thresholds.main_rise, 100);
    EXPECT_EQ(options.thresholds.sub_rise, 125);
    EXPECT_EQ(options.thresholds.main_low, 6000);
    EXPECT_EQ(options.thresholds.sub_low, 2950);
    EXPECT_EQ(options.csv, CsvTable::charges);
    EXPECT_EQ(parse({"--csv=days"}).csv, CsvTable::days);
    EXPECT_EQ(parse({"--csv=months"}).csv, CsvTable::months);
}

TEST(HtmlOptionsTest, WrongVoltsAndTables)
{
    // An empty value after "=" is a wrong value, while a missing one "needs an argument". "0.0001"
    // is finer than a thousandth, and "32.768" would be 32768 thousandths, one more than a signed
    // 16-bit number holds.
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {{"--charge-rise", "abc"}, "option '--charge-rise' takes volts, as 0.25: 'abc'"},
        {{"--sub-rise="}, "option '--sub-rise' takes volts, as 0.25: ''"},
        {{"--low-main", "-1"}, "option '--low-main' takes volts, as 0.25: '-1'"},
        {{"--low-sub", "0.0001"}, "option '--low-sub' takes volts, as 0.25: '0.0001'"},
        {{"--low-sub", "100"}, "option '--low-sub' takes volts, as 0.25: '100'"},
        {{"--low-sub", "32.768"}, "option '--low-sub' takes volts, as 0.25: '32.768'"},
        {{"--charge-rise", "."}, "option '--charge-rise' takes volts, as 0.25: '.'"},
        {{"--charge-rise", "1.2.3"}, "option '--charge-rise' takes volts, as 0.25: '1.2.3'"},
        {{"--csv", "day"}, "option '--csv' takes days, months or charges: 'day'"},
        {{"--csv"}, "option '--csv' needs an argument"},
        {{"--low-main"}, "option '--low-main' needs an argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const HtmlOptions options = parse(c.args);
        EXPECT_EQ(options.action, HtmlAction::usage_error);
        EXPECT_EQ(options.problem, c.problem);
    }
}

// The range's dates in either form, with one or two digits of month and
// day; anything else, or no calendar date, is a usage error.
TEST(HtmlOptionsTest, RangeDates)
{
    const HtmlOptions both = parse({"--from", "1997-05-12", "x.log", "--to=1998/2/3"});
    // Stops the test here on failure, as the checks below need a parsed range.
    ASSERT_EQ(both.action, HtmlAction::write_page) << both.problem;
    EXPECT_TRUE(both.range.has_from && both.range.has_to);
    EXPECT_EQ(date_key(both.range.from), date_key({1997, 5, 12}));
    EXPECT_EQ(date_key(both.range.to), date_key({1998, 2, 3}));
    EXPECT_EQ(both.log_paths, std::vector<std::string>{"x.log"});
    // 2000 is a leap year because 400 divides it; 1900, among the wrong dates below, is not.
    const HtmlOptions leap = parse({"--to", "2000-02-29"});
    EXPECT_FALSE(leap.range.has_from);
    EXPECT_EQ(date_key(leap.range.to), date_key({2000, 2, 29}));
    // Both ends may be the same day; the last check shows that a start one day after the end is
    // refused.
    EXPECT_EQ(parse({"--from=1997-05-12", "--to=1997-05-12"}).action, HtmlAction::write_page);

    // Among these are a year of two digits, two different separators in one date, a day of three
    // digits, the year 0 and full-width digits, which are not ASCII.
    for (const char* bad : {"1997-13-01", "1997-00-10", "1997-04-31", "1900-02-29", "1997-05-00",
                            "97-05-12", "1997-05-12x", "1997-05/12", "1997.05.12", "1997-5-123", "",
                            "0000-01-01", "１９９７-05-12"}) {
        SCOPED_TRACE(bad);
        const HtmlOptions options = parse({"--from", bad});
        EXPECT_EQ(options.action, HtmlAction::usage_error);
        EXPECT_EQ(options.problem, "invalid date '" + std::string(bad) +
                                       "' for '--from' (YYYY-MM-DD or YYYY/MM/DD)");
    }
    EXPECT_EQ(parse({"--from", "1997-05-13", "--to", "1997-05-12"}).problem,
              "'--from' date after '--to' date");
}

}  // namespace
