// A file written whole or not at all, that never destroys what it replaces.
//
// The text goes to a fresh temporary file beside the target, which is
// renamed over the target only once all of it has been written, synced and
// closed: a run that fails on the way leaves no half file behind and the
// previous file as it was. The target is a DOS or host path, as
// open_for_reading takes it.
//
// - A symbolic link is followed to the file it finally names (which need
//   not exist yet): that file gets the new bytes, and the link stays.
// - A target that exists and is no regular file (a device such as
//   /dev/null, a FIFO, a socket, a console) is written into directly, with
//   no temporary file, and nothing is replaced. A directory is refused.
// - A replaced regular file keeps its permission bits, and its owner and
//   group as far as the process may set them. A hard-linked file is
//   replaced like any other: the target's name gets the new file, its other
//   names keep the old one.
// - Every live temporary file is on one list. It is removed on every
//   failure, at exit, and when SIGINT, SIGTERM, SIGHUP, SIGPIPE or SIGXFSZ
//   ends the process (which then ends by that signal, as it would have);
//   on Windows on Ctrl-C and Ctrl-Break too. Only SIGKILL or a power loss
//   can leave one: "NAME.tmp-XXXXXX" beside NAME ("NAME.tmp-PID-N" on
//   Windows).
//
// The file is a text stream, so on Windows each "\n" reaches it as CR LF,
// as on standard output.
#pragma once

#include <cstdio>
#include <string>

#include "platform/files.h"

struct FileReplacement {
    HostPath target;     // the file that gets the bytes, links followed
    HostPath temporary;  // the temporary file, empty when writing in place
    std::FILE* stream = nullptr;
    FileReplacement* next_live = nullptr;  // on the list of live temporaries
};

// Opens the file to write for `path`: a fresh temporary file beside it, or
// the file itself when it is no regular file. Returns false, with nothing
// made, when it cannot (no such folder, no permission, a drive without a
// root, a directory, a loop of links).
bool begin_replacement(const std::string& path, FileReplacement& replacement);

// Closes the file and renames the temporary file over the target. Returns
// false, having removed the temporary file, when syncing, closing or
// renaming fails.
bool commit_replacement(FileReplacement& replacement);

// Closes and removes the temporary file; the target stays as it was.
void abandon_replacement(FileReplacement& replacement);
