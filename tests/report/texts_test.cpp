// The two sets of report texts: each UTF-8 text is what code page 932 reads
// in its Shift-JIS twin, and takes as many columns on a UTF-8 terminal as
// the twin does on a Shift-JIS screen.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/texts.h"
#include "support/sjis.h"

#ifndef _WIN32
#include <clocale>
#include <cstdlib>
#include <cwchar>
#endif

namespace {

using NamedTexts = std::vector<std::pair<std::string, std::string_view>>;

// Every text of `texts`, with its field's name.
NamedTexts every_text(const ReportTexts& texts)
{
    NamedTexts named = {
        {"header_groups", texts.header_groups},
        {"header_date", texts.header_date},
        {"header_columns", texts.header_columns},
        {"minutes", texts.minutes},
        {"seconds", texts.seconds},
        {"arrow_line", texts.arrow_line},
        {"bar_row_prefix", texts.bar_row_prefix},
        {"tick_prefix", texts.tick_prefix},
    };
    for (const auto& [line, total] : {std::pair{"running_time", texts.running_time},
                                      std::pair{"serial_time", texts.serial_time}}) {
        named.emplace_back(std::string(line) + ".label", total.label);
        named.emplace_back(std::string(line) + ".after_units", total.after_units);
        named.emplace_back(std::string(line) + ".open", total.open);
        named.emplace_back(std::string(line) + ".close", total.close);
    }
    return named;
}

// A text added to ReportTexts must be added to every_text too, or it would
// escape the checks below.
static_assert(sizeof(ReportTexts) == 16 * sizeof(std::string_view));

TEST(ReportTexts, EachUtf8TextIsTheCodePage932ReadingOfItsShiftJisTwin)
{
    const NamedTexts shift_jis = every_text(kShiftJisTexts);
    const NamedTexts utf8 = every_text(kUtf8Texts);
    for (std::size_t i = 0; i < shift_jis.size(); ++i) {
        SCOPED_TRACE(shift_jis[i].first);
        EXPECT_FALSE(shift_jis[i].second.empty());
        EXPECT_EQ(utf8_of_sjis(std::string(shift_jis[i].second)), utf8[i].second);
    }
}

#ifndef _WIN32
// Columns that `utf8` takes on a UTF-8 terminal, or -1 when a character has
// no width there.
int terminal_columns(std::string_view utf8)
{
    std::wstring wide(utf8.size() + 1, L'\0');
    const std::size_t length = std::mbstowcs(wide.data(), std::string(utf8).c_str(), wide.size());
    if (length == static_cast<std::size_t>(-1))
        return -1;
    return wcswidth(wide.data(), length);
}

// The table keeps its 57 columns and the bars stand over their ticks on a
// UTF-8 terminal only if every text is as wide there as its Shift-JIS twin
// (one column a byte). The arrow ↑ is the exception: its width is
// ambiguous in Unicode and most terminals give it one column.
TEST(ReportTexts, Utf8TextsAreAsWideOnATerminalAsTheirShiftJisTwins)
{
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale";
    const NamedTexts shift_jis = every_text(kShiftJisTexts);
    const NamedTexts utf8 = every_text(kUtf8Texts);
    for (std::size_t i = 0; i < shift_jis.size(); ++i) {
        SCOPED_TRACE(shift_jis[i].first);
        const int shift_jis_columns = static_cast<int>(shift_jis[i].second.size());
        const int arrow_shortfall = shift_jis[i].first == "arrow_line" ? 1 : 0;
        EXPECT_EQ(terminal_columns(utf8[i].second), shift_jis_columns - arrow_shortfall);
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}
#endif

}  // namespace
