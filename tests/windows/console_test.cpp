// The text for a Windows console: the reports' bytes in UTF-16, each line
// ended by CR LF, in pieces that never cut a character in two.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/output.h"
#include "support/sjis.h"

namespace {

// Everything console_piece makes of `bytes`, piece after piece.
std::wstring console_text(std::string_view bytes, Charset charset)
{
    std::wstring text;
    wchar_t wide[kConsolePieceSize + 1];
    while (!bytes.empty()) {
        std::size_t used = 0;
        text.append(wide, console_piece(bytes, charset, wide, used));
        EXPECT_GT(used, 0u);
        bytes.remove_prefix(used);
    }
    return text;
}

TEST(ConsoleText, ShiftJisAndUtf8LinesShowTheSameCharacters)
{
    const std::string line =
        "|   ＬＸ使用時間    ：約   9 時間  0 分(   540 分)      |\n   ↑\n   ｜ *\n   ＋+--\n";
    const std::wstring expected = L"|   ＬＸ使用時間    ：約   9 時間  0 分(   540 分)      |\r\n  "
                                  L" ↑\r\n   ｜ *\r\n   ＋+--\r\n";
    EXPECT_EQ(console_text(sjis(line), Charset::shift_jis), expected);
    EXPECT_EQ(console_text(line, Charset::utf8), expected);
}

TEST(ConsoleText, TextWithoutNewlineAndEmptyLines)
{
    EXPECT_EQ(console_text(sjis("分\n\n秒"), Charset::shift_jis), L"分\r\n\r\n秒");
    EXPECT_EQ(console_text("", Charset::shift_jis), L"");
}

// A piece ends where the limit falls only when no character straddles it;
// 秒 is 0x95 0x62, whose second byte is the letter b, so a cut between its
// bytes would show a wrong character and a "b".
TEST(ConsoleText, LongLinesAreCutBetweenCharacters)
{
    struct Case {
        Charset charset;
        std::size_t before_limit;  // bytes of the first character before the limit
        std::string character;     // in `charset`
        std::wstring shown;
    };
    const Case cases[] = {
        {Charset::shift_jis, 1, sjis("秒"), L"秒"},
        {Charset::shift_jis, 2, sjis("秒"), L"秒"},
        {Charset::utf8, 1, "秒", L"秒"},
        {Charset::utf8, 2, "秒", L"秒"},
        {Charset::utf8, 3, "🔋", L"🔋"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.character.size() << " bytes, " << c.before_limit << " before the limit");
        std::string bytes(kConsolePieceSize - c.before_limit, 'x');
        std::wstring expected(kConsolePieceSize - c.before_limit, L'x');
        for (int i = 0; i < 3; ++i) {
            bytes += c.character;
            expected += c.shown;
        }
        EXPECT_EQ(console_text(bytes + "\n", c.charset), expected + L"\r\n");
    }
}

}  // namespace
