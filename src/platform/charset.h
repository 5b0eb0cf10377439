// The character set of the reports' Japanese texts on standard output.
//
// Files, pipes and Shift-JIS screens get the Shift-JIS bytes the reports
// have always written. A terminal whose locale uses UTF-8 gets the same
// characters in UTF-8, so that a person can read them. The environment
// variable BATTREP_CHARSET forces either: "utf-8" or "utf8", "shift_jis",
// "sjis" or "cp932", in any letter case; empty or unset leaves the choice
// to the rule. Any other value is an error, for the driver to report.
#pragma once

#include <optional>
#include <string_view>

enum class Charset { shift_jis, utf8 };

// The text the driver reports for a BATTREP_CHARSET it does not know.
inline constexpr std::string_view kCharsetUsage =
    "BATTREP_CHARSET must be utf-8, utf8, shift_jis, sjis or cp932 (or empty)";

// The character set for a BATTREP_CHARSET of `requested` ("" when unset),
// output to a terminal or not, and the locale's character set `codeset`
// (as nl_langinfo(CODESET) names it; only read when the choice is left to
// the rule). Returns nothing when `requested` is not an accepted value.
std::optional<Charset> choose_charset(std::string_view requested, bool terminal,
                                      std::string_view codeset);

// The character set for standard output, from BATTREP_CHARSET, whether the
// output is a `terminal` and, for a terminal, the character set of the
// locale the environment sets (LC_ALL, LC_CTYPE, LANG). Returns nothing
// for a BATTREP_CHARSET that is not accepted. On Windows the locale plays
// no part: a console shows Shift-JIS correctly whatever its code page (see
// output.h).
std::optional<Charset> output_charset(bool terminal);
