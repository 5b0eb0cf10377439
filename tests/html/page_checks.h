// What the page tests share: battrep-html and battrep run side by side on
// one log in a sandbox, the page parsed, and the small readers of its texts
// and of battrep's reports.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "html/html_program.h"
#include "html/page_dom.h"
#include "support/log_builder.h"
#include "support/run_program.h"
#include "support/sjis.h"

inline std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// The numbers in `text`, in order, with their signs.
inline std::vector<long> numbers_in(const std::string& text)
{
    std::vector<long> numbers;
    for (std::size_t at = 0; (at = text.find_first_of("-0123456789", at)) != std::string::npos;) {
        std::size_t digits = text.find_first_not_of("0123456789", at + 1);
        const std::string number =
            text.substr(at, digits == std::string::npos ? digits : digits - at);
        if (number != "-")
            numbers.push_back(std::stol(number));
        at = digits;
    }
    return numbers;
}

inline std::vector<std::string> texts_of(const std::vector<const GumboNode*>& nodes)
{
    std::vector<std::string> texts;
    for (const GumboNode* node : nodes)
        texts.push_back(text_of(node));
    return texts;
}

// The number an attribute holds, as a double ("12.5").
inline double number_attribute(const GumboNode* node, std::string_view name)
{
    return std::stod(attribute(node, name));
}

inline std::string file_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Puts the bundled sample's settings and log in the sandbox.
inline void write_sample(const Sandbox& sandbox)
{
    sandbox.write_settings(file_text(BATTREP_SOURCE_DIR "/examples/battrep.env"));
    sandbox.write_log(file_text(BATTREP_SOURCE_DIR "/examples/battlog.log"));
}

// Days since 1970-01-01 of a calendar date, from the standard library's
// calendar.
inline long day_number(int year, int month, int day)
{
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
}

// The date of a day number as the fields of a record.
inline LogRecordFields record_on(long number, int hour = 9, int minute = 0)
{
    using namespace std::chrono;
    const year_month_day date{sys_days{days{number}}};
    return {.year = int(date.year()),
            .month = int(unsigned(date.month())),
            .day = int(unsigned(date.day())),
            .hour = hour,
            .minute = minute};
}

// The rows of the day tables, each as its cells' texts.
inline std::vector<std::vector<std::string>> day_table_rows(const PageDom& page)
{
    std::vector<std::vector<std::string>> rows;
    for (const GumboNode* table : find_all(page.root(), "table", "day-table"))
        for (const GumboNode* row : find_all(find_first(table, "tbody"), "tr"))
            rows.push_back(texts_of(children(row, "td")));
    return rows;
}

// Writes a log made up by battrep-genlog as `log` in the sandbox: `days`
// days from 1990-01-01 of `records_per_day` records on average, one a
// minute while the computer runs, as people log for years.
inline void write_generated_log(const Sandbox& sandbox, const std::string& log, long days,
                                long records_per_day = 250)
{
    const std::string command =
        "'" BATTREP_GENLOG_PROGRAM "' --records " + std::to_string(days * records_per_day) +
        " --days " + std::to_string(days) + " --interval 1 --seed 3 --start 1990-01-01 '" +
        sandbox.path(log) + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The settings of the generated logs: 8:00 to 19:59, one record a minute.
inline const char* const kGeneratedSettings = "8,19,1\n";

class HtmlPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        add_html_program(sandbox);
        sandbox.write_settings("8,17,5\n");  // 10 hours of six 10-minute slots
    }

    // The page of the default log, checked to come from a complete run.
    std::string page_of_log(const std::vector<std::string>& args = {}) const
    {
        const ProgramRun run = run_html(sandbox, args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        return run.out;
    }

    // battrep's report `mode` of the default log, or of `log`, as UTF-8.
    std::string battrep_report(const char* mode, const std::string& log = "") const
    {
        const ProgramRun run = log.empty() ? sandbox.run({mode}) : sandbox.run({mode, log});
        EXPECT_EQ(run.status, 0) << run.err;
        return utf8_of_sjis(run.out);
    }

    // Checks the page's day tables against battrep's day listing and the
    // totals under them against battrep's totals footer, both of the
    // default log or of `log`.
    void expect_day_table_of_battrep(const PageDom& page, const std::string& log = "") const
    {
        const std::vector<std::string> listing = split(battrep_report("-4", log), '\n');
        const std::vector<std::vector<std::string>> rows = day_table_rows(page);
        ASSERT_EQ(rows.size(), listing.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("day " + std::to_string(i + 1) + ": " + listing[i]);
            EXPECT_EQ(rows[i], split(listing[i], ','));
        }
        const std::vector<std::string> table_report = split(battrep_report("-2", log), '\n');
        const std::size_t footer = table_report.size() - 3;
        EXPECT_EQ(numbers_in(text_of(find_first(page.root(), "td", "running-time"))),
                  numbers_in(table_report[footer]));
        EXPECT_EQ(numbers_in(text_of(find_first(page.root(), "td", "serial-time"))),
                  numbers_in(table_report[footer + 1]));
        EXPECT_EQ(find_all(page.root(), "td", "running-time").size(), 1u) << "totals once";
    }

    Sandbox sandbox;
};
