// What reading one log on several threads needs of the system: reads by
// position, the cores the process may use, threads to run work on, and the
// BATTREP_THREADS setting.
//
// A regular file (on Windows, a disk file) can be read at any offset by
// several threads at once, none moving a position that the others use. A
// pipe, a device or a stream of no file cannot, and is read front to back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>

// The size of the file behind `stream` when it can be read by position;
// nothing for a pipe, a device or a stream of no file.
std::optional<std::uint64_t> positional_size(std::FILE* stream);

// Reads up to `size` bytes at `offset` of the file behind `stream` into
// `buffer`, whatever other threads read. Returns the bytes read, fewer than
// `size` only at the end of the file; nothing on a read error. On Windows
// it moves the file's own position: a stream read front to back after it
// must be put back at its start.
std::optional<std::size_t> read_at(std::FILE* stream, std::uint64_t offset, void* buffer,
                                   std::size_t size);

// The processors this process may run on, at least 1.
int usable_cores();

// Runs `work` on the calling thread and on up to `count` - 1 threads more,
// and returns once it has returned on all of them: how many ran it (at
// least 1). Where no more threads can be started, it runs on those started.
// The threads have small stacks, unmapped when they are joined, so that
// memory that ran out on them is there again for the calling thread.
// `work` must not throw.
int run_on_threads(int count, const std::function<void()>& work);

// The most threads BATTREP_THREADS may ask for.
constexpr int kMostThreads = 1024;

// The text the drivers report for a BATTREP_THREADS they do not accept.
inline constexpr std::string_view kThreadsUsage =
    "BATTREP_THREADS must be a whole number from 1 to 1024 (or empty)";

// The threads that a BATTREP_THREADS of `requested` asks for: 0 for "" (the
// choice left to the reader), else 1 to kMostThreads written in decimal
// digits alone. Nothing for any other value.
std::optional<int> threads_of(std::string_view requested);

// threads_of the environment's BATTREP_THREADS ("" when unset).
std::optional<int> requested_threads();
