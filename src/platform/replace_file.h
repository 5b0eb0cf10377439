// A file written whole or not at all, that never destroys what it replaces.
//
// The text goes to a fresh temporary file beside the target, which is
// renamed over the target only once all of it has been written, synced and
// closed: a run that fails on the way leaves no half file behind and the
// previous file as it was. The target is a DOS or host path, as
// open_for_reading takes it.
//
// - A symbolic link is followed to the file it finally names (which need
//   not exist yet): that file gets the new bytes, and the link stays. A
//   link in a sticky folder that others may write, owned by neither the
//   effective user nor the folder's owner, is refused, dangling or not, as
//   the kernel refuses to follow such links where it guards them.
// - A target whose links lead to one of the process's own descriptors
//   (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) is written
//   through a duplicate of that descriptor, from where it stands and in its
//   mode (a descriptor opened to append is appended to); one open for
//   reading only is refused.
// - A target that exists and is no regular file (a device such as
//   /dev/null, a FIFO, a socket, a console) is written into directly, by
//   the name given, with no temporary file, and nothing is replaced. A
//   directory is refused, and so is a target the effective user may not
//   write (on Windows one with the read-only attribute).
// - A replaced regular file keeps its permission bits (not the set-id and
//   sticky bits), its owner and its group; a file whose owner or group the
//   process may not give (another user's, a group the user is not in) is
//   refused rather than changed. A hard-linked file is replaced like any
//   other: the target's name gets the new file, its other names keep the
//   old one.
// - Every live temporary file is on one list. It is removed on every
//   failure, at exit, and when a signal ends the process that comes from
//   outside it and whose default action ends it (SIGHUP, SIGINT, SIGQUIT,
//   SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
//   SIGVTALRM, SIGPROF, and where the system has them SIGPOLL, SIGPWR,
//   SIGSTKFLT and the real-time signals); the process then ends by that
//   signal, as it would have. A signal ignored when the first temporary
//   file is made stays ignored. On Windows Ctrl-C, Ctrl-Break and a closed
//   console remove it too. Only SIGKILL, a power loss or a fault of the
//   process itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS,
//   SIGTRAP) can leave one: "NAME.tmp-XXXXXX" beside NAME ("NAME.tmp-PID-N"
//   on Windows).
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

// Opens the file to write for `path`: a fresh temporary file beside it, the
// descriptor it names, or the file itself when it is no regular file.
// Returns false, with nothing made, when it cannot or may not (no such
// folder, no permission, an owner it cannot keep, a planted link, a drive
// without a root, a directory, a loop of links).
bool begin_replacement(const std::string& path, FileReplacement& replacement);

// Closes the file and renames the temporary file over the target. Returns
// false, having removed the temporary file, when syncing, closing or
// renaming fails.
bool commit_replacement(FileReplacement& replacement);

// Closes and removes the temporary file; the target stays as it was.
void abandon_replacement(FileReplacement& replacement);
