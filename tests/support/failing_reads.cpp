// A library to preload into a run of the program, so that reading the log
// fails as a bad disk makes it fail: every read(2) and pread(2) of a file
// larger than $BATTREP_TEST_READ_FAILS_AT bytes that reaches past that many
// bytes fails with EIO. Smaller files (the settings) read as ever.
#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// The byte from which reads of a large enough file fail; -1 for none.
off_t failing_from()
{
    const char* at = std::getenv("BATTREP_TEST_READ_FAILS_AT");
    return at ? static_cast<off_t>(std::atoll(at)) : -1;
}

bool fails(int fd, off_t offset, size_t size)
{
    struct stat info;
    off_t from = failing_from();
    return from >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > from &&
           offset + static_cast<off_t>(size) > from;
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t size)
{
    static auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    if (fails(fd, lseek(fd, 0, SEEK_CUR), size)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, size);
}

extern "C" ssize_t pread64(int fd, void* buffer, size_t size, off_t offset)
{
    static auto real = next<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    if (fails(fd, offset, size)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, size, offset);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t size, off_t offset)
{
    return pread64(fd, buffer, size, offset);
}
