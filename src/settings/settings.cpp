#include "settings/settings.h"

#include <cstdio>

#include "platform/files.h"

// Only the first line counts, and of it the first 127 characters.
constexpr int kSettingsLineLimit = 127;

// Numbers beyond this are all equally wrong; holding them here keeps their
// true size visible to the checks without overflowing.
constexpr long long kNumberCeiling = 1'000'000'000'000LL;

static bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads one "%d" at `p`: white space, an optional sign, at least one digit.
static bool read_number(const char*& p, long long& value)
{
    while (is_space(*p))
        ++p;
    const char* start = p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (!is_digit(*p)) {
        p = start;
        return false;
    }
    long long magnitude = 0;
    for (; is_digit(*p); ++p)
        if (magnitude < kNumberCeiling)
            magnitude = magnitude * 10 + (*p - '0');
    value = negative ? -magnitude : magnitude;
    return true;
}

// How many of the three numbers of "%d,%d,%d" the line holds.
static int read_three_numbers(const char* p, long long numbers[3])
{
    int count = 0;
    while (count < 3 && read_number(p, numbers[count])) {
        ++count;
        if (count < 3 && *p++ != ',')
            break;
    }
    return count;
}

static bool is_hour(long long value) { return value >= 0 && value <= 23; }

SettingsStatus parse_settings_line(const std::string& line, WindowSettings& settings)
{
    long long numbers[3];
    if (read_three_numbers(line.c_str(), numbers) < 3)
        return SettingsStatus::bad_format;
    long long start = numbers[0], end = numbers[1], interval = numbers[2];
    if (interval != 1 && interval != 5)
        return SettingsStatus::bad_interval;
    if (!is_hour(start))
        return SettingsStatus::bad_start;
    if (!is_hour(end))
        return SettingsStatus::bad_end;
    if (start > end)
        return SettingsStatus::start_after_end;
    settings =
        window_of(static_cast<int>(start), static_cast<int>(end), static_cast<int>(interval));
    return SettingsStatus::ok;
}

ProgramName split_program_path(const std::string& path)
{
    std::size_t drive = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    std::size_t last_separator = path.find_last_of("\\/");
    std::size_t name_start =
        last_separator == std::string::npos || last_separator < drive ? drive : last_separator + 1;
    std::string name = path.substr(name_start);
    return {path.substr(0, name_start), name.substr(0, name.rfind('.'))};
}

std::string settings_path_beside(const std::string& program_path)
{
    ProgramName program = split_program_path(program_path);
    return program.folder + program.base + ".env";
}

std::string settings_path_fallback(const std::string& program_path)
{
    return "c:\\_dat\\" + split_program_path(program_path).base + ".env";
}

// The file's first line as fgets gives it; "" when the file has no character.
static std::string first_line(std::FILE* file)
{
    char line[kSettingsLineLimit + 1];
    return std::fgets(line, sizeof line, file) ? line : "";
}

SettingsStatus read_settings_file(const std::string& path, WindowSettings& settings)
{
    std::FILE* file = open_regular_file(path);
    if (!file)
        return SettingsStatus::missing;
    std::string line = first_line(file);
    std::fclose(file);
    return parse_settings_line(line, settings);
}

SettingsStatus read_window_settings(const std::string& program_path, WindowSettings& settings,
                                    std::string& path_used)
{
    path_used = settings_path_beside(program_path);
    SettingsStatus status = read_settings_file(path_used, settings);
    if (status != SettingsStatus::missing)
        return status;
    path_used = settings_path_fallback(program_path);
    return read_settings_file(path_used, settings);
}
