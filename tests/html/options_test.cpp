// battrep-html's command line: where each option's value comes from, the
// log operand among the options, and the words that end the scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/options.h"

namespace {

HtmlOptions parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "battrep-html");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return parse_html_options(static_cast<int>(argv.size()), argv.data());
}

struct OptionsCase {
    std::vector<std::string> args;
    std::string log_path;
    std::string output_path;    // "-" for none
    std::string settings_path;  // "-" for none
};

TEST(HtmlOptionsTest, ValuesAndOperand)
{
    const OptionsCase cases[] = {
        {{}, "c:\\battlog.log", "-", "-"},
        {{"x.log"}, "x.log", "-", "-"},
        {{"-o", "p.html", "x.log"}, "x.log", "p.html", "-"},
        {{"x.log", "-op.html"}, "x.log", "p.html", "-"},
        {{"--output=p.html", "--settings", "s.env"}, "c:\\battlog.log", "p.html", "s.env"},
        {{"--output", "-x", "--settings=", "x.log"},
         "x.log",
         "-x",
         ""},  // a value may start with "-"
        {{"-o", "a.html", "-o", "b.html"},
         "c:\\battlog.log",
         "b.html",
         "-"},  // the last one counts
        {{"-", "-o", "p.html"}, "-", "p.html", "-"},
        {{"--", "-o"}, "-o", "-", "-"},
        {{"-o", "--", "x.log"}, "x.log", "--", "-"},
    };
    for (const OptionsCase& c : cases) {
        const HtmlOptions options = parse(c.args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(options.action, HtmlAction::write_page) << options.problem;
        EXPECT_EQ(options.log_path, c.log_path);
        EXPECT_EQ(options.output_given ? options.output_path : "-", c.output_path);
        EXPECT_EQ(options.settings_given ? options.settings_path : "-", c.settings_path);
    }
}

TEST(HtmlOptionsTest, ScanStopsAtHelpVersionAndErrors)
{
    EXPECT_EQ(parse({"--help", "--bogus"}).action, HtmlAction::show_help);
    EXPECT_EQ(parse({"a.log", "-h", "b.log"}).action, HtmlAction::show_help);
    EXPECT_EQ(parse({"--version", "-o"}).action, HtmlAction::show_version);
    EXPECT_EQ(parse({"--bogus", "--help"}).problem, "unknown option '--bogus'");
    EXPECT_EQ(parse({"-hx"}).problem, "unknown option '-h'");
    EXPECT_EQ(parse({"--out=p.html"}).problem, "unknown option '--out'");
    EXPECT_EQ(parse({"--version=1"}).problem, "option '--version' takes no argument");
    EXPECT_EQ(parse({"--settings"}).problem, "option '--settings' needs an argument");
    EXPECT_EQ(parse({"a", "b", "c"}).problem, "more than one log: 'b'");
}

// The range's dates in either form, with one or two digits of month and
// day; anything else, or no calendar date, is a usage error.
TEST(HtmlOptionsTest, RangeDates)
{
    const HtmlOptions both = parse({"--from", "1997-05-12", "x.log", "--to=1998/2/3"});
    ASSERT_EQ(both.action, HtmlAction::write_page) << both.problem;
    EXPECT_TRUE(both.range.has_from && both.range.has_to);
    EXPECT_EQ(date_key(both.range.from), date_key({1997, 5, 12}));
    EXPECT_EQ(date_key(both.range.to), date_key({1998, 2, 3}));
    EXPECT_EQ(both.log_path, "x.log");
    const HtmlOptions leap = parse({"--to", "2000-02-29"});
    EXPECT_FALSE(leap.range.has_from);
    EXPECT_EQ(date_key(leap.range.to), date_key({2000, 2, 29}));
    EXPECT_EQ(parse({"--from=1997-05-12", "--to=1997-05-12"}).action, HtmlAction::write_page);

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
