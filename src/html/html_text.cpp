#include "html/html_text.h"

#include "report/figures.h"
#include "report/line.h"

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// The character reference of an ASCII character that markup gives a
// meaning, or "".
std::string_view reference_of(char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    }
    return "";
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// A character at the start of a text: its length in bytes and its code
// point; a length of 0 when the text starts with no valid UTF-8 character
// (the shortest form, no surrogates, at most U+10FFFF).
struct Utf8Character {
    std::size_t length;
    char32_t code_point;
};

Utf8Character utf8_character(std::string_view text)
{
    unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return {1, lead};
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || length > text.size())
        return {0, 0};
    char32_t code_point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (!is_continuation(byte))
            return {0, 0};
        code_point = code_point << 6 | (byte & 0x3F);
    }
    // The lowest code point of each length rules out longer forms than needed.
    constexpr char32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code_point < kLowest[length] || (code_point >= 0xD800 && code_point <= 0xDFFF) ||
        code_point > 0x10FFFF)
        return {0, 0};
    return {length, code_point};
}

// Controls (C0, DEL and C1), the bidirectional controls (marks,
// embeddings, overrides, isolates) and noncharacters: no text that a page
// may carry, whatever a file name holds. A bidirectional control would
// reorder the text after it, in the title too, where no markup isolates it.
bool is_unfit_for_text(char32_t c)
{
    bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    bool bidirectional = c == 0x200E || c == 0x200F || c == 0x061C ||
                         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    bool noncharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
    return control || bidirectional || noncharacter;
}

}  // namespace

void put_escaped(Output& out, std::string_view text)
{
    while (!text.empty()) {
        Utf8Character character = utf8_character(text);
        std::string_view reference = reference_of(text[0]);
        if (character.length == 0 || is_unfit_for_text(character.code_point))
            put_text(out, kReplacementCharacter);
        else if (!reference.empty())
            put_text(out, reference);
        else
            put_text(out, text.substr(0, character.length));
        text.remove_prefix(character.length == 0 ? 1 : character.length);
    }
}

// Numbers, dates and times are built in place at the end of the output's
// buffer (start_line's room) and taken as they stand, with no newline.
void put_number(Output& out, std::int64_t value)
{
    Line line = start_line(out);
    append_decimal(line, value);
    take_room(out, static_cast<std::size_t>(line.length));
}

void put_date(Output& out, const Date& date)
{
    Line line = start_line(out);
    append_date(line, date);
    take_room(out, static_cast<std::size_t>(line.length));
}

void put_dates(Output& out, const Date& first, const Date& last)
{
    put_date(out, first);
    put_text(out, "〜");
    put_date(out, last);
}

std::string range_text(const DateRange& range)
{
    LineRoom room;
    Line line = line_in(room);
    if (range.has_from)
        append_date(line, range.from);
    append_text(line, "〜");
    if (range.has_to)
        append_date(line, range.to);
    return std::string(line_text(line));
}

namespace {

// `tenths` / 10 with its decimal; the decimal is left out when it is 0
// and `bare_whole` is set.
void put_tenths_of(Output& out, std::int64_t tenths, bool bare_whole)
{
    std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
    Line line = start_line(out);
    if (tenths < 0)
        append_text(line, "-");
    append_decimal(line, magnitude / 10);
    if (!bare_whole || magnitude % 10 != 0) {
        char decimal[2] = {'.', static_cast<char>('0' + magnitude % 10)};
        append_text(line, {decimal, 2});
    }
    take_room(out, static_cast<std::size_t>(line.length));
}

}  // namespace

void put_tenths(Output& out, std::int64_t tenths) { put_tenths_of(out, tenths, true); }

void put_decimal_tenths(Output& out, std::int64_t tenths) { put_tenths_of(out, tenths, false); }

void put_clock(Output& out, int hour, int minute, int second)
{
    Line line = start_line(out);
    append_number(line, hour, 2, Padding::zeros);
    append_text(line, ":");
    append_number(line, minute, 2, Padding::zeros);
    append_text(line, ":");
    append_number(line, second, 2, Padding::zeros);
    take_room(out, static_cast<std::size_t>(line.length));
}

void put_term(Output& out, std::string_view japanese, std::string_view english)
{
    put_text(out, "<dt>");
    put_text(out, japanese);
    put_text(out, " <span class=\"en\" lang=\"en\">");
    put_text(out, english);
    put_text(out, "</span></dt><dd>");
}

void put_year_fold_start(Output& out, std::int64_t year, std::size_t rows, std::string_view counted,
                         bool open)
{
    put_text(out, open ? "<details class=\"year\" open>" : "<details class=\"year\">");
    put_text(out, "<summary>");
    put_number(out, year);
    put_text(out, " 年 <span class=\"en\" lang=\"en\">(");
    put_number(out, static_cast<std::int64_t>(rows));
    put_text(out, counted);
    put_text(out, ")</span></summary>\n");
}

void put_scroll_start(Output& out, std::string_view box_class, std::string_view label)
{
    put_text(out, "<div class=\"");
    put_text(out, box_class);
    put_text(out, "\" tabindex=\"0\" role=\"region\" aria-label=\"");
    put_text(out, label);
    put_text(out, "\">\n");
}

namespace {

// "1997 年の日別集計" then `between`, then "Days, 1997".
void put_table_name(Output& out, std::string_view japanese, std::string_view english,
                    std::int64_t year, std::string_view between)
{
    if (year != 0) {
        put_number(out, year);
        put_text(out, " 年の");
    }
    put_text(out, japanese);
    put_text(out, between);
    put_text(out, english);
    if (year != 0) {
        put_text(out, ", ");
        put_number(out, year);
    }
}

}  // namespace

void put_table_start(Output& out, std::string_view table_class, std::string_view japanese,
                     std::string_view english, std::int64_t year)
{
    put_text(out, "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"");
    put_table_name(out, japanese, english, year, " ");
    put_text(out, "\"><table class=\"");
    put_text(out, table_class);
    put_text(out, "\">\n<caption>");
    put_table_name(out, japanese, english, year, " <span class=\"en\" lang=\"en\">");
    put_text(out, "</span></caption>\n");
}
