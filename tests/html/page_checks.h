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
#include "support/printf_reference.h"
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

// A CSV file's header row, which starts the file: plain ASCII, no
// byte-order mark before it.
inline std::string csv_header(const std::string& csv)
{
    EXPECT_FALSE(csv.starts_with("\xEF\xBB\xBF"));
    return csv.substr(0, csv.find('\n'));
}

// A CSV file's rows after its header, each split into its fields.
inline std::vector<std::vector<std::string>> csv_rows(const std::string& csv)
{
    std::vector<std::string> lines = split(csv, '\n');
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i)
        rows.push_back(split(lines[i], ','));
    return rows;
}

// A date's true means: the mean of its records' main-battery and
// sub-battery averages (their sum over their count, truncated to a
// millivolt) as volts texts.
struct TrueMeans {
    std::string date;  // as the day listing writes it, "1997/05/12"
    std::string main;
    std::string sub;
};

// The true means of every date of the log `bytes`, in the order in which
// the dates first occur, worked out here from the records' bytes.
inline std::vector<TrueMeans> true_means_of_log(const std::string& bytes)
{
    struct Sums {
        std::string date;
        long long main = 0, sub = 0, count = 0;
    };
    std::vector<Sums> dates;
    auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    auto bcd_of = [](unsigned char b) { return (b >> 4) * 10 + (b & 15); };
    for (std::size_t at = 0; at + 20 <= bytes.size(); at += 20) {
        char date[40];
        std::snprintf(date, sizeof date, "%4d/%02d/%02d",
                      bcd_of(byte(at)) * 100 + bcd_of(byte(at + 1)), bcd_of(byte(at + 2)),
                      bcd_of(byte(at + 3)));
        std::size_t d = 0;
        while (d < dates.size() && dates[d].date != date)
            ++d;
        if (d == dates.size())
            dates.push_back({date});
        dates[d].main += static_cast<std::int16_t>(byte(at + 8) | byte(at + 9) << 8);
        dates[d].sub += static_cast<std::int16_t>(byte(at + 10) | byte(at + 11) << 8);
        ++dates[d].count;
    }
    std::vector<TrueMeans> means;
    for (const Sums& d : dates)
        means.push_back(
            {d.date, reference_volts(static_cast<int>(d.main / d.count), VoltsUnit::millivolts),
             reference_volts(static_cast<int>(d.sub / d.count), VoltsUnit::millivolts)});
    return means;
}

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

    // Checks the page's day tables against battrep's day listing (its
    // serial-use time in the page's form), its averages the true means of
    // the log's records, and the totals under
    // them against battrep's totals footer, both of the default log or of
    // `log`.
    void expect_day_table_of_battrep(const PageDom& page, const std::string& log = "") const
    {
        const std::vector<std::string> listing = split(battrep_report("-4", log), '\n');
        std::ifstream file(sandbox.path(log.empty() ? "c/battlog.log" : log), std::ios::binary);
        const std::vector<TrueMeans> means =
            true_means_of_log(std::string(std::istreambuf_iterator<char>(file), {}));
        const std::vector<std::vector<std::string>> rows = day_table_rows(page);
        ASSERT_EQ(rows.size(), listing.size());
        ASSERT_EQ(means.size(), listing.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("day " + std::to_string(i + 1) + ": " + listing[i]);
            std::vector<std::string> expected = split(listing[i], ',');
            ASSERT_EQ(expected.size(), 9u);
            EXPECT_EQ(expected[0], means[i].date);
            expected[1] = means[i].main;
            expected[4] = means[i].sub;
            // " 25分20秒" in the listing, in the page's form of a duration.
            const std::vector<long> serial = numbers_in(expected[8]);
            ASSERT_EQ(serial.size(), 2u) << expected[8];
            expected[8] = std::to_string(serial[0]) + " 分 " + std::to_string(serial[1]) + " 秒";
            EXPECT_EQ(rows[i], expected);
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
