#include "run/command_line.h"

std::int16_t report_mode_of(const char* digits)
{
    const char* p = digits;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    std::uint32_t value = 0;  // wraps past the 32-bit range, as the option always has
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + static_cast<std::uint32_t>(*p - '0');
    if (negative)
        value = 0 - value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

static bool is_option(const char* argument) { return argument[0] == '-' || argument[0] == '/'; }

CommandLine parse_command_line(int argc, const char* const* argv)
{
    CommandLine command;
    for (int i = argc - 1; i >= 1; --i) {
        if (is_option(argv[i]))
            command.mode = report_mode_of(argv[i] + 1);
        else
            command.log_path = argv[i];
    }
    return command;
}
