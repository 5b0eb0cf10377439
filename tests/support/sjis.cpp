/*
 * Both directions share one iconv call that takes the whole text at once and throws if the
 * conversion cannot be opened or completed.
 */
#include "support/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace {

std::string convert(const std::string& text, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv_open ") + from + " -> " + to);
    std::string result(text.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char* out = result.data();
    std::size_t out_left = result.size();
    std::size_t rc = iconv(cd, &in, &in_left, &out, &out_left);
    // Closed before the result is checked, so the throw below leaks no descriptor.
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        throw std::runtime_error("iconv cannot convert: " + text);
    // iconv lowers out_left by what it wrote: 秒, 3 bytes of UTF-8, gets 22 bytes of room, leaves
    // 20 and keeps 2.
    result.resize(result.size() - out_left);
    return result;
}

}  // namespace

std::string sjis(const std::string& utf8) { return convert(utf8, "CP932", "UTF-8"); }

std::string utf8_of_sjis(const std::string& cp932) { return convert(cp932, "UTF-8", "CP932"); }
