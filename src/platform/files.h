// Files by the names a DOS user types, and the program's own path.
//
// The program names its files as MS-DOS did: "c:\battlog.log", "c:\_dat\".
// On POSIX a path that begins with a drive letter and ":" is opened below
// that drive's root folder, with "\" read as "/"; the root of drive X is
// $BATTREP_DRIVE_X, and drive C falls back to $HOME (else the current
// folder). Any other path is opened exactly as typed. On Windows every path
// is native, held as UTF-8 and handed to the system as UTF-16 through the
// wide API, in the \\?\ form, so that any name and any length opens.
// Callers keep the path as written for their messages.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A path as the system takes it: bytes on POSIX, UTF-16 on Windows.
#ifdef _WIN32
using HostPath = std::wstring;
#else
using HostPath = std::string;
#endif

// The host path that `path` names, or an empty one when it names a drive
// that has no root here (opening it then fails as for a missing file). On
// Windows the full path in the \\?\ form ("\\.\NUL" and the like as they
// are).
HostPath host_path(const std::string& path);

// Opens `path` (a DOS or host path) for reading: as text when `text` is set,
// else as plain bytes. Returns nullptr when the file cannot be opened or is
// a directory. Opening a FIFO waits for its writer, as any reader does.
std::FILE* open_for_reading(const std::string& path, bool text);

#ifndef _WIN32
// Whether `path` begins with a drive letter and ":", so that it is opened
// below that drive's root.
bool names_drive(const std::string& path);

// Whether `path` (a DOS or host path) names an existing file that is not a
// directory (a link counts as the file it points to).
bool names_existing_file(const std::string& path);
#endif

// Opens `path` for reading as text only when it is a regular file. Returns
// nullptr at once for anything else (a FIFO, a device, a directory), never
// waiting on it.
std::FILE* open_regular_file(const std::string& path);

// Whether `a` and `b` name one existing file (by device and inode on POSIX,
// by volume and file index on Windows), however each is written: links,
// "./", drive paths.
bool names_same_file(const std::string& a, const std::string& b);

// The files in the folder `path` (a DOS or host path) whose names end in
// ".log", in any case, and do not begin with "." (no folders), each as
// `path` joined to its name, in byte order of the names. Nothing when
// `path` names no folder that can be read.
std::optional<std::vector<std::string>> log_files_in(const std::string& path);

// The full path of the file that `path` (a DOS or host path) names, as a
// message shows it: a relative path joined to the current folder, a
// leading "./" left out (on Windows GetFullPathName's form, without \\?\).
std::string full_path(const std::string& path);

// The file:// address of the full path `full`: "/" between its parts, and
// every byte but letters, digits, "-._~/" and a drive's ":" as %XX, so
// that the address of any name opens that name ("file:///C:/x.html" for a
// drive path on Windows).
std::string file_url(const std::string& full);

// The program's own path as a DOS shell would pass it: on POSIX `argv0`
// when it holds a "/", else the file that a PATH lookup finds for it (argv0
// itself when the lookup finds nothing); on Windows the running executable.
std::string own_program_path(const char* argv0);

#ifdef _WIN32
// UTF-8 to UTF-16 and back; an invalid sequence becomes U+FFFD.
std::wstring wide_text(std::string_view utf8);
std::string utf8_text(std::wstring_view wide);
// Calls `run` with the program's arguments, as the wide command line gives
// them, in UTF-8, and returns what it returns.
int run_with_utf8_arguments(int argc, const wchar_t* const* argv,
                            int (*run)(int argc, const char* const* argv));
#endif
