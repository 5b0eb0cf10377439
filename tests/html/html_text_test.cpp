// Outside text on the page: markup characters as references, invalid UTF-8
// and control characters as U+FFFD, valid characters of every length as
// they are; and the decimals of chart positions.
#include <gtest/gtest.h>

#include <string>

#include "html/html_text.h"

namespace {

std::string escaped(const std::string& text)
{
    std::string page;
    Output out;
    capture_output(out, &page);
    put_escaped(out, text);
    flush_output(out);
    return page;
}

std::string tenths(std::int64_t value)
{
    std::string page;
    Output out;
    capture_output(out, &page);
    put_tenths(out, value);
    flush_output(out);
    return page;
}

TEST(HtmlTextTest, Escaping)
{
    const std::string replacement = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"c:\\battlog.log", "c:\\battlog.log"},
        {"<a href=\"x\">&'", "&lt;a href=&quot;x&quot;&gt;&amp;&#39;"},
        {"日付 \xC3\xA9 \xF0\x9F\x94\x8B", "日付 \xC3\xA9 \xF0\x9F\x94\x8B"},  // 3, 2 and 4 bytes
        {"\x93\xFA\x95\x74", replacement + replacement + replacement + "t"},   // Shift-JIS bytes
        {"a\xE6\x97", "a" + replacement + replacement},                        // cut off at the end
        {"\xC0\xAF \xE0\x80\xAF",
         replacement + replacement + " " + replacement + replacement + replacement},
        {"\xED\xA0\x80", replacement + replacement + replacement},  // a surrogate
        {"\xF4\x90\x80\x80",
         replacement + replacement + replacement + replacement},  // above U+10FFFF
        {std::string("tab\tline\nbell\x07"
                     "del\x7F",
                     18),
         "tab\tline\nbell" + replacement + "del" + replacement},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(escaped(text), expected) << testing::PrintToString(text);
}

TEST(HtmlTextTest, Tenths)
{
    EXPECT_EQ(tenths(0), "0");
    EXPECT_EQ(tenths(120), "12");
    EXPECT_EQ(tenths(125), "12.5");
    EXPECT_EQ(tenths(-5), "-0.5");
    EXPECT_EQ(tenths(-120), "-12");
}

}  // namespace
