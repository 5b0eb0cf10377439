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

// The kinds of target.
enum class TargetKind {
    refused,     // a directory, a loop or planted link, a file the user may not write
    file,        // a regular file or none yet: replaced through a temporary file
    device,      // a device, FIFO or socket: written into by its name
    descriptor,  // one of the process's own descriptors: written through it
};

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

// What stands at `host`: its final path (links followed) in `target` for a
// file on a disk. A directory or a read-only file is refused.
TargetKind look_at_target(const HostPath& host, HostPath& target, int& descriptor)
{
    target = host;
    descriptor = -1;
    HANDLE handle =
        CreateFileW(host.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return TargetKind::file;  // none yet
    BY_HANDLE_FILE_INFORMATION info;
    bool known = GetFileInformationByHandle(handle, &info) != 0;
    bool on_disk = GetFileType(handle) == FILE_TYPE_DISK;
    if (on_disk)
        target = final_path(handle, host);
    CloseHandle(handle);
    if (known && (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return TargetKind::refused;
    return on_disk ? TargetKind::file : TargetKind::device;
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

// The signals whose default action ends the process and that come from
// outside it; the ones that report a fault of the process itself (SIGSEGV,
// SIGABRT and the like) are left to their default action and to debuggers.
constexpr int kRemovalSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,   SIGALRM,
    SIGUSR1,   SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// A chain of symbolic links longer than this is taken as a loop (the
// kernel's own limit).
constexpr int kMostLinks = 40;

// Calls `take` with each removal signal, the real-time ones too where the
// system has them (their default action ends the process as well).
template <typename Take>
void for_each_removal_signal(Take take)
{
    for (int signal : kRemovalSignals)
        take(signal);
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        take(signal);
#endif
}

sigset_t removal_signals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for_each_removal_signal([&](int signal) { sigaddset(&signals, signal); });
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
    for_each_removal_signal([&](int signal) {
        struct sigaction previous;
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    });
}

std::string with_suffix(const std::string& name, const std::string& suffix)
{
    std::size_t separator = name.rfind('/');
    std::size_t start = separator == std::string::npos ? 0 : separator + 1;
    std::size_t room = kLongestName - suffix.size();
    return name.substr(0, start + std::min(name.size() - start, room)) + suffix;
}

std::string folder_of(const std::string& path)
{
    std::size_t separator = path.rfind('/');
    return separator == std::string::npos ? "." : separator == 0 ? "/" : path.substr(0, separator);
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

bool same_file(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `folder` is the folder of the process's own descriptors, as
// /proc/self/fd (and /proc/thread-self/fd) name it.
bool is_descriptor_folder(const struct stat& folder)
{
    struct stat descriptors;
    for (const char* name : {"/proc/self/fd", "/proc/thread-self/fd"})
        if (stat(name, &descriptors) == 0 && same_file(folder, descriptors))
            return true;
    return false;
}

// The descriptor that the link at `link` stands for when it is one of the
// process's own (/proc/self/fd/N, which /dev/fd/N, /dev/stdout and
// /dev/stderr lead to), else -1.
int descriptor_of_link(const std::string& link)
{
    std::string name = link.substr(link.rfind('/') + 1);
    struct stat folder;
    if (name.empty() || name.size() > 9 ||
        name.find_first_not_of("0123456789") != std::string::npos ||
        stat(folder_of(link).c_str(), &folder) != 0 || !is_descriptor_folder(folder))
        return -1;
    return std::stoi(name);
}

// Whether the kernel's rule for links in shared folders forbids following
// the link `link` (whose status is `info`): in a sticky folder that others
// may write, a link owned by neither the user nor the folder's owner may
// have been planted there by anyone.
bool is_planted_link(const std::string& link, const struct stat& info)
{
    struct stat folder;
    if (stat(folder_of(link).c_str(), &folder) != 0)
        return true;
    bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return shared && info.st_uid != geteuid() && info.st_uid != folder.st_uid;
}

// Where the target's links end: a name, which need not exist, or a
// descriptor of the process's own.
struct LinkEnd {
    bool followed = false;  // false for a loop, a planted link, or one that cannot be read
    int descriptor = -1;    // the descriptor the links lead to, or -1
};

// Follows `path` through its symbolic links to the name where they end.
LinkEnd follow_links(std::string& path)
{
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return {.followed = true};
        if (is_planted_link(path, info))
            return {};
        int descriptor = descriptor_of_link(path);
        if (descriptor >= 0)
            return {.followed = true, .descriptor = descriptor};
        if (!read_link(path))
            return {};
    }
    return {};
}

// What stands at `host`: the name its links end at in `target` (a device,
// FIFO or socket is kept by the name given, which the system follows
// itself), or the descriptor they lead to in `descriptor`.
TargetKind look_at_target(const HostPath& host, HostPath& target, int& descriptor)
{
    target = host;
    LinkEnd end = follow_links(target);
    descriptor = end.descriptor;
    if (!end.followed)
        return TargetKind::refused;
    if (descriptor >= 0)
        return TargetKind::descriptor;
    struct stat info;
    if (stat(target.c_str(), &info) != 0)
        return TargetKind::file;
    if (S_ISDIR(info.st_mode) || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return TargetKind::refused;
    if (S_ISREG(info.st_mode))
        return TargetKind::file;
    target = host;
    return TargetKind::device;
}

// A stream that writes through `descriptor` from where it stands, in the
// mode it was opened with (appending, for one opened to append).
bool open_descriptor(FileReplacement& replacement, int descriptor)
{
    int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return false;
    int fd = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    replacement.stream = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (fd >= 0 && !replacement.stream)
        close(fd);
    return replacement.stream != nullptr;
}

bool open_in_place(FileReplacement& replacement)
{
    int fd = open(replacement.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    replacement.stream = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (fd >= 0 && !replacement.stream)
        close(fd);
    return replacement.stream != nullptr;
}

// Gives the temporary file the mode, owner and group of the file it
// replaces, or the mode a file newly made by the user gets (mkstemp's own
// is 0600); false when it cannot.
bool give_mode(int fd, const HostPath& target)
{
    struct stat old;
    if (stat(target.c_str(), &old) != 0) {
        mode_t mask = umask(0);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0;
    }
    // An owner or group that the process may not give (another user's, a
    // group it is not in) refuses the file rather than changing it. One the
    // new file has already asks nothing of file systems that keep no owners.
    struct stat made;
    bool same_owner =
        fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
    return (same_owner || fchown(fd, old.st_uid, old.st_gid) == 0) &&
           fchmod(fd, old.st_mode & 0777) == 0;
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
    int descriptor = -1;
    TargetKind kind =
        host.empty() ? TargetKind::refused : look_at_target(host, replacement.target, descriptor);
    switch (kind) {
    case TargetKind::refused: return false;
    case TargetKind::device: return open_in_place(replacement);
#ifndef _WIN32
    case TargetKind::descriptor: return open_descriptor(replacement, descriptor);
#endif
    default: break;
    }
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
