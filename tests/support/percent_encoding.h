// A data: address's percent-encoded bytes, decoded apart from the
// program's encoder. Throws std::invalid_argument on a "%" not followed by
// two hexadecimal digits, and on a character that an address must escape.
#pragma once

#include <stdexcept>
#include <string>

inline std::string decoded_percent(const std::string& text)
{
    const std::string hex = "0123456789ABCDEF";
    const std::string plain =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~,:/";
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            if (plain.find(text[i]) == std::string::npos)
                throw std::invalid_argument("not escaped: '" + std::string(1, text[i]) + "'");
            bytes += text[i];
            continue;
        }
        if (i + 2 >= text.size() || hex.find(text[i + 1]) == std::string::npos ||
            hex.find(text[i + 2]) == std::string::npos)
            throw std::invalid_argument("a % without two hexadecimal digits");
        bytes += static_cast<char>(hex.find(text[i + 1]) * 16 + hex.find(text[i + 2]));
        i += 2;
    }
    return bytes;
}
