// The texts that printf's conversions give, for tests that compare the
// program's own field writers with them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "report/volts.h"

// printf's text for `value` in `format` (a "%*lld"-like conversion that takes
// the width first).
inline std::string printf_text(const char* format, std::int64_t value, int width)
{
    char text[64];
    std::snprintf(text, sizeof text, format, width, static_cast<long long>(value));
    return text;
}

// The volts text as format_volts makes it, the plain rule without the cache.
inline std::string volts_by_rule(std::int16_t value, VoltsUnit unit)
{
    char text[kVoltsTextSize];
    format_volts(value, unit, text);
    return text;
}
