// The whole run, in process, on a settings file, a command line and a log
// cut from one input: settings bytes, 0xFF, the arguments separated by NUL
// bytes, 0xFF, the log. The files are written into a folder of this process
// that is also drive C and the current folder, the program "stands" there as
// battrep, and the run's output, messages and status are checked against
// what the references say the run must do.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/output.h"
#include "reference.h"
#include "run/driver.h"

extern char** environ;

namespace {

constexpr char kPartEnd = '\xFF';
constexpr int kRecordSize = 20;

// Lines that each report writes besides one line per day: the two rows of
// the time axis; the arrow and the axis below the bars; the table's five
// header lines, its closing rule, two totals and the last line.
constexpr int kChartFixedLines = 2;
constexpr int kHistogramFixedLines = 3;
constexpr int kTableFixedLines = 9;

std::string folder;  // the program's folder, drive C and the current folder

void remove_folder() { std::filesystem::remove_all(folder); }

// Drive roots other than C name no folder here, so no run leaves the folder.
void keep_runs_in_folder()
{
    std::vector<std::string> drives;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "BATTREP_DRIVE_", 14) == 0)
            drives.emplace_back(*entry, std::strcspn(*entry, "="));
    for (const std::string& name : drives)
        unsetenv(name.c_str());
    setenv("BATTREP_DRIVE_C", folder.c_str(), 1);
    setenv("HOME", folder.c_str(), 1);
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

void write_file(const std::string& name, const std::string& bytes)
{
    std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0)
        fail("cannot write " + name);
}

// The next part of `input` from `at`, up to the next 0xFF or the end.
std::string next_part(const std::string& input, std::size_t& at)
{
    const std::size_t end = std::min(input.find(kPartEnd, at), input.size());
    std::string part = input.substr(std::min(at, input.size()), end - std::min(at, input.size()));
    at = end + 1;
    return part;
}

std::vector<std::string> arguments_of(const std::string& part)
{
    std::vector<std::string> arguments;
    if (part.empty())
        return arguments;
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = part.find('\0', at);
        arguments.push_back(part.substr(at, end - at));
        if (end == std::string::npos)
            return arguments;
        at = end + 1;
    }
}

// An argument that begins with "/" is a path when it holds a second "/" or
// names an existing file that is not a directory. Such a path leaves the
// folder, so inputs that hold one are refused, and every argument that
// begins with "-" or "/" here is an option.
bool is_absolute_path(const std::string& argument)
{
    struct stat info;
    return argument.starts_with('/') &&
           (argument.find('/', 1) != std::string::npos ||
            (stat(argument.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)));
}

bool is_option(const std::string& argument) { return argument[0] == '-' || argument[0] == '/'; }

// The mode of an option's text after its "-" or "/".
std::int16_t mode_of(const std::string& option)
{
    std::size_t p = 1;
    while (p < option.size() && (option[p] == ' ' || option[p] == '\t'))
        ++p;
    const bool negative = p < option.size() && option[p] == '-';
    if (p < option.size() && (option[p] == '-' || option[p] == '+'))
        ++p;
    std::uint32_t value = 0;
    for (; p < option.size() && reference::is_decimal_digit(option[p]); ++p)
        value = value * 10 + static_cast<std::uint32_t>(option[p] - '0');
    if (negative)
        value = 0u - value;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

struct Command {
    std::string shown;  // "--help" or "--version", the leftmost of them; else ""
    std::int16_t mode = 0;
    std::string log_path = "c:\\battlog.log";
};

Command command_of(const std::vector<std::string>& arguments)
{
    Command command;
    for (std::size_t i = arguments.size(); i-- > 0;) {
        if (arguments[i] == "--help" || arguments[i] == "--version")
            command.shown = arguments[i];
        else if (!arguments[i].empty() && is_option(arguments[i]))
            command.mode = mode_of(arguments[i]);
        else
            command.log_path = arguments[i];
    }
    return command;
}

// The file in this process's folder that `path` names, or "" for none:
// drive C is the folder, other drives have no root, other paths are
// relative to the folder.
std::string file_named(const std::string& path)
{
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
    if (!drive)
        return path.empty() ? "" : folder + "/" + path;
    if (path[0] != 'c' && path[0] != 'C')
        return "";
    std::string rest = path.substr(2);
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    return folder + "/" + rest;
}

// The contents of the regular file that `path` names; false when there is none.
bool read_log(const std::string& path, std::string& contents)
{
    const std::string file = file_named(path);
    struct stat info;
    if (file.empty() || stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream)
        return false;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stream)) > 0;)
        contents.append(chunk, got);
    std::fclose(stream);
    return true;
}

std::string settings_message(SettingsStatus status, const std::string& path)
{
    switch (status) {
    case SettingsStatus::bad_format: return "Check format in " + path + "\n";
    case SettingsStatus::bad_interval: return "Check 'Interval' in " + path + "\n";
    case SettingsStatus::bad_start: return "Check 'Start Time' in " + path + "\n";
    case SettingsStatus::bad_end: return "Check 'End Time' in " + path + "\n";
    case SettingsStatus::start_after_end: return "Check 'Start and End' in " + path + "\n";
    default: return "";
    }
}

std::size_t distinct_dates(const std::string& log)
{
    std::set<std::tuple<int, int, int>> dates;
    for (std::size_t at = 0; at + kRecordSize <= log.size(); at += kRecordSize) {
        const auto* r = reinterpret_cast<const std::uint8_t*>(log.data() + at);
        dates.emplace(reference::bcd(r[0]) * 100 + reference::bcd(r[1]), reference::bcd(r[2]),
                      reference::bcd(r[3]));
    }
    return dates.size();
}

std::size_t line_count(const std::string& text)
{
    if (!text.empty() && text.back() != '\n')
        fail("output does not end with a line end");
    std::size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

std::string record_listing(const std::string& log)
{
    std::string listing;
    for (std::size_t at = 0; at + kRecordSize <= log.size(); at += kRecordSize)
        listing +=
            reference::record_line(reinterpret_cast<const std::uint8_t*>(log.data() + at)) + "\n";
    return listing;
}

void expect_run(const std::string& out, const std::string& err, int status,
                const std::string& want_out, const std::string& want_err, int want_status)
{
    if (status != want_status || err != want_err || out != want_out)
        fail("status " + std::to_string(status) + " expected " + std::to_string(want_status) +
             "\nerr \"" + err + "\" expected \"" + want_err + "\"\nout \"" + out +
             "\" expected \"" + want_out + "\"");
}

// A complete run writes the report of its mode: in the record listing each
// record's own line, elsewhere one line per day besides the fixed lines.
void check_report(const std::string& out, std::int16_t mode, const std::string& log)
{
    if (mode == 3) {
        expect_run(out, "", 0, record_listing(log), "", 0);
        return;
    }
    const std::size_t days = distinct_dates(log);
    const std::size_t lines = line_count(out);
    const bool matches = (mode == 0 && lines == kChartFixedLines + days) ||
                         (mode == 1 && lines == kHistogramFixedLines + days) ||
                         (mode == 2 && lines == kTableFixedLines + days) ||
                         (mode == 4 && lines == days) || ((mode < 0 || mode > 4) && out.empty());
    if (!matches)
        fail("mode " + std::to_string(mode) + ": " + std::to_string(lines) + " lines for " +
             std::to_string(days) + " days");
}

// --help and --version write their text alone, whatever the settings and
// the log: the usage first, or the one line of the name and version.
void check_shown(const std::string& out, const std::string& err, int status,
                 const std::string& shown)
{
    const bool help = shown == "--help";
    const bool matches = help ? out.starts_with("Usage: battrep [-MODE] [LOG]\n")
                              : out.starts_with("battrep ") && line_count(out) == 1;
    if (status != 0 || !err.empty() || !matches)
        fail(shown + ": status " + std::to_string(status) + ", err \"" + err + "\", out \"" + out +
             "\"");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char name[] = "/dev/shm/battrep-fuzz-XXXXXX";
    if (!mkdtemp(name))
        fail("cannot make the fuzzing folder");
    folder = name;
    std::atexit(remove_folder);
    if (chdir(folder.c_str()) != 0)
        fail("cannot enter the fuzzing folder");
    keep_runs_in_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    const std::string settings = next_part(input, at);
    const std::vector<std::string> arguments = arguments_of(next_part(input, at));
    const std::string log = at < input.size() ? input.substr(at) : "";
    for (const std::string& argument : arguments)
        if (argument.find("..") != std::string::npos || is_absolute_path(argument))
            return -1;  // a path that could leave the folder

    write_file("battrep.env", settings);
    write_file("battlog.log", log);
    const std::string program = folder + "/battrep";
    std::vector<const char*> argv = {program.c_str()};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);

    static Output out, err;
    std::string out_text, err_text;
    capture_output(out, &out_text);
    capture_output(err, &err_text);
    const int status = run_battrep(static_cast<int>(argv.size() - 1), argv.data(), out, err);

    const Command command = command_of(arguments);
    if (!command.shown.empty()) {
        check_shown(out_text, err_text, status, command.shown);
        return 0;
    }
    WindowSettings window;
    const SettingsStatus settings_status =
        reference::settings_status(reference::first_settings_line(settings), window);
    if (settings_status != SettingsStatus::ok) {
        expect_run(out_text, err_text, status,
                   settings_message(settings_status, folder + "/battrep.env"), "", 1);
        return 0;
    }
    std::string log_read;
    if (!read_log(command.log_path, log_read)) {
        expect_run(out_text, err_text, status, "", "Can't open file at " + command.log_path + "\n",
                   1);
        return 0;
    }
    expect_run("", err_text, status, "", "", 0);
    check_report(out_text, command.mode, log_read);
    return 0;
}
