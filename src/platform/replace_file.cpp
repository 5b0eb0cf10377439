#include "platform/replace_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

// The longest name that a folder entry may have, in bytes (POSIX) or UTF-16
// units (Windows).
constexpr std::size_t kLongestName = 255;

// The live temporaries. A FileReplacement is in one of three states, and
// only the run's own flow of control moves it from one to the next:
//   fresh: no temporary file, not on the list;
//   live:  its temporary file exists at `temporary`, it is on the list, and
//          `temporary` does not change;
//   done:  the temporary file has been renamed or removed, and it is off the
//          list again.
// Each move happens with interruptions held back (the signals below blocked
// on POSIX, the list's lock held on Windows), so the handler that removes
// the temporaries finds every replacement either live, its file in place,
// or not on the list at all.
FileReplacement* live_temporaries = nullptr;

void take_off_list(FileReplacement& replacement)
{
    for (FileReplacement** link = &live_temporaries; *link; link = &(*link)->next_live) {
        if (*link == &replacement) {
            *link = replacement.next_live;
            break;
        }
    }
    replacement.next_live = nullptr;
}

void put_on_list(FileReplacement& replacement)
{
    replacement.next_live = live_temporaries;
    live_temporaries = &replacement;
}

#ifdef _WIN32

CRITICAL_SECTION list_lock;

void hold_interruptions() { EnterCriticalSection(&list_lock); }
void allow_interruptions() { LeaveCriticalSection(&list_lock); }

void remove_live_temporaries()
{
    for (FileReplacement* live = live_temporaries; live; live = live->next_live)
        DeleteFileW(live->temporary.c_str());
}

// Ctrl-C, Ctrl-Break, a closed console: runs on a thread of its own while
// the run goes on, hence the lock. The temporary file is open with
// FILE_SHARE_DELETE, so it goes when the ending process closes it.
BOOL WINAPI remove_on_console_event(DWORD)
{
    hold_interruptions();
    remove_live_temporaries();
    allow_interruptions();
    return FALSE;  // the default handler ends the process
}

extern "C" void remove_at_exit()
{
    hold_interruptions();
    remove_live_temporaries();
    allow_interruptions();
}

void install_removal()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    InitializeCriticalSection(&list_lock);
    std::atexit(remove_at_exit);
    SetConsoleCtrlHandler(remove_on_console_event, TRUE);
}

// `name` with its last component cut so that `suffix` still fits after it.
std::wstring with_suffix(const std::wstring& name, const std::wstring& suffix)
{
    std::size_t separator = name.find_last_of(L"\\/");
    std::size_t start = separator == std::wstring::npos ? 0 : separator + 1;
    std::size_t room = kLongestName - suffix.size();
    return name.substr(0, start + std::min(name.size() - start, room)) + suffix;
}

std::wstring final_path(HANDLE handle, const std::wstring& otherwise)
{
    DWORD units = GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
    std::wstring path(units, L'\0');
    units = GetFinalPathNameByHandleW(handle, path.data(), units, FILE_NAME_NORMALIZED);
    if (units == 0 || units >= path.size())
        return otherwise;
    path.resize(units);
    return path;
}

// What stands at `host`: its final path (links followed) in `target`, and
// whether it is a file on a disk; false when it is a directory.
bool look_at_target(const HostPath& host, HostPath& target, bool& on_disk)
{
    target = host;
    on_disk = true;
    HANDLE handle =
        CreateFileW(host.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return true;  // none yet
    BY_HANDLE_FILE_INFORMATION info;
    bool directory = GetFileInformationByHandle(handle, &info) &&
                     (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    on_disk = GetFileType(handle) == FILE_TYPE_DISK;
    if (on_disk)
        target = final_path(handle, host);
    CloseHandle(handle);
    return !directory;
}

bool open_in_place(FileReplacement& replacement)
{
    replacement.stream = _wfopen(replacement.target.c_str(), L"w");
    return replacement.stream != nullptr;
}

// Tries temporary names after the target's, "NAME.tmp-PID-N", until one can
// be made new: a name taken by another run is passed over.
HANDLE make_temporary(FileReplacement& replacement)
{
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::wstring suffix =
            L".tmp-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
        std::wstring name = with_suffix(replacement.target, suffix);
        hold_interruptions();
        HANDLE handle =
            CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            replacement.temporary = std::move(name);
            put_on_list(replacement);
        }
        allow_interruptions();
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return handle;
    }
    return INVALID_HANDLE_VALUE;
}

bool open_temporary(FileReplacement& replacement)
{
    HANDLE handle = make_temporary(replacement);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_TEXT);
    replacement.stream = fd >= 0 ? _fdopen(fd, "w") : nullptr;
    if (fd < 0)
        CloseHandle(handle);
    else if (!replacement.stream)
        _close(fd);
    return replacement.stream != nullptr;
}

bool sync_file(std::FILE* stream)
{
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)))) != 0;
}

bool rename_over(const HostPath& from, const HostPath& to)
{
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void remove_file(const HostPath& path) { DeleteFileW(path.c_str()); }

#else

constexpr int kRemovalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ};

// A chain of symbolic links longer than this is taken as a loop (the
// kernel's own limit).
constexpr int kMostLinks = 40;

sigset_t removal_signals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : kRemovalSignals)
        sigaddset(&signals, signal);
    return signals;
}

sigset_t held_mask;

void hold_interruptions()
{
    sigset_t signals = removal_signals();
    sigprocmask(SIG_BLOCK, &signals, &held_mask);
}

void allow_interruptions() { sigprocmask(SIG_SETMASK, &held_mask, nullptr); }

// Safe in a signal handler: it only reads the list and calls unlink.
void remove_live_temporaries()
{
    for (FileReplacement* live = live_temporaries; live; live = live->next_live)
        unlink(live->temporary.c_str());
}

// The handler's disposition is reset on entry, so the signal raised again
// ends the process as it would have, once the handler returns.
extern "C" void remove_and_raise_again(int signal)
{
    remove_live_temporaries();
    raise(signal);
}

extern "C" void remove_at_exit() { remove_live_temporaries(); }

// Installed at the first temporary file. A signal that the run was started
// with ignored (nohup, a background job) stays ignored.
void install_removal()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::atexit(remove_at_exit);
    struct sigaction action = {};
    action.sa_handler = remove_and_raise_again;
    action.sa_mask = removal_signals();
    action.sa_flags = SA_RESETHAND;
    for (int signal : kRemovalSignals) {
        struct sigaction previous;
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

std::string with_suffix(const std::string& name, const std::string& suffix)
{
    std::size_t separator = name.rfind('/');
    std::size_t start = separator == std::string::npos ? 0 : separator + 1;
    std::size_t room = kLongestName - suffix.size();
    return name.substr(0, start + std::min(name.size() - start, room)) + suffix;
}

// The path that the symbolic link at `link` holds, read against the link's
// folder; false when it cannot be read.
bool read_link(std::string& link)
{
    std::string target(256, '\0');
    for (;;) {
        ssize_t length = readlink(link.c_str(), target.data(), target.size());
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            break;
        }
        target.resize(target.size() * 2);
    }
    std::size_t separator = link.rfind('/');
    if (target.starts_with('/') || separator == std::string::npos)
        link = target;
    else
        link = link.substr(0, separator + 1) + target;
    return true;
}

// Follows `path` through its symbolic links to the name where they end,
// which need not exist. False for a loop or a link that cannot be read.
bool follow_links(std::string& path)
{
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        if (!read_link(path))
            return false;
    }
    return false;
}

// What stands at `host`: the name its links end at in `target`, and whether
// that is a regular file or none yet (`on_disk`). A device, FIFO or socket
// is kept by the name given, which the system follows itself (/dev/stdout
// may lead to a pipe, which no name names). False for a directory or a
// loop of links.
bool look_at_target(const HostPath& host, HostPath& target, bool& on_disk)
{
    target = host;
    struct stat info;
    on_disk = stat(host.c_str(), &info) != 0 || S_ISREG(info.st_mode);
    if (!on_disk)
        return !S_ISDIR(info.st_mode);
    return follow_links(target);
}

bool open_in_place(FileReplacement& replacement)
{
    int fd = open(replacement.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    replacement.stream = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (fd >= 0 && !replacement.stream)
        close(fd);
    return replacement.stream != nullptr;
}

// Gives the temporary file the mode and owner of the file it replaces, or
// the mode a file newly made by the user gets (mkstemp's own is 0600).
bool give_mode(int fd, const HostPath& target)
{
    struct stat old;
    if (stat(target.c_str(), &old) != 0) {
        mode_t mask = umask(0);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0;
    }
    // Owner and group where the process may set them (root, or a group of
    // its own); the file is the process's own otherwise.
    (void)(fchown(fd, old.st_uid, old.st_gid) == 0 ||
           fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0);
    return fchmod(fd, old.st_mode & 0777) == 0;
}

// A temporary file "NAME.tmp-XXXXXX" made by mkstemp beside the target.
bool open_temporary(FileReplacement& replacement)
{
    std::string name = with_suffix(replacement.target, ".tmp-XXXXXX");
    hold_interruptions();
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) {
        replacement.temporary = std::move(name);
        put_on_list(replacement);
    }
    allow_interruptions();
    if (fd < 0)
        return false;
    replacement.stream = give_mode(fd, replacement.target) ? fdopen(fd, "w") : nullptr;
    if (!replacement.stream)
        close(fd);
    return replacement.stream != nullptr;
}

bool sync_file(std::FILE* stream) { return fsync(fileno(stream)) == 0; }

bool rename_over(const HostPath& from, const HostPath& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void remove_file(const HostPath& path) { unlink(path.c_str()); }

#endif

// Removes the temporary file, or renames it over the target when `keep`
// is set; returns whether it was renamed.
bool finish_temporary(FileReplacement& replacement, bool keep)
{
    hold_interruptions();
    bool renamed = keep && rename_over(replacement.temporary, replacement.target);
    if (!renamed)
        remove_file(replacement.temporary);
    take_off_list(replacement);
    allow_interruptions();
    replacement.temporary.clear();
    return renamed;
}

}  // namespace

bool begin_replacement(const std::string& path, FileReplacement& replacement)
{
    HostPath host = host_path(path);
    bool on_disk = false;
    if (host.empty() || !look_at_target(host, replacement.target, on_disk))
        return false;
    if (!on_disk)
        return open_in_place(replacement);
    install_removal();
    if (open_temporary(replacement))
        return true;
    if (!replacement.temporary.empty())
        finish_temporary(replacement, false);
    return false;
}

bool commit_replacement(FileReplacement& replacement)
{
    bool written = std::fflush(replacement.stream) == 0;
    if (!replacement.temporary.empty())
        written = written && sync_file(replacement.stream);
    written = std::fclose(replacement.stream) == 0 && written;
    replacement.stream = nullptr;
    if (replacement.temporary.empty())
        return written;
    return finish_temporary(replacement, written);
}

void abandon_replacement(FileReplacement& replacement)
{
    std::fclose(replacement.stream);
    replacement.stream = nullptr;
    if (!replacement.temporary.empty())
        finish_temporary(replacement, false);
}
