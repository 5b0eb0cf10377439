// The Japanese texts of the reports, in the two character sets they are
// written in.
//
// The daily table, the day listing and the usage histogram hold Japanese
// headings, units and axis marks; everything else they write is ASCII.
// Each text is kept twice, as constants: kShiftJisTexts has the Shift-JIS
// (code page 932) bytes that the reports have always written, kUtf8Texts the
// same characters in UTF-8, exactly as code page 932 maps them to Unicode
// (its 0x81 0x62 is U+FF5C FULLWIDTH VERTICAL LINE). A report takes one of
// the two and copies its texts as they are: the choice costs nothing per
// line and needs no conversion at run time.
//
// A Shift-JIS double-byte character takes two columns on screen, and so do
// the UTF-8 twins of the table and of the histogram's bars on a terminal;
// the lone exception is the histogram's arrow ↑ (U+2191), which most UTF-8
// terminals show one column wide.
#pragma once

#include <string_view>

// The texts around the three numbers of one line of the totals footer:
// label, whole units, after_units, sixtieths, open, whole total, close.
struct FooterLineTexts {
    std::string_view label;
    std::string_view after_units;
    std::string_view open;   // after the sixtieths
    std::string_view close;  // after the whole total, to the end of the line
};

struct ReportTexts {
    // The three header lines of the daily table that hold Japanese.
    std::string_view header_groups;  // |          |メインバッテリ| サブバッテリ |記録|シリアル |
    std::string_view header_date;  // |   日付   +--------------+--------------+    |   IR    |
    std::string_view header_columns;  // |          |平均|最大|最小|平均|最大|最小|回数|使用時間 |
    // The units of a row's serial-use time, "%3d分%2d秒".
    std::string_view minutes;  // 分
    std::string_view seconds;  // 秒
    // The two lines of the totals footer.
    FooterLineTexts running_time;  // |   ＬＸ使用時間    ：約  %2d 時間 %2d 分( %5d 分)      |
    FooterLineTexts serial_time;  // |   シリアル使用時間：約 %3d 分   %2d 秒( %5d 秒)      |
    // The usage histogram's vertical axis, each five columns on a Shift-JIS
    // screen like the five spaces before the hour labels.
    std::string_view arrow_line;      // "   ↑"
    std::string_view bar_row_prefix;  // "   ｜"
    std::string_view tick_prefix;     // "   ＋"
};

// The Shift-JIS bytes, for files, pipes and Shift-JIS screens.
extern const ReportTexts kShiftJisTexts;
// The same characters in UTF-8, for UTF-8 terminals.
extern const ReportTexts kUtf8Texts;
