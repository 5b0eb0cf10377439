// Kept apart from the tests that use it, so that no allocation or release
// of theirs is inlined against these.
#include "support/failing_new.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

// Atomic, as a run reads a large log on several threads.
std::atomic<long> allocations = 0;         // since counting began
std::atomic<long> failing_allocation = 0;  // the one that throws, counting from 1; 0: not counting
std::atomic<bool> allocation_failed = false;
// Set before the threads it concerns start, read by them.
bool off_thread_only = false;
std::thread::id spared_thread;

}  // namespace

void start_failing_new(long fail_at)
{
    off_thread_only = false;
    allocations = 0;
    failing_allocation = fail_at;
    allocation_failed = false;
}

void start_failing_new_off_this_thread(long fail_at)
{
    start_failing_new(fail_at);
    spared_thread = std::this_thread::get_id();
    off_thread_only = true;
}

void stop_failing_new() { failing_allocation = 0; }

long failing_new_count() { return allocations; }

bool failing_new_failed() { return allocation_failed; }

void* operator new(std::size_t size)
{
    long failing = failing_allocation;
    if (failing != 0 && !(off_thread_only && std::this_thread::get_id() == spared_thread) &&
        ++allocations == failing) {
        allocation_failed = true;
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
