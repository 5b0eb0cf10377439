// Buffered output for standard output and standard error.
//
// Reports write whole lines into an Output, which collects them in one large
// buffer and hands full buffers to its stream (or appends them to a string
// when a test or the fuzzer captures the run). A failed write is remembered
// in `failed` and later output is dropped, so the driver can report the loss
// instead of exiting 0. On Windows the stream is a text stream, so each "\n"
// reaches the file as CR LF, as on MS-DOS.
//
// A Windows console is written in UTF-16 instead, converted from the
// Output's character set (code page 932 for Shift-JIS), so that the reports'
// Japanese shows correctly whatever code page the console has.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/charset.h"

struct Output {
    static constexpr std::size_t kCapacity = 1 << 16;
    std::FILE* stream = nullptr;           // where full buffers go, or
    std::string* capture = nullptr;        // the string that collects them
    bool failed = false;                   // a write to the stream failed
    bool console = false;                  // the stream is a Windows console
    Charset charset = Charset::shift_jis;  // of the text written, for a console
    std::size_t used = 0;
    char buffer[kCapacity];
};

// An Output that writes to `stream`.
void bind_output(Output& out, std::FILE* stream);
// An Output that appends everything to `*capture`.
void capture_output(Output& out, std::string* capture);

// Whether `out` writes to a terminal (on Windows, a console); a captured
// Output never does.
bool output_is_terminal(const Output& out);

// Appends a path as a message names it: on POSIX its bytes as they are; on
// Windows, where paths are UTF-8, in the Output's character set (a
// character that Shift-JIS lacks becomes "?").
void put_path(Output& out, std::string_view path);
// Appends `text` and a newline.
void put_line(Output& out, std::string_view text);

// Hands the buffer to the stream and empties it.
void drain_output(Output& out);

// Room for `size` bytes (below kCapacity) at the end of the buffer, for text
// written there in place; a buffer without that room goes to the stream
// first. Inline, as every report line is written there.
inline char* room_at_end(Output& out, std::size_t size)
{
    if (size > Output::kCapacity - out.used)
        drain_output(out);
    return out.buffer + out.used;
}

// Takes the first `size` bytes of room_at_end's room as output.
inline void take_room(Output& out, std::size_t size) { out.used += size; }

// put_text for a text that does not fit in the buffer's room.
void put_text_past_room(Output& out, std::string_view text);

// Appends `text`; a full buffer goes to the stream first. Inline, so that
// a text of known length (most of a page's markup) is copied in a few moves.
inline void put_text(Output& out, std::string_view text)
{
    if (text.size() > Output::kCapacity - out.used) {
        put_text_past_room(out, text);
        return;
    }
    std::memcpy(out.buffer + out.used, text.data(), text.size());
    out.used += text.size();
}

// Hands everything buffered to the stream and flushes it. Returns false
// when any write of this Output has failed.
bool flush_output(Output& out);

#ifdef _WIN32
// The most bytes that one piece for a console holds.
constexpr std::size_t kConsolePieceSize = 4096;
// Converts the first piece of `bytes`, text in `charset`, to UTF-16 for a
// console: up to and including its first newline, which becomes CR LF, and
// at most kConsolePieceSize bytes, never ending inside a character. Writes
// at most kConsolePieceSize + 1 units to `wide`, sets `used` to the bytes
// taken and returns the units written; bytes that are no character of
// `charset` become a replacement character.
std::size_t console_piece(std::string_view bytes, Charset charset, wchar_t* wide,
                          std::size_t& used);
#endif
