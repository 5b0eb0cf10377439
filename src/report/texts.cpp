#include "report/texts.h"

// The UTF-8 texts below are written as they read; the compiler must keep
// them in UTF-8 (GCC's and Clang's default execution character set).
static_assert(std::string_view("分") == "\xE5\x88\x86", "string literals must be UTF-8");

const ReportTexts kShiftJisTexts =
    {
        // |          |メインバッテリ| サブバッテリ |記録|シリアル |
        .header_groups = "|          |\x83\x81\x83\x43\x83\x93\x83\x6F\x83\x62\x83\x65\x83\x8A| "
                         "\x83\x54\x83\x75\x83\x6F\x83\x62\x83\x65\x83\x8A |\x8B\x4C\x98\x5E|"
                         "\x83\x56\x83\x8A\x83\x41\x83\x8B |",
        // |   日付   +--------------+--------------+    |   IR    |
        .header_date = "|   \x93\xFA\x95\x74   +--------------+--------------+    |   IR    |",
        // |          |平均|最大|最小|平均|最大|最小|回数|使用時間 |
        .header_columns =
            "|          |\x95\xBD\x8B\xCF|\x8D\xC5\x91\xE5|\x8D\xC5\x8F\xAC|\x95\xBD\x8B\xCF|"
            "\x8D\xC5\x91\xE5|\x8D\xC5\x8F\xAC|\x89\xF1\x90\x94|\x8E\x67\x97\x70\x8E\x9E\x8A\xD4 |",
        .minutes = "\x95\xAA",  // 分
        .seconds = "\x95\x62",  // 秒
        .running_time =
            {
                .label = "|   \x82\x6B\x82\x77\x8E\x67\x97\x70\x8E\x9E\x8A\xD4    \x81\x46\x96\xF1 "
                         " ",                         // "|
                                                      // ＬＸ使用時間
                                                      // ：約
                                                      // "
                .after_units = " \x8E\x9E\x8A\xD4 ",  // " 時間 "
                .open = " \x95\xAA( ",                // " 分( "
                .close = " \x95\xAA)      |",         // " 分)      |"
            },
        .serial_time =
            {
                .label =
                    "|   "
                    "\x83\x56\x83\x8A\x83\x41\x83\x8B\x8E\x67\x97\x70\x8E\x9E\x8A\xD4\x81\x46\x96"
                    "\xF1 ",                    // "|   シリアル使用時間：約 "
                .after_units = " \x95\xAA   ",  // " 分   "
                .open = " \x95\x62( ",          // " 秒( "
                .close = " \x95\x62)      |",   // " 秒)      |"
            },
        .arrow_line = "   \x81\xAA",      // "   ↑"
        .bar_row_prefix = "   \x81\x62",  // "   ｜"
        .tick_prefix = "   \x81\x7B",     // "   ＋"
};

// Code page 932's readings of the bytes above. The marks that have
// look-alikes elsewhere in Unicode: ↑ U+2191 UPWARDS ARROW, ｜ U+FF5C
// FULLWIDTH VERTICAL LINE, ＋ U+FF0B FULLWIDTH PLUS SIGN, ： U+FF1A
// FULLWIDTH COLON, ＬＸ U+FF2C U+FF38 FULLWIDTH LATIN CAPITAL LETTERS.
const ReportTexts kUtf8Texts = {
    .header_groups = "|          |メインバッテリ| サブバッテリ |記録|シリアル |",
    .header_date = "|   日付   +--------------+--------------+    |   IR    |",
    .header_columns = "|          |平均|最大|最小|平均|最大|最小|回数|使用時間 |",
    .minutes = "分",
    .seconds = "秒",
    .running_time =
        {
            .label = "|   ＬＸ使用時間    ：約  ",
            .after_units = " 時間 ",
            .open = " 分( ",
            .close = " 分)      |",
        },
    .serial_time =
        {
            .label = "|   シリアル使用時間：約 ",
            .after_units = " 分   ",
            .open = " 秒( ",
            .close = " 秒)      |",
        },
    .arrow_line = "   ↑",
    .bar_row_prefix = "   ｜",
    .tick_prefix = "   ＋",
};
