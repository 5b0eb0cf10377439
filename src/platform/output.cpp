#include "platform/output.h"

#include <algorithm>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#ifdef _WIN32

static HANDLE handle_of(std::FILE* stream)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

static bool is_console(std::FILE* stream)
{
    DWORD mode;
    return GetConsoleMode(handle_of(stream), &mode) != 0;
}

// Whether a character of `charset` starts with `byte` and goes on.
static bool starts_longer_character(unsigned char byte, Charset charset)
{
    if (charset == Charset::shift_jis)  // code page 932's lead bytes
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    return byte >= 0xC0;
}

// The bytes of the character of `charset` that starts with `byte`.
static std::size_t character_size(unsigned char byte, Charset charset)
{
    if (!starts_longer_character(byte, charset))
        return 1;
    if (charset == Charset::shift_jis)
        return 2;
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
}

// The longest start of `bytes`, at most `limit` bytes, that ends after a
// whole character (the whole first character when even that is longer).
static std::size_t whole_characters(std::string_view bytes, std::size_t limit, Charset charset)
{
    std::size_t end = 0;
    for (;;) {
        std::size_t next = end + character_size(static_cast<unsigned char>(bytes[end]), charset);
        if (next > limit)
            return end > 0 ? end : std::min(next, bytes.size());
        end = next;
    }
}

std::size_t console_piece(std::string_view bytes, Charset charset, wchar_t* wide, std::size_t& used)
{
    std::size_t limit = std::min(bytes.size(), kConsolePieceSize);
    std::size_t newline = bytes.substr(0, limit).find('\n');
    if (newline != std::string_view::npos)
        used = newline + 1;
    else
        used = limit == bytes.size() ? limit : whole_characters(bytes, limit, charset);
    std::size_t text_size = newline != std::string_view::npos ? newline : used;
    UINT code_page = charset == Charset::utf8 ? CP_UTF8 : 932;
    std::size_t units = 0;
    if (text_size > 0)
        units = static_cast<std::size_t>(MultiByteToWideChar(code_page, 0, bytes.data(),
                                                             static_cast<int>(text_size), wide,
                                                             static_cast<int>(kConsolePieceSize)));
    if (newline != std::string_view::npos) {
        wide[units++] = L'\r';
        wide[units++] = L'\n';
    }
    return units;
}

// Writes `bytes` to the console of `out` as UTF-16. The buffer only ever
// holds whole pieces of text, so it never ends inside a character.
static void write_console(Output& out, const char* bytes, std::size_t size)
{
    HANDLE console = handle_of(out.stream);
    std::string_view rest(bytes, size);
    wchar_t wide[kConsolePieceSize + 1];
    while (!rest.empty()) {
        std::size_t used = 0;
        std::size_t units = console_piece(rest, out.charset, wide, used);
        DWORD written = 0;
        if (units > 0 &&
            !WriteConsoleW(console, wide, static_cast<DWORD>(units), &written, nullptr)) {
            out.failed = true;
            return;
        }
        rest.remove_prefix(used);
    }
}

#endif

void bind_output(Output& out, std::FILE* stream)
{
    out.stream = stream;
    out.capture = nullptr;
    out.failed = false;
#ifdef _WIN32
    out.console = is_console(stream);
#else
    out.console = false;
#endif
    out.used = 0;
}

void capture_output(Output& out, std::string* capture)
{
    out.stream = nullptr;
    out.capture = capture;
    out.failed = false;
    out.console = false;
    out.used = 0;
}

bool output_is_terminal(const Output& out)
{
#ifdef _WIN32
    return out.console;
#else
    return out.stream && isatty(fileno(out.stream));
#endif
}

static void hand_over(Output& out, const char* bytes, std::size_t size)
{
    if (size == 0 || out.failed)
        return;
    if (out.capture)
        out.capture->append(bytes, size);
#ifdef _WIN32
    else if (out.console)
        write_console(out, bytes, size);
#endif
    else if (std::fwrite(bytes, 1, size, out.stream) != size)
        out.failed = true;
}

void drain_output(Output& out)
{
    hand_over(out, out.buffer, out.used);
    out.used = 0;
}

void put_text_past_room(Output& out, std::string_view text)
{
    drain_output(out);
    if (text.size() >= Output::kCapacity) {
        hand_over(out, text.data(), text.size());
        return;
    }
    std::memcpy(out.buffer, text.data(), text.size());
    out.used = text.size();
}

#ifdef _WIN32
// The longest path that Windows takes, in UTF-16 units: paths are converted
// in buffers of this size, so that a message takes no memory.
constexpr int kLongestPath = 32768;

void put_path(Output& out, std::string_view path)
{
    if (out.charset == Charset::utf8 || path.empty()) {
        put_text(out, path);
        return;
    }
    static wchar_t wide[kLongestPath];
    static char bytes[2 * kLongestPath];  // at most two bytes a unit in Shift-JIS
    int units = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide,
                                    kLongestPath);
    int size =
        units > 0 ? WideCharToMultiByte(932, 0, wide, units, bytes, sizeof bytes, "?", nullptr) : 0;
    put_text(out, size > 0 ? std::string_view(bytes, static_cast<std::size_t>(size)) : path);
}
#else
void put_path(Output& out, std::string_view path) { put_text(out, path); }
#endif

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

bool flush_output(Output& out)
{
    drain_output(out);
    if (out.stream && !out.failed && std::fflush(out.stream) != 0)
        out.failed = true;
    return !out.failed;
}
