// Base64 as a data: address carries it, decoded apart from the program's
// encoder. Throws std::invalid_argument on a character or a padding that
// base64 has not.
#pragma once

#include <stdexcept>
#include <string>

inline std::string decoded_base64(const std::string& text)
{
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0)
        throw std::invalid_argument("base64 of " + std::to_string(text.size()) + " characters");
    std::string bytes;
    for (std::size_t at = 0; at < text.size(); at += 4) {
        unsigned long group = 0;
        int padding = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            std::size_t value = digits.find(text[i]);
            bool pad = text[i] == '=' && at + 4 == text.size() && i >= at + 2;
            if (value == std::string::npos && !pad)
                throw std::invalid_argument("not base64: '" + std::string(1, text[i]) + "'");
            if (padding > 0 && !pad)
                throw std::invalid_argument("a digit after padding");
            padding += pad ? 1 : 0;
            group = group << 6 | (pad ? 0 : value);
        }
        for (int shift = 16, kept = 3 - padding; kept > 0; shift -= 8, --kept)
            bytes += static_cast<char>(group >> shift & 0xFF);
    }
    return bytes;
}
