#include "platform/output.h"

#include <cstring>

void bind_output(Output& out, std::FILE* stream)
{
    out.stream = stream;
    out.capture = nullptr;
    out.failed = false;
    out.used = 0;
}

void capture_output(Output& out, std::string* capture)
{
    out.stream = nullptr;
    out.capture = capture;
    out.failed = false;
    out.used = 0;
}

static void hand_over(Output& out, const char* bytes, std::size_t size)
{
    if (size == 0 || out.failed)
        return;
    if (out.capture)
        out.capture->append(bytes, size);
    else if (std::fwrite(bytes, 1, size, out.stream) != size)
        out.failed = true;
}

static void drain(Output& out)
{
    hand_over(out, out.buffer, out.used);
    out.used = 0;
}

void put_text(Output& out, std::string_view text)
{
    if (text.size() > Output::kCapacity - out.used) {
        drain(out);
        if (text.size() >= Output::kCapacity) {
            hand_over(out, text.data(), text.size());
            return;
        }
    }
    std::memcpy(out.buffer + out.used, text.data(), text.size());
    out.used += text.size();
}

void put_line(Output& out, std::string_view text)
{
    if (text.size() >= Output::kCapacity - out.used) {
        put_text(out, text);
        put_text(out, "\n");
        return;
    }
    std::memcpy(out.buffer + out.used, text.data(), text.size());
    out.buffer[out.used + text.size()] = '\n';
    out.used += text.size() + 1;
}

char* room_at_end(Output& out, std::size_t size)
{
    if (size > Output::kCapacity - out.used)
        drain(out);
    return out.buffer + out.used;
}

void take_room(Output& out, std::size_t size) { out.used += size; }

bool flush_output(Output& out)
{
    drain(out);
    if (out.stream && !out.failed && std::fflush(out.stream) != 0)
        out.failed = true;
    return !out.failed;
}
