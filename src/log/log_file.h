// Reading the battery log: its whole records, in large blocks.
//
// The log is read front to back in blocks of about 128 KiB. Each read hands
// out the whole records that the bytes so far complete; the bytes of a
// record cut by the read wait for the next. A last record that the logger
// did not finish (the log's length not a multiple of 20) is never handed
// out. A read error ends the reading like the end of the log, with `failed`
// set, after the whole records read before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The log that both programs read when no path is given.
inline constexpr const char* kDefaultLogPath = "c:\\battlog.log";

struct LogFile {
    std::FILE* stream = nullptr;
    std::vector<std::uint8_t> block;
    std::size_t handed_out = 0;  // bytes of whole records handed out by the last read
    std::size_t kept = 0;        // bytes after them: a record cut by the read
    bool at_end = false;
    bool failed = false;  // a read failed
};

// Opens the log at `path` (a DOS or host path) as plain bytes. Returns
// nullptr when it cannot be opened or is a folder.
std::FILE* open_log_stream(const std::string& path);

// Starts reading the log from `stream` (as open_log_stream gives it); the
// LogFile owns it from then on. Returns false, owning nothing, for nullptr.
// Throws std::bad_alloc when the block cannot be had.
bool start_log_file(std::FILE* stream, LogFile& log);

// Reads the next block and points `records` at its whole records. Returns
// how many there are: 0 at the end of the log or after a read error.
std::size_t read_log_block(LogFile& log, const std::uint8_t** records);

// Closes the log.
void close_log_file(LogFile& log);
