#include "platform/replace_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/files.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace {

#ifdef _WIN32
// Tries temporary names after the target's, "NAME.tmp-PID-N", until one can
// be made new: a name taken by another run is passed over.
std::FILE* open_fresh_file(const std::string& target, std::string& temporary)
{
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        temporary = target + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(attempt);
        int fd = _open(temporary.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_TEXT,
                       _S_IREAD | _S_IWRITE);
        if (fd >= 0)
            return _fdopen(fd, "w");
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

bool rename_over(const std::string& from, const std::string& to)
{
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
#else
// A name made by mkstemp after the target's, "NAME.XXXXXX", with the mode a
// file newly made by the user gets (mkstemp's own is 0600).
std::FILE* open_fresh_file(const std::string& target, std::string& temporary)
{
    temporary = target + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return nullptr;
    mode_t mask = umask(0);
    umask(mask);
    std::FILE* stream = fchmod(fd, 0666 & ~mask) == 0 ? fdopen(fd, "w") : nullptr;
    if (!stream) {
        close(fd);
        unlink(temporary.c_str());
    }
    return stream;
}

bool rename_over(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}
#endif

}  // namespace

bool begin_replacement(const std::string& path, FileReplacement& replacement)
{
    replacement.target = host_path(path);
    if (replacement.target.empty())
        return false;
    replacement.stream = open_fresh_file(replacement.target, replacement.temporary);
    return replacement.stream != nullptr;
}

bool commit_replacement(FileReplacement& replacement)
{
    bool closed = std::fclose(replacement.stream) == 0;
    replacement.stream = nullptr;
    if (closed && rename_over(replacement.temporary, replacement.target))
        return true;
    std::remove(replacement.temporary.c_str());
    return false;
}

void abandon_replacement(FileReplacement& replacement)
{
    std::fclose(replacement.stream);
    replacement.stream = nullptr;
    std::remove(replacement.temporary.c_str());
}
