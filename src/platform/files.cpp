#include "platform/files.h"

#include <sys/stat.h>

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32

std::string host_path(const std::string& path) { return path; }

static bool is_directory(std::FILE* file)
{
    struct _stat64 info;
    return _fstat64(_fileno(file), &info) == 0 && (info.st_mode & _S_IFDIR);
}

std::string own_program_path(const char* argv0)
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return argv0 ? argv0 : "";
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

#else

static bool names_drive(const std::string& path)
{
    if (path.size() < 2 || path[1] != ':')
        return false;
    char letter = path[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

static std::string nonempty_env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The folder that stands for the root of drive `letter`, or "" for none.
static std::string drive_root(char letter)
{
    char upper = static_cast<char>(letter & ~0x20);
    std::string root = nonempty_env((std::string("BATTREP_DRIVE_") + upper).c_str());
    if (!root.empty() || upper != 'C')
        return root;
    std::string home = nonempty_env("HOME");
    return home.empty() ? std::string(".") : home;
}

std::string host_path(const std::string& path)
{
    if (!names_drive(path))
        return path;
    std::string root = drive_root(path[0]);
    if (root.empty())
        return "";
    std::string rest = path.substr(2);
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    rest.erase(0, rest.find_first_not_of('/'));
    return root + "/" + rest;
}

static bool is_directory(std::FILE* file)
{
    struct stat info;
    return fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
}

bool names_existing_file(const std::string& path)
{
    struct stat info;
    std::string host = host_path(path);
    return !host.empty() && stat(host.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

static bool is_executable_file(const std::string& path)
{
    struct stat info;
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

std::FILE* open_for_reading(const std::string& path, bool text)
{
    std::string host = host_path(path);
    if (host.empty())
        return nullptr;
    std::FILE* file = std::fopen(host.c_str(), text ? "r" : "rb");
    if (file && is_directory(file)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
