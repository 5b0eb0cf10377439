// Files by the names a DOS user types, and the program's own path.
//
// The program names its files as MS-DOS did: "c:\battlog.log", "c:\_dat\".
// On POSIX a path that begins with a drive letter and ":" is opened below
// that drive's root folder, with "\" read as "/"; the root of drive X is
// $BATTREP_DRIVE_X, and drive C falls back to $HOME (else the current
// folder). Any other path is opened exactly as typed. On Windows every path
// is native. Callers keep the path as written for their messages.
#pragma once

#include <cstdio>
#include <string>

// The host path that `path` names, or "" when it names a drive that has no
// root here (opening it then fails as for a missing file).
std::string host_path(const std::string& path);

// Opens `path` (a DOS or host path) for reading: as text when `text` is set,
// else as plain bytes. Returns nullptr when the file cannot be opened or is
// a directory.
std::FILE* open_for_reading(const std::string& path, bool text);

#ifndef _WIN32
// Whether `path` (a DOS or host path) names an existing file that is not a
// directory (a link counts as the file it points to).
bool names_existing_file(const std::string& path);
#endif

// The program's own path as a DOS shell would pass it: on POSIX `argv0`
// when it holds a "/", else the file that a PATH lookup finds for it (argv0
// itself when the lookup finds nothing); on Windows the running executable.
std::string own_program_path(const char* argv0);
