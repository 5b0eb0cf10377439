/*
 * Sorts the program's arguments into an action, a mode and a log path, and holds the help and
 * version texts. parse_command_line asks is_option whether an argument is an option or a path, and
 * report_mode_of reads the number after an option's first character. On POSIX the answer for an
 * argument with a leading slash can depend on which files exist.
 */
#include "run/command_line.h"

#include <cstring>

#include "platform/files.h"

const char* const kHelpText =
    "Usage: battrep [-MODE] [LOG]\n"
    "       battrep --help | --version\n"
    "Writes a report of the battery log LOG (default c:\\battlog.log) to standard\n"
    "output.\n"
    "\n"
    "Modes, as -MODE or /MODE:\n"
    "  -0  the daily chart (the default)\n"
    "  -1  the usage histogram\n"
    "  -2  the daily table with totals\n"
    "  -3  the record listing\n"
    "  -4  the day listing\n"
    "Any other number writes no report. Options and LOG may stand in any order;\n"
    "the leftmost option and the leftmost LOG count.\n"
#ifndef _WIN32
    "An argument that begins with \"/\" is LOG when it holds another \"/\" or names\n"
    "an existing file that is not a directory (/srv/lx/other.log, /battlog.log);\n"
    "any other is an option.\n"
#endif
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Files:\n"
    "  The settings line START,END,INTERVAL (hours 0 to 23, minutes 1 or 5) is\n"
    "  read from battrep.env beside the program (its own name with .env), else\n"
    "  from c:\\_dat\\battrep.env.\n"
#ifndef _WIN32
    "  A path that begins with a drive letter and \":\" is opened below that\n"
    "  drive's root folder, with \"\\\" read as \"/\": c:\\battlog.log is\n"
    "  ~/battlog.log unless BATTREP_DRIVE_C is set. Any other path is used as\n"
    "  typed.\n"
#endif
    "\n"
    "Environment:\n"
    "  BATTREP_THREADS  how many threads read a large log: 1 to 1024; empty or\n"
    "                   unset, the cores the program may use\n"
    "  BATTREP_CHARSET  utf-8 (utf8) or shift_jis (sjis, cp932): the character set\n"
#ifdef _WIN32
    "                   of the Japanese texts; empty or unset, Shift-JIS where\n"
    "                   the output is redirected\n";
#else
    "                   of the Japanese texts; empty or unset, UTF-8 on a UTF-8\n"
    "                   terminal, else Shift-JIS\n"
    "  LC_ALL, LC_CTYPE, LANG\n"
    "                   the locale, which tells a UTF-8 terminal\n"
    "  BATTREP_DRIVE_X  the folder that is the root of drive X\n"
    "  HOME             the root of drive C when BATTREP_DRIVE_C is unset or empty\n";
#endif

// BATTREP_VERSION must be a string literal, as it is joined to its neighbours at compile time.
const char* const kVersionText = "battrep " BATTREP_VERSION "\n";

// Reads blanks, one sign and digits, and stops at the first other character: "3x" gives 3, and
// text without digits gives 0, the daily chart.
ReportMode report_mode_of(const char* digits)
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
    // Unsigned subtraction wraps without overflow: 1 becomes 4294967295, which the casts below
    // turn into -1.
    if (negative)
        value = 0 - value;
    // Only the low 16 bits count, read as signed, so 65539 selects mode 3.
    return static_cast<ReportMode>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
}

// On POSIX "/" begins both an option, as it did on DOS, and every absolute
// path; no option holds a second "/" or names a file.
static bool is_option(const char* argument)
{
    if (argument[0] == '-')
        return true;
    if (argument[0] != '/')
        return false;
#ifdef _WIN32
    return true;
#else
    // The search starts after the leading slash. "/srv/lx/other.log" is settled as a path by its
    // second slash, without asking the file system; "/3" is an option unless a file of that name
    // exists.
    return std::strchr(argument + 1, '/') == nullptr && !names_existing_file(argument);
#endif
}

CommandLine parse_command_line(int argc, const char* const* argv)
{
    CommandLine command;
    // Runs from the last argument to the first, so that the leftmost of each kind is assigned last
    // and wins: "-2 a.log -3 b.log" gives mode 2 and a.log. Index 0, the program's name, is left
    // out.
    for (int i = argc - 1; i >= 1; --i) {
        // The two long options are compared first, because is_option would accept them too and
        // they would be read as mode 0.
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0)
            command.action = CommandAction::show_help;
        else if (std::strcmp(argument, "--version") == 0)
            command.action = CommandAction::show_version;
        else if (is_option(argument))
            command.mode = report_mode_of(argument + 1);
        else
            command.log_path = argument;
    }
    return command;
}
