/*
 * Opens, compares, lists and spells out files by the paths a user types, with one set of functions
 * for Windows and another for POSIX behind the same names. Paths to be opened, compared or listed
 * first go through host_path, and an empty result from it means failure, which callers test before
 * they ask the system. open_for_reading, at the end, serves both systems through their own
 * open_host_file and is_directory. The environment and the current folder are read anew on each
 * call, so a change to either shows in the next result.
 */
#include "platform/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>

// Whether a folder's entry `name` is one of its logs by its name alone.
static bool is_log_name(std::string_view name)
{
    constexpr std::string_view kSuffix = ".log";
    // The size test comes first, so that front() has a character to read and the subtraction below
    // cannot wrap. A bare ".log" is refused, "a.log" passes.
    if (name.size() <= kSuffix.size() || name.front() == '.')
        return false;
    std::string_view end = name.substr(name.size() - kSuffix.size());
    // Setting bit 0x20 turns "L" (0x4C) into "l" (0x6C) and leaves "." (0x2E) as it is, so "A.LOG"
    // matches.
    return std::equal(end.begin(), end.end(), kSuffix.begin(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

// `folder` and `name` joined by `separator`, unless `folder` ends with one.
static std::string joined(const std::string& folder, const std::string& name, char separator)
{
    // "/" counts as an end whatever the separator: "c:/logs/" gives "c:/logs/a.log", and "c:\logs"
    // with "\" gives "c:\logs\a.log".
    bool ends = folder.ends_with('/') || folder.ends_with(separator);
    return ends ? folder + name : folder + separator + name;
}

#ifdef _WIN32

std::wstring wide_text(std::string_view utf8)
{
    // The conversion call fails on a length of 0, so empty text is answered here.
    if (utf8.empty())
        return {};
    int size = static_cast<int>(utf8.size());
    // With no buffer the call only counts units. As the length is given, no terminator is counted
    // or written, and the string's size is exact.
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
    return wide;
}

std::string utf8_text(std::wstring_view wide)
{
    if (wide.empty())
        return {};
    int size = static_cast<int>(wide.size());
    // For CP_UTF8 the last two arguments must be null, or the call fails.
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

int run_with_utf8_arguments(int argc, const wchar_t* const* argv,
                            int (*run)(int argc, const char* const* argv))
{
    std::vector<std::string> texts;
    for (int i = 0; i < argc; ++i)
        texts.push_back(utf8_text(argv[i]));
    // Pointers are taken only once `texts` is complete: a push_back that moves the strings would
    // leave earlier c_str() pointers dangling. They last until `run` returns.
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    // Keeps the rule of main that argv[argc] is null.
    pointers.push_back(nullptr);
    return run(argc, pointers.data());
}

// The full path, with "/" read as "\" and "." and ".." taken out, in the
// \\?\ form, which no length limit applies to. Device paths ("\\.\NUL") stay
// as they are; \\server\share\ becomes \\?\UNC\server\share\.
HostPath host_path(const std::string& path)
{
    std::wstring wide = wide_text(path);
    if (wide.empty())
        return {};
    // The sizing call counts the terminator, the second call on success does not, so a good result
    // is below full.size(). A result at or above it means that the path no longer fits, as when
    // the current folder changed in between.
    DWORD units = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(units, L'\0');
    units = GetFullPathNameW(wide.c_str(), units, full.data(), nullptr);
    if (units == 0 || units >= full.size())
        return {};
    full.resize(units);
    // Must come before the test for a share, since these prefixes begin with two backslashes too.
    if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\"))
        return full;
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

static std::FILE* open_host_file(const HostPath& host, bool text)
{
    return _wfopen(host.c_str(), text ? L"r" : L"rb");
}

static bool is_directory(std::FILE* file)
{
    BY_HANDLE_FILE_INFORMATION info;
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::FILE* open_regular_file(const std::string& path)
{
    std::FILE* file = open_for_reading(path, true);
    HANDLE handle = file ? reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))) : nullptr;
    // The stream owns the handle, so fclose alone closes both.
    if (file && GetFileType(handle) != FILE_TYPE_DISK) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// The volume and index of the file at `path`; false when it cannot be opened.
static bool file_identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info)
{
    HostPath host = host_path(path);
    // An access of 0 asks only for the file's information, full sharing lets a file that others
    // hold open be queried, and FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened.
    HANDLE handle =
        host.empty()
            ? INVALID_HANDLE_VALUE
            : CreateFileW(host.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return known;
}

bool names_same_file(const std::string& a, const std::string& b)
{
    BY_HANDLE_FILE_INFORMATION first, second;
    // The order matters: the fields are compared only after both calls have filled them.
    return file_identity(a, first) && file_identity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

std::optional<std::vector<std::string>> log_files_in(const std::string& path)
{
    HostPath host = host_path(path);
    WIN32_FIND_DATAW entry;
    std::wstring pattern = host + (host.ends_with(L'\\') ? L"*" : L"\\*");
    HANDLE search = host.empty() ? INVALID_HANDLE_VALUE
                                 : FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                                    FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<std::string> names;
    // The opening search call has already filled `entry`, so it is examined before the next one is
    // fetched.
    do {
        std::string name = utf8_text(entry.cFileName);
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && is_log_name(name))
            names.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    for (std::string& name : names)
        name = joined(path, name, '\\');
    return names;
}

std::string full_path(const std::string& path)
{
    std::wstring wide = wide_text(path);
    DWORD units = wide.empty() ? 0 : GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(units, L'\0');
    units = units == 0 ? 0 : GetFullPathNameW(wide.c_str(), units, full.data(), nullptr);
    // On failure the caller gets the path as typed, so a message still has something to show.
    if (units == 0 || units >= full.size())
        return path;
    full.resize(units);
    return utf8_text(full);
}

std::string own_program_path(const char* argv0)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return argv0 ? argv0 : "";
        // A truncated result has the length of the whole buffer, so only a shorter one is
        // complete. Otherwise the buffer doubles, 260 to 520 units and on, and the call is
        // repeated.
        if (length < path.size()) {
            path.resize(length);
            return utf8_text(path);
        }
        path.resize(path.size() * 2);
    }
}

#else

bool names_drive(const std::string& path)
{
    // "c:" alone and "c:x" both count as drive paths; no slash is needed after the colon.
    if (path.size() < 2 || path[1] != ':')
        return false;
    char letter = path[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

static std::string nonempty_env(const char* name)
{
    // An unset variable reads the same as an empty one, and no string is built from a null
    // pointer.
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The folder that stands for the root of drive `letter`, or "" for none.
static std::string drive_root(char letter)
{
    // Clearing bit 0x20 makes "c" (0x63) into "C" (0x43). This holds only for ASCII letters, which
    // names_drive has checked.
    char upper = static_cast<char>(letter & ~0x20);
    std::string root = nonempty_env((std::string("BATTREP_DRIVE_") + upper).c_str());
    if (!root.empty() || upper != 'C')
        return root;
    std::string home = nonempty_env("HOME");
    return home.empty() ? std::string(".") : home;
}

HostPath host_path(const std::string& path)
{
    if (!names_drive(path))
        return path;
    std::string root = drive_root(path[0]);
    // Without this return, an empty root would turn "d:\x" into "/x", a file below the system's
    // own root.
    if (root.empty())
        return "";
    std::string rest = path.substr(2);
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    // With the root "/home/u", "c:\_dat\a.log" becomes "/home/u/_dat/a.log". When only slashes
    // remain, the search finds nothing and all are erased, so "c:\" gives "/home/u/". "c:x" is
    // read as "c:\x".
    rest.erase(0, rest.find_first_not_of('/'));
    return root + "/" + rest;
}

static std::FILE* open_host_file(const HostPath& host, bool text)
{
    return std::fopen(host.c_str(), text ? "r" : "rb");
}

static bool is_directory(std::FILE* file)
{
    // Asks about the open stream, not the path, so the answer is for the very file that was
    // opened.
    struct stat info;
    return fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
}

bool names_existing_file(const std::string& path)
{
    struct stat info;
    HostPath host = host_path(path);
    return !host.empty() && stat(host.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::FILE* open_regular_file(const std::string& path)
{
    HostPath host = host_path(path);
    // Without O_NONBLOCK, opening a FIFO would wait for a writer.
    int fd = host.empty() ? -1 : open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    // O_NONBLOCK served only the opening; it is cleared once the file is known to be regular, so
    // that the stream reads in the ordinary way.
    int flags = fcntl(fd, F_GETFL);
    std::FILE* file = nullptr;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flags >= 0 &&
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        file = fdopen(fd, "r");
    // After a successful fdopen the stream owns `fd` and fclose closes it; on any failure it must
    // be closed here.
    if (!file)
        close(fd);
    return file;
}

bool names_same_file(const std::string& a, const std::string& b)
{
    HostPath first = host_path(a), second = host_path(b);
    struct stat first_info, second_info;
    // Inode numbers are unique only within one device, so both are compared. Two equal paths to a
    // missing file give false.
    return !first.empty() && !second.empty() && stat(first.c_str(), &first_info) == 0 &&
           stat(second.c_str(), &second_info) == 0 && first_info.st_dev == second_info.st_dev &&
           first_info.st_ino == second_info.st_ino;
}

std::optional<std::vector<std::string>> log_files_in(const std::string& path)
{
    HostPath host = host_path(path);
    DIR* folder = host.empty() ? nullptr : opendir(host.c_str());
    if (!folder)
        return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        struct stat info;
        std::string name = entry->d_name;
        // The name test spares a stat for other entries. stat follows links, so a link to a
        // regular file is listed, and it needs the host path, as `path` may be a drive path.
        if (is_log_name(name) && stat((host + "/" + name).c_str(), &info) == 0 &&
            S_ISREG(info.st_mode))
            names.push_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end());
    // Names are joined to `path` as the caller wrote it, not to the host folder: "c:\logs" gives
    // "c:\logs\a.log", "/logs" gives "/logs/a.log".
    for (std::string& name : names)
        name = joined(path, name, names_drive(path) ? '\\' : '/');
    return names;
}

std::string full_path(const std::string& path)
{
    HostPath host = host_path(path);
    if (host.empty() || host.starts_with('/'))
        return host;
    // Drive C's root may be ".", so "c:\a.log" can arrive here as "./a.log" and must be joined as
    // "a.log". A ".." stays in the path.
    while (host.starts_with("./"))
        host.erase(0, 2);
    std::string folder(256, '\0');
    while (!getcwd(folder.data(), folder.size())) {
        // ERANGE means that the buffer is too small, so it doubles; any other error leaves the
        // path relative.
        if (errno != ERANGE)
            return host;
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    return folder + (folder.ends_with('/') ? "" : "/") + host;
}

static bool is_executable_file(const std::string& path)
{
    struct stat info;
    // The test for a regular file is needed because X_OK also succeeds on a folder that may be
    // searched.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The file that a shell's PATH lookup finds for `name`, or "".
static std::string find_in_path(const std::string& name)
{
    const char* search = std::getenv("PATH");
    if (!search)
        return "";
    std::string folders = search;
    // "<=" lets an empty last entry count as the current folder. In "/bin:", of size 5, the second
    // round starts at 5 and tries "./name"; then start is 6 and the loop ends.
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (is_executable_file(candidate))
            return candidate;
        start = end + 1;
    }
    return "";
}

std::string own_program_path(const char* argv0)
{
    std::string typed = argv0 ? argv0 : "";
    if (typed.empty() || typed.find('/') != std::string::npos)
        return typed;
    std::string found = find_in_path(typed);
    return found.empty() ? typed : found;
}

#endif

static bool is_url_safe(char c, std::size_t at)
{
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool drive_colon = c == ':' && at == 1;
    return letter || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
           c == '/' || drive_colon;
}

std::string file_url(const std::string& full)
{
    std::string path = full;
#ifdef _WIN32
    // Comes before the prefix is chosen, as that choice looks for "/".
    for (char& c : path)
        if (c == '\\')
            c = '/';
#endif
    std::string url = path.starts_with("//")  ? "file:"
                      : path.starts_with('/') ? "file://"
                                              : "file:///";
    constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t at = 0; at < path.size(); ++at) {
        // char may be signed, and a byte such as 0xE3 would then index kHex with a negative
        // number; unsigned, it gives "%E3".
        unsigned char byte = static_cast<unsigned char>(path[at]);
        if (is_url_safe(path[at], at)) {
            url += path[at];
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return url;
}

std::FILE* open_for_reading(const std::string& path, bool text)
{
    HostPath host = host_path(path);
    if (host.empty())
        return nullptr;
    std::FILE* file = open_host_file(host, text);
    // On POSIX, fopen can open a folder for reading and only the reads fail, so it is turned away
    // here.
    if (file && is_directory(file)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
