#include "log/log_file.h"

#include <cstring>
#include <vector>

#include "log/record.h"
#include "platform/files.h"

namespace {

// About 128 KiB of records: a block that stays in the cache between the copy
// from the file and the fold.
constexpr std::size_t kRecordsPerRead = (128 << 10) / kLogRecordSize;

// The open log, closed when it goes out of scope, whatever path the reading
// takes.
struct OpenLog {
    std::FILE* stream;
    ~OpenLog()
    {
        if (stream)
            std::fclose(stream);
    }
};

// Reads into `block` after its first `kept` bytes. Returns the bytes now in
// it; sets `at_end` at the end of the log or on a read error, `failed` on
// the error.
std::size_t fill_block(std::FILE* stream, std::vector<std::uint8_t>& block, std::size_t kept,
                       bool& at_end, bool& failed)
{
    std::size_t wanted = block.size() - kept;
    std::size_t got = std::fread(block.data() + kept, 1, wanted, stream);
    if (got < wanted) {
        at_end = true;
        failed = std::ferror(stream) != 0;
    }
    return kept + got;
}

}  // namespace

std::FILE* open_log_stream(const std::string& path) { return open_for_reading(path, false); }

LogReading read_log_days(std::FILE* stream, const WindowSettings& window, DayList& days,
                         BlockListener listener, void* context)
{
    OpenLog log{stream};
    if (!stream)
        return LogReading::unopened;
    std::setvbuf(stream, nullptr, _IONBF, 0);  // reads are large already
    std::vector<std::uint8_t> block(kRecordsPerRead * kLogRecordSize);
    std::size_t kept = 0;
    bool at_end = false, failed = false;
    while (!at_end) {
        std::size_t bytes = fill_block(stream, block, kept, at_end, failed);
        std::size_t count = bytes / kLogRecordSize;
        std::size_t taken = merge_log_records(days, block.data(), count, window);
        if (listener && taken > 0 && !listener(context, block.data(), taken))
            return LogReading::stopped;
        if (taken < count)
            return LogReading::no_memory;
        kept = bytes - count * kLogRecordSize;
        std::memmove(block.data(), block.data() + count * kLogRecordSize, kept);
    }
    return failed ? LogReading::unreadable : LogReading::complete;
}
