// Starts the program in its sandbox on Windows with CreateProcess, feeding
// it nothing on standard input and reading its standard output and standard
// error through two pipes, one of them on a thread of its own, so a program
// that fills one pipe while the other is still open cannot stall the test.
//
// Windows differs from POSIX in three ways that the sandbox keeps visible:
// - Drive C is the machine's own (under wine, $WINEPREFIX/drive_c), so the
//   sandbox's c/ is C:\ itself. A sandbox removes what it made there, and
//   refuses to start when C:\battlog.log or C:\_dat already exists, since
//   the program would find them. Tests that use drive C must not run at
//   the same time.
// - The program's own path is the file that runs, whatever argv[0] says, so
//   when argv0 names a copy of the program, that copy is what runs.
// - Standard output and standard error are text streams. Every newline must
//   reach the pipe as CR LF; run() checks that and hands the test the text
//   with plain newlines, so one expected text serves both systems.
#include "support/run_program.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A program that does not end for this long is taken as hung and ended with
// the status that SIGKILL gives on POSIX.
constexpr DWORD kRunTimeoutMilliseconds = 60'000;
constexpr DWORD kHungStatus = 128 + 9;

const char* const kDriveCRoot = "C:\\";
// The files the program looks for on drive C by itself.
const char* const kDriveCDefaults[] = {"C:\\battlog.log", "C:\\_dat"};

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": Windows error " + std::to_string(GetLastError()));
}

std::string with_backslashes(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The long form of an existing path, as GetModuleFileName reports it (a
// temporary folder may be given with 8.3 short names).
std::string long_path(const std::string& path)
{
    std::string result(MAX_PATH, '\0');
    DWORD length = GetLongPathNameA(path.c_str(), result.data(), static_cast<DWORD>(result.size()));
    if (length >= result.size()) {
        result.resize(length);
        length = GetLongPathNameA(path.c_str(), result.data(), length);
    }
    if (length == 0)
        fail("GetLongPathName " + path);
    result.resize(length);
    return result;
}

std::string make_unique_folder()
{
    char base[MAX_PATH + 1];
    if (GetTempPathA(sizeof base, base) == 0)
        fail("GetTempPath");
    for (unsigned attempt = 0;; ++attempt) {
        const std::string folder = std::string(base) + "battrep-e2e-" +
                                   std::to_string(GetCurrentProcessId()) + "-" +
                                   std::to_string(attempt);
        if (CreateDirectoryA(folder.c_str(), nullptr))
            return long_path(folder);
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            fail("CreateDirectory " + folder);
    }
}

std::set<std::string> drive_c_entries()
{
    std::set<std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(kDriveCRoot))
        entries.insert(entry.path().string());
    return entries;
}

// What drive C held before the first sandbox of this test program.
const std::set<std::string>& drive_c_before_tests()
{
    static const std::set<std::string> entries = drive_c_entries();
    return entries;
}

void require_free_drive_c()
{
    drive_c_before_tests();
    for (const char* path : kDriveCDefaults) {
        if (fs::exists(path))
            throw std::runtime_error(std::string(path) +
                                     " exists; the end-to-end tests need drive C without it");
    }
}

void remove_new_drive_c_entries()
{
    std::error_code ignored;
    for (const std::string& entry : drive_c_entries()) {
        if (!drive_c_before_tests().contains(entry))
            fs::remove_all(entry, ignored);
    }
}

// `text` quoted so that the C runtime's command-line parser gives it back
// as one argument: backslashes are doubled only before a quote.
std::string quoted_argument(const std::string& text)
{
    if (!text.empty() && text.find_first_of(" \t\"") == std::string::npos)
        return text;
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

// `text` in UTF-16: read as UTF-8, so that the program gets any name whole
// on any code page, or as the code page's own bytes when it is no UTF-8.
std::wstring wide_of(const std::string& text)
{
    const int size = static_cast<int>(text.size());
    UINT code_page = CP_UTF8;
    int units = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (units == 0 && size > 0) {
        code_page = CP_ACP;
        units = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
    }
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(code_page, 0, text.data(), size, wide.data(), units);
    return wide;
}

std::string command_line(const std::string& argv0, const std::vector<std::string>& args)
{
    std::string line = quoted_argument(argv0);
    for (const std::string& arg : args)
        line += " " + quoted_argument(arg);
    return line;
}

bool same_name(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::toupper(x) == std::toupper(y); });
}

// Ours without a character set of the developer's own, with the run's
// variables removed, set or replaced (names ignore letter case on Windows),
// as a CreateProcess environment block.
std::string environment_block(const RunOptions& options)
{
    auto changed = [&](std::string_view name) {
        auto named = [&](const std::string& other) { return same_name(name, other); };
        return std::any_of(options.unset.begin(), options.unset.end(), named) ||
               std::any_of(options.env.begin(), options.env.end(),
                           [&](const auto& setting) { return named(setting.first); });
    };
    std::string block;
    char* inherited = GetEnvironmentStringsA();
    for (const char* entry = inherited; *entry; entry += std::strlen(entry) + 1) {
        const std::string_view text = entry;
        // Entries such as "=C:=C:\..." carry the current folder of each drive.
        const std::size_t equals = text.find('=', 1);
        const std::string_view name = text.substr(0, equals);
        if (!changed(name) && !same_name(name, "BATTREP_CHARSET"))
            block.append(text).push_back('\0');
    }
    FreeEnvironmentStringsA(inherited);
    for (const auto& [name, value] : options.env) {
        if (std::none_of(options.unset.begin(), options.unset.end(),
                         [&](const std::string& other) { return same_name(name, other); }))
            block.append(name + "=" + value).push_back('\0');
    }
    block.push_back('\0');
    return block;
}

struct Handle {
    HANDLE value = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE h) : value(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }
    void close()
    {
        if (value != INVALID_HANDLE_VALUE && value != nullptr)
            CloseHandle(value);
        value = INVALID_HANDLE_VALUE;
    }
};

// A pipe whose write end the program inherits.
void make_pipe(Handle& read_end, Handle& write_end)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&read_end.value, &write_end.value, &inherit, 0) ||
        !SetHandleInformation(read_end.value, HANDLE_FLAG_INHERIT, 0))
        fail("CreatePipe");
}

HANDLE open_inheritable(const std::string& path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        fail("CreateFile " + path);
    return file;
}

void read_to_end(HANDLE pipe, std::string* sink)
{
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0)
        sink->append(chunk, got);
}

// `text` with each CR LF as a newline; a newline without its CR fails the test.
std::string plain_newlines(const std::string& text, const char* stream)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            ADD_FAILURE() << stream << " has a newline without CR at byte " << i << ": "
                          << testing::PrintToString(text);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        plain += text[i];
    }
    return plain;
}

// A job that ends the program when it takes more memory than `limit`.
HANDLE memory_limited_job(long limit)
{
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info = {};
    info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    info.ProcessMemoryLimit = static_cast<SIZE_T>(limit);
    if (!job ||
        !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &info, sizeof info))
        fail("job object");
    return job;
}

}  // namespace

Sandbox::Sandbox()
{
    require_free_drive_c();
    root_ = make_unique_folder();
    make_dir("bin");
    make_dir("home");
    fs::copy_file(BATTREP_PROGRAM, path("bin/battrep.exe"));
}

Sandbox::~Sandbox()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    remove_new_drive_c_entries();
}

std::string Sandbox::path(const std::string& relative) const
{
    if (relative == "c" || relative.starts_with("c/"))
        return kDriveCRoot +
               with_backslashes(relative.substr(std::min<std::size_t>(2, relative.size())));
    return relative.empty() ? root_ : root_ + "\\" + with_backslashes(relative);
}

ProgramRun Sandbox::run(const std::vector<std::string>& args, const RunOptions& options) const
{
    if (options.stdout_terminal)
        throw std::runtime_error("a pseudo-terminal for standard output is POSIX's");
    const std::string copy = options.argv0.empty() ? "" : fs::absolute(options.argv0).string();
    const std::string program =
        !copy.empty() && fs::is_regular_file(copy) ? copy : path("bin/" + options.program + ".exe");
    std::string line = command_line(options.argv0.empty() ? program : options.argv0, args);
    std::string environment = environment_block(options);

    Handle input(open_inheritable("NUL", GENERIC_READ, OPEN_EXISTING));
    Handle out_read, out_write, err_read, err_write;
    if (options.stdout_file) {
        const std::string& file = *options.stdout_file;
        const std::string host = file.starts_with('/') ? file : path(file);
        out_write.value = open_inheritable(
            host, GENERIC_WRITE, host.starts_with("/dev/") ? OPEN_EXISTING : CREATE_ALWAYS);
    } else {
        make_pipe(out_read, out_write);
    }
    make_pipe(err_read, err_write);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.value;
    startup.hStdOutput = out_write.value;
    startup.hStdError = err_write.value;
    PROCESS_INFORMATION process = {};
    std::wstring wide_line = wide_of(line);
    if (!CreateProcessW(wide_of(program).c_str(), wide_line.data(), nullptr, nullptr, TRUE,
                        CREATE_SUSPENDED, environment.data(), wide_of(root_).c_str(), &startup,
                        &process))
        fail("CreateProcess " + program);
    Handle process_handle(process.hProcess), thread_handle(process.hThread);
    Handle job;
    if (options.address_space_limit) {
        job.value = memory_limited_job(*options.address_space_limit);
        if (!AssignProcessToJobObject(job.value, process.hProcess))
            fail("AssignProcessToJobObject");
    }
    ResumeThread(process.hThread);
    out_write.close();
    err_write.close();

    ProgramRun result;
    std::thread err_reader(read_to_end, err_read.value, &result.err);
    std::thread out_reader;
    if (out_read.value != INVALID_HANDLE_VALUE)
        out_reader = std::thread(read_to_end, out_read.value, &result.out);
    if (WaitForSingleObject(process.hProcess, kRunTimeoutMilliseconds) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, kHungStatus);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    err_reader.join();
    if (out_reader.joinable())
        out_reader.join();
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    result.status = static_cast<int>(status);
    result.out = plain_newlines(result.out, "standard output");
    result.err = plain_newlines(result.err, "standard error");
    return result;
}
