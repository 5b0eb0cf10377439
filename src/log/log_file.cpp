#include "log/log_file.h"

#include <cstring>

#include "log/record.h"
#include "platform/files.h"

// About 128 KiB of records: a block that stays in the cache between the copy
// from the file and the decoding.
constexpr std::size_t kRecordsPerRead = (128 << 10) / kLogRecordSize;

std::FILE* open_log_stream(const std::string& path) { return open_for_reading(path, false); }

bool start_log_file(std::FILE* stream, LogFile& log)
{
    if (!stream)
        return false;
    log.stream = stream;
    std::setvbuf(stream, nullptr, _IONBF, 0);  // reads are large already
    log.block.resize(kRecordsPerRead * kLogRecordSize);
    return true;
}

std::size_t read_log_block(LogFile& log, const std::uint8_t** records)
{
    std::memmove(log.block.data(), log.block.data() + log.handed_out, log.kept);
    log.handed_out = 0;
    if (log.at_end)
        return 0;
    std::size_t wanted = log.block.size() - log.kept;
    std::size_t got = std::fread(log.block.data() + log.kept, 1, wanted, log.stream);
    if (got < wanted) {
        log.at_end = true;
        log.failed = std::ferror(log.stream) != 0;
    }
    std::size_t bytes = log.kept + got;
    std::size_t whole = bytes / kLogRecordSize;
    log.handed_out = whole * kLogRecordSize;
    log.kept = bytes - log.handed_out;
    *records = log.block.data();
    return whole;
}

void close_log_file(LogFile& log)
{
    if (log.stream)
        std::fclose(log.stream);
    log.stream = nullptr;
}
