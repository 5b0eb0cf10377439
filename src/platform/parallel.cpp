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
#include <sys/mman.h>
#if __has_include(<link.h>)
#include <link.h>
#endif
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
        // The offset travels in two 32-bit halves: 0x100000005 is passed as 5 and 1. A single read
        // is capped at 1 << 30 bytes, as a DWORD cannot hold every size_t.
        at.Offset = static_cast<DWORD>(offset + total);
        at.OffsetHigh = static_cast<DWORD>((offset + total) >> 32);
        DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size - total, 1 << 30));
        DWORD got = 0;
        // Reading at or past the end can fail with ERROR_HANDLE_EOF instead of giving 0 bytes;
        // both return what was read so far.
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
        // pread may return less than was asked, hence the loop; a total below `size` means the
        // file ended. An error gives up the bytes already read.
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

// Room on a stack given to a thread for what the system keeps at its top
// beside the thread variables: its record of the thread and spare room.
constexpr std::size_t kThreadRecordRoom = 64 << 10;

// What a thread runs, handed over as the system's threads take it.
struct ThreadWork {
    const std::function<void()>* work;
};

void* run_work(void* work)
{
    (*static_cast<ThreadWork*>(work)->work)();
    return nullptr;
}

// A thread's stack, above a guard page, mapped here and unmapped once the
// thread is joined: the system keeps the stacks it makes mapped after a
// join, for threads to come, and a log read again on one thread when
// memory runs out needs that address space. No mapping for a thread on a
// stack of the system's.
struct ThreadStack {
    void* mapping = nullptr;
    std::size_t length = 0;
};

// The thread variables of the program and its libraries, which a thread
// given a stack keeps at its top; 0 where the system cannot tell.
std::size_t thread_variables_size()
{
    std::size_t size = 0;
#if __has_include(<link.h>)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* total) {
            for (int i = 0; i < info->dlpi_phnum; ++i)
                if (info->dlpi_phdr[i].p_type == PT_TLS)
                    *static_cast<std::size_t*>(total) +=
                        info->dlpi_phdr[i].p_memsz + info->dlpi_phdr[i].p_align;
            return 0;
        },
        &size);
#endif
    return size;
}

void unmap_stack(ThreadStack& stack)
{
    if (stack.mapping)
        munmap(stack.mapping, stack.length);
    stack = {};
}

// A stack of `size` bytes above a guard page of `page` bytes; no mapping
// when it cannot be had.
ThreadStack map_stack(std::size_t page, std::size_t size)
{
    void* mapping =
        mmap(nullptr, page + size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return {};
    ThreadStack stack{mapping, page + size};
    if (mprotect(mapping, page, PROT_NONE) != 0)
        unmap_stack(stack);
    return stack;
}

// Starts a thread that runs `shared` on the `size` bytes at `base`, or on
// a stack of the system's of `size` bytes when `base` is null. False when
// it cannot be started.
bool create_thread(pthread_t& thread, ThreadWork& shared, void* base, std::size_t size)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    int set = base ? pthread_attr_setstack(&attributes, base, size)
                   : pthread_attr_setstacksize(&attributes, size);
    bool started = set == 0 && pthread_create(&thread, &attributes, run_work, &shared) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

}  // namespace

int run_on_threads(int count, const std::function<void()>& work)
{
    struct Started {
        pthread_t thread;
        ThreadStack stack;
    };
    std::vector<Started> threads;
    ThreadWork shared{&work};
    try {
        threads.reserve(static_cast<std::size_t>(std::max(count - 1, 0)));
    } catch (const std::bad_alloc&) {
        count = 1;
    }
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t least = std::max<std::size_t>(kThreadStackSize, PTHREAD_STACK_MIN);
    const std::size_t size =
        (least + thread_variables_size() + kThreadRecordRoom + page - 1) / page * page;
    for (int k = 1; k < count; ++k) {
        ThreadStack stack = map_stack(page, size);
        pthread_t thread;
        bool started =
            stack.mapping &&
            create_thread(thread, shared, static_cast<char*>(stack.mapping) + page, size);
        if (!started) {
            // Thread variables that the stack has no room for: a stack of
            // the system's.
            unmap_stack(stack);
            started = create_thread(thread, shared, nullptr, least);
        }
        if (!started)
            break;
        threads.push_back({thread, stack});
    }
    work();
    for (Started& started : threads) {
        pthread_join(started.thread, nullptr);
        unmap_stack(started.stack);
    }
    return static_cast<int>(threads.size()) + 1;
}

#endif

std::optional<int> threads_of(std::string_view requested)
{
    // 0 stands for no request, which is why a typed "0" is refused below.
    if (requested.empty())
        return 0;
    int threads = 0;
    for (char c : requested) {
        if (c < '0' || c > '9')
            return std::nullopt;
        threads = threads * 10 + (c - '0');
        // Tested after each digit, so a long number is refused as soon as it passes the limit.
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
    // A string_view cannot be made from a null pointer, so an unset variable is passed as "".
    return threads_of(requested ? requested : "");
}
