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

// The length of the valid UTF-8 character at the start of `text` (the
// shortest form, no surrogates, at most U+10FFFF), or 0 when there is none.
std::size_t utf8_length(std::string_view text)
{
    unsigned char lead = static_cast<unsigned char>(text[0]);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if (!is_continuation(static_cast<unsigned char>(text[i])))
            return 0;
    unsigned char second = static_cast<unsigned char>(text[1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

bool is_control(unsigned char byte)
{
    return (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F;
}

}  // namespace

void put_escaped(Output& out, std::string_view text)
{
    while (!text.empty()) {
        std::size_t length = utf8_length(text);
        std::string_view reference = reference_of(text[0]);
        if (length == 0 || (length == 1 && is_control(static_cast<unsigned char>(text[0]))))
            put_text(out, kReplacementCharacter);
        else if (!reference.empty())
            put_text(out, reference);
        else
            put_text(out, text.substr(0, length));
        text.remove_prefix(length == 0 ? 1 : length);
    }
}

void put_number(Output& out, std::int64_t value)
{
    LineRoom room;
    Line line = line_in(room);
    append_number(line, value, 1);
    put_text(out, line_text(line));
}

void put_date(Output& out, const Date& date)
{
    LineRoom room;
    Line line = line_in(room);
    append_date(line, date);
    put_text(out, line_text(line));
}

void put_tenths(Output& out, std::int64_t tenths)
{
    if (tenths < 0) {
        put_text(out, "-");
        tenths = -tenths;
    }
    put_number(out, tenths / 10);
    if (tenths % 10 != 0) {
        char decimal[2] = {'.', static_cast<char>('0' + tenths % 10)};
        put_text(out, {decimal, 2});
    }
}

void put_decimal_tenths(Output& out, std::int64_t tenths)
{
    std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
    if (tenths < 0)
        put_text(out, "-");
    put_number(out, magnitude / 10);
    char decimal[2] = {'.', static_cast<char>('0' + magnitude % 10)};
    put_text(out, {decimal, 2});
}

void put_clock(Output& out, int hour, int minute, int second)
{
    LineRoom room;
    Line line = line_in(room);
    append_number(line, hour, 2, Padding::zeros);
    append_text(line, ":");
    append_number(line, minute, 2, Padding::zeros);
    append_text(line, ":");
    append_number(line, second, 2, Padding::zeros);
    put_text(out, line_text(line));
}

void put_term(Output& out, std::string_view japanese, std::string_view english)
{
    put_text(out, "<dt>");
    put_text(out, japanese);
    put_text(out, " <span class=\"en\">");
    put_text(out, english);
    put_text(out, "</span></dt><dd>");
}
