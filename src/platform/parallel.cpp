#include "platform/parallel.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#endif

#ifdef _WIN32

static HANDLE handle_of(std::FILE* stream)
{
    int fd = _fileno(stream);
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

std::optional<std::uint64_t> positional_size(std::FILE* stream)
{
    HANDLE file = handle_of(stream);
    LARGE_INTEGER size;
    if (file == INVALID_HANDLE_VALUE || GetFileType(file) != FILE_TYPE_DISK ||
        !GetFileSizeEx(file, &size))
        return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<std::size_t> read_at(std::FILE* stream, std::uint64_t offset, void* buffer,
                                   std::size_t size)
{
    HANDLE file = handle_of(stream);
    std::size_t total = 0;
    while (total < size) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset + total);
        at.OffsetHigh = static_cast<DWORD>((offset + total) >> 32);
        DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size - total, 1 << 30));
        DWORD got = 0;
        if (!ReadFile(file, static_cast<char*>(buffer) + total, wanted, &got, &at))
            return GetLastError() == ERROR_HANDLE_EOF ? std::optional(total) : std::nullopt;
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

int usable_cores()
{
    DWORD_PTR process = 0, system = 0;
    int count = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        for (; process != 0; process &= process - 1)
            ++count;
    return count > 0 ? count : 1;
}

#else

std::optional<std::uint64_t> positional_size(std::FILE* stream)
{
    struct stat info;
    int fd = fileno(stream);
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::size_t> read_at(std::FILE* stream, std::uint64_t offset, void* buffer,
                                   std::size_t size)
{
    int fd = fileno(stream);
    std::size_t total = 0;
    while (total < size) {
        ssize_t got = pread(fd, static_cast<char*>(buffer) + total, size - total,
                            static_cast<off_t>(offset + total));
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

int usable_cores()
{
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
#endif
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

#endif

#ifdef _WIN32

int run_on_threads(int count, const std::function<void()>& work)
{
    std::vector<std::thread> threads;
    try {
        threads.reserve(static_cast<std::size_t>(count));
        for (int k = 1; k < count; ++k)
            threads.emplace_back(work);
    } catch (const std::exception&) {  // no thread (system_error) or no memory for one
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
    return static_cast<int>(threads.size()) + 1;
}

#else

namespace {

// Ample for the folding's few small frames.
constexpr std::size_t kThreadStackSize = 256 << 10;

// What a thread runs, handed over as the system's threads take it.
struct ThreadWork {
    const std::function<void()>* work;
};

void* run_work(void* work)
{
    (*static_cast<ThreadWork*>(work)->work)();
    return nullptr;
}

}  // namespace

int run_on_threads(int count, const std::function<void()>& work)
{
    std::vector<pthread_t> threads;
    ThreadWork shared{&work};
    pthread_attr_t attributes;
    if (count > 1 && pthread_attr_init(&attributes) == 0) {
        std::size_t size = std::max<std::size_t>(kThreadStackSize, PTHREAD_STACK_MIN);
        pthread_attr_setstacksize(&attributes, size);
        try {
            threads.reserve(static_cast<std::size_t>(count));
            for (int k = 1; k < count; ++k) {
                pthread_t thread;
                if (pthread_create(&thread, &attributes, run_work, &shared) != 0)
                    break;
                threads.push_back(thread);
            }
        } catch (const std::bad_alloc&) {
        }
        pthread_attr_destroy(&attributes);
    }
    work();
    for (pthread_t thread : threads)
        pthread_join(thread, nullptr);
    return static_cast<int>(threads.size()) + 1;
}

#endif

std::optional<int> threads_of(std::string_view requested)
{
    if (requested.empty())
        return 0;
    int threads = 0;
    for (char c : requested) {
        if (c < '0' || c > '9')
            return std::nullopt;
        threads = threads * 10 + (c - '0');
        if (threads > kMostThreads)
            return std::nullopt;
    }
    if (threads < 1)
        return std::nullopt;
    return threads;
}

std::optional<int> requested_threads()
{
    const char* requested = std::getenv("BATTREP_THREADS");
    return threads_of(requested ? requested : "");
}
