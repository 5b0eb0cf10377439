// The conversions of sjis.h on Windows, which has no iconv: through UTF-16
// with the system's code page 932 tables.
#include "support/sjis.h"

#include <windows.h>

#include <stdexcept>

namespace {

constexpr UINT kCodePage932 = 932;

std::wstring wide_of(const std::string& text, UINT code_page)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length =
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    std::wstring wide(length, L'\0');
    if (length == 0 || MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), size,
                                           wide.data(), length) == 0)
        throw std::runtime_error("cannot convert from code page " + std::to_string(code_page) +
                                 ": " + text);
    return wide;
}

// `wide` in `code_page`; for code page 932 a character without its own code
// is an error, never a look-alike or a question mark.
std::string narrow_of(const std::wstring& wide, UINT code_page, const std::string& original)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const DWORD flags = code_page == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL defaulted = FALSE;
    BOOL* defaulted_out = code_page == CP_UTF8 ? nullptr : &defaulted;
    const int length = WideCharToMultiByte(code_page, flags, wide.data(), size, nullptr, 0, nullptr,
                                           defaulted_out);
    std::string text(length, '\0');
    if (length == 0 ||
        WideCharToMultiByte(code_page, flags, wide.data(), size, text.data(), length, nullptr,
                            defaulted_out) == 0 ||
        defaulted)
        throw std::runtime_error("cannot convert to code page " + std::to_string(code_page) + ": " +
                                 original);
    return text;
}

}  // namespace

std::string sjis(const std::string& utf8)
{
    return narrow_of(wide_of(utf8, CP_UTF8), kCodePage932, utf8);
}

std::string utf8_of_sjis(const std::string& cp932)
{
    return narrow_of(wide_of(cp932, kCodePage932), CP_UTF8, cp932);
}
