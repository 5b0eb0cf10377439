/*
 * Picks the output character set: a recognised request wins, and without one UTF-8 needs both a
 * terminal and a UTF-8 locale. choose_charset decides from its arguments alone; output_charset
 * gathers them from the environment.
 */
#include "platform/charset.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <langinfo.h>

#include <clocale>
#endif

static bool same_ignoring_case(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is undefined for negative values other than EOF, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<Charset> choose_charset(std::string_view requested, bool terminal,
                                      std::string_view codeset)
{
    if (same_ignoring_case(requested, "utf-8") || same_ignoring_case(requested, "utf8"))
        return Charset::utf8;
    for (std::string_view name : {"shift_jis", "sjis", "cp932"})
        if (same_ignoring_case(requested, name))
            return Charset::shift_jis;
    // An unknown name is reported as nullopt instead of falling back to the locale.
    if (!requested.empty())
        return std::nullopt;
    bool utf8_locale = same_ignoring_case(codeset, "UTF-8") || same_ignoring_case(codeset, "UTF8");
    return terminal && utf8_locale ? Charset::utf8 : Charset::shift_jis;
}

// The character set of the locale that the environment asks for; the
// program itself goes on in the "C" locale.
static std::string locale_codeset()
{
#ifdef _WIN32
    return "";
#else
    // Copied, since a later setlocale call may overwrite the returned string.
    std::string saved = std::setlocale(LC_CTYPE, nullptr);
    // The codeset is copied before the locale is restored.
    std::string codeset = std::setlocale(LC_CTYPE, "") ? nl_langinfo(CODESET) : "";
    std::setlocale(LC_CTYPE, saved.c_str());
    return codeset;
#endif
}

std::optional<Charset> output_charset(bool terminal)
{
    const char* requested = std::getenv("BATTREP_CHARSET");
    return choose_charset(requested ? requested : "", terminal, terminal ? locale_codeset() : "");
}
