// Text and numbers as the page writes them.
//
// Everything that comes from outside the program (the log's path) goes
// through put_escaped, which makes it safe both as element text and inside
// a quoted attribute, and keeps the page valid UTF-8 whatever bytes the
// path holds. The page isolates it from the text around it (dir="ltr"), so
// that right-to-left letters in a path reorder only the path. Numbers are
// plain decimals; chart positions in pixels may carry one decimal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "history/calendar.h"
#include "log/record.h"
#include "platform/output.h"

// Writes `text` with &, <, >, " and ' as character references, each byte
// that is not part of a valid UTF-8 character as U+FFFD, and each control
// character (C0, DEL, C1), bidirectional control (U+200E, U+200F, U+061C,
// U+202A-U+202E, U+2066-U+2069) and noncharacter as U+FFFD too, so that the
// page is valid HTML whatever bytes `text` holds and shows them in order.
void put_escaped(Output& out, std::string_view text);

// Writes `value` in decimal.
void put_number(Output& out, std::int64_t value);

// Writes `date` as the reports write it, "1997/05/12".
void put_date(Output& out, const Date& date);

// Writes the dates from `first` to `last`, "1997/05/01〜1997/05/03".
void put_dates(Output& out, const Date& first, const Date& last);

// "1997/05/12〜1997/06/08" of a range's ends, an open end left empty
// ("1997/05/12〜").
std::string range_text(const DateRange& range);

// Writes `tenths` / 10 with one decimal, left out when it is 0 ("12", "12.5",
// "-0.5").
void put_tenths(Output& out, std::int64_t tenths);

// Writes `tenths` / 10 always with one decimal ("16.0", "-3.5").
void put_decimal_tenths(Output& out, std::int64_t tenths);

// Writes a time of day as "09:40:00".
void put_clock(Output& out, int hour, int minute, int second);

// Writes a term of a <dl>, Japanese with English beside it, and opens its
// <dd>, which the caller closes.
void put_term(Output& out, std::string_view japanese, std::string_view english);

// Opens the fold of one year of a long table, a <details> element (open
// when `open`) whose summary counts its rows: "1997 年 (60 回 charges)"
// with `counted` " 回 charges". The caller closes it with "</details>\n".
void put_year_fold_start(Output& out, std::int64_t year, std::size_t rows, std::string_view counted,
                         bool open);

// Opens a box that scrolls its wide content sideways, of class `box_class`
// ("scroll", or "scroll calendar" to open at its end), focusable so that a
// keyboard scrolls it, a region named `label`; the caller closes it with
// "</div>".
void put_scroll_start(Output& out, std::string_view box_class, std::string_view label);

// Opens a table of class `table_class` in a scrolling box, both named
// `japanese` with `english` beside it, of the year `year` when it is not
// 0 ("1997 年の日別集計 Days, 1997"): the box's label and the table's
// caption. The caller closes both with "</table></div>".
void put_table_start(Output& out, std::string_view table_class, std::string_view japanese,
                     std::string_view english, std::int64_t year);
