// Outside text on the page: markup characters as references, invalid UTF-8,
// controls and noncharacters as U+FFFD, valid characters of every length as
// they are; and the decimals of chart positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "html/html_text.h"

namespace {

// What `put` writes of `value`, alone in a page.
template <typename Value>
std::string written(void (*put)(Output&, Value), Value value)
{
    std::string page;
    Output out;
    capture_output(out, &page);
    put(out, value);
    flush_output(out);
    return page;
}

std::string escaped(std::string_view text) { return written(put_escaped, text); }
std::string tenths(std::int64_t value) { return written(put_tenths, value); }
std::string number(std::int64_t value) { return written(put_number, value); }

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
        {std::string("tab\tline\nnul\0bell\x07"
                     "del\x7F",
                     22),
         "tab" + replacement + "line" + replacement + "nul" + replacement + "bell" + replacement +
             "del" + replacement},
        // C1 controls (U+0080, U+0085, U+009B, U+009F) against U+00A0 after them
        {"\xC2\x80\xC2\x85\xC2\x9B\xC2\x9F\xC2\xA0",
         replacement + replacement + replacement + replacement + "\xC2\xA0"},
        // noncharacters (U+FDD0, U+FDEF, U+FFFE, U+FFFF, U+1FFFE, U+10FFFF) against
        // their neighbours U+FDCF, U+FDF0 and U+FFFD
        {"\xEF\xB7\x8F\xEF\xB7\x90\xEF\xB7\xAF\xEF\xB7\xB0",
         "\xEF\xB7\x8F" + replacement + replacement + "\xEF\xB7\xB0"},
        {"\xEF\xBF\xBD\xEF\xBF\xBE\xEF\xBF\xBF\xF0\x9F\xBF\xBE\xF4\x8F\xBF\xBF",
         replacement + replacement + replacement + replacement + replacement},
        // bidirectional controls (U+202E, U+2069, U+200E, U+061C) against the
        // characters beside them (U+202F, U+206A, U+200D, U+061B)
        {"\xE2\x80\xAEgol.exe\xE2\x81\xA9", replacement + "gol.exe" + replacement},
        {"\xE2\x80\x8E\xD8\x9C\xE2\x80\xAF\xE2\x81\xAA\xE2\x80\x8D\xD8\x9B",
         replacement + replacement + "\xE2\x80\xAF\xE2\x81\xAA\xE2\x80\x8D\xD8\x9B"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(escaped(text), expected) << testing::PrintToString(text);
}

// A text that ends where its memory ends: no character is read past its
// last byte (the sanitizers catch a read beyond the block).
TEST(HtmlTextTest, TextAtTheEndOfItsMemory)
{
    const std::string replacement = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"a", "a"},
        {"\xC3", replacement},
        {"\xE6\x97", replacement + replacement},
        {"x\xF0\x9F\x94", "x" + replacement + replacement + replacement},
    };
    for (const auto& [text, expected] : cases) {
        auto block = std::make_unique<char[]>(text.size());
        std::copy(text.begin(), text.end(), block.get());
        EXPECT_EQ(escaped({block.get(), text.size()}), expected) << testing::PrintToString(text);
    }
}

// Every number as its digits alone, on either side of each field width
// and past the widest field.
TEST(HtmlTextTest, Numbers)
{
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, "0"},
        {9, "9"},
        {10, "10"},
        {99, "99"},
        {100, "100"},
        {123456, "123456"},
        {999999999, "999999999"},
        {1000000000, "1000000000"},
        {1234567890123, "1234567890123"},
        {INT64_MAX, "9223372036854775807"},
        {-1, "-1"},
        {-120, "-120"},
        {INT64_MIN, "-9223372036854775808"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(number(value), expected) << value;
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
