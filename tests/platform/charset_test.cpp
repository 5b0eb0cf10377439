// The choice of the output character set, from BATTREP_CHARSET, whether
// standard output is a terminal and the locale's character set.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/charset.h"

namespace {

struct CharsetCase {
    std::string_view requested;
    bool terminal;
    std::string_view codeset;
    std::optional<Charset> expected;
};

constexpr std::optional<Charset> kUnknown = std::nullopt;

const CharsetCase kCharsetCases[] = {
    // Left to the rule: UTF-8 only for a terminal in a UTF-8 locale.
    {"", true, "UTF-8", Charset::utf8},
    {"", true, "utf8", Charset::utf8},
    {"", true, "ANSI_X3.4-1968", Charset::shift_jis},
    {"", true, "EUC-JP", Charset::shift_jis},
    {"", true, "", Charset::shift_jis},
    {"", false, "UTF-8", Charset::shift_jis},
    {"", false, "", Charset::shift_jis},
    // Forced either way, whatever the output and the locale.
    {"utf-8", false, "ANSI_X3.4-1968", Charset::utf8},
    {"UTF-8", false, "", Charset::utf8},
    {"utf8", true, "ANSI_X3.4-1968", Charset::utf8},
    {"Utf8", false, "", Charset::utf8},
    {"shift_jis", true, "UTF-8", Charset::shift_jis},
    {"SHIFT_JIS", true, "UTF-8", Charset::shift_jis},
    {"sjis", true, "UTF-8", Charset::shift_jis},
    {"SJis", false, "", Charset::shift_jis},
    {"cp932", true, "UTF-8", Charset::shift_jis},
    {"CP932", false, "UTF-8", Charset::shift_jis},
    // Anything else is refused, also near misses and names of other sets.
    {"utf", true, "UTF-8", kUnknown},
    {"utf-16", true, "UTF-8", kUnknown},
    {"utf-8 ", true, "UTF-8", kUnknown},
    {" sjis", false, "", kUnknown},
    {"shift-jis", false, "", kUnknown},
    {"sjis2", false, "", kUnknown},
    {"932", false, "", kUnknown},
    {"euc-jp", false, "", kUnknown},
    {"auto", true, "UTF-8", kUnknown},
};

TEST(ChooseCharset, ForcedByTheVariableOrLeftToTerminalAndLocale)
{
    for (const CharsetCase& c : kCharsetCases) {
        SCOPED_TRACE(testing::Message() << "BATTREP_CHARSET=\"" << c.requested << "\" terminal="
                                        << c.terminal << " codeset=\"" << c.codeset << "\"");
        EXPECT_EQ(choose_charset(c.requested, c.terminal, c.codeset), c.expected);
    }
}

}  // namespace
