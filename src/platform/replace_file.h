// A file written whole or not at all.
//
// The text goes to a fresh temporary file in the target's own folder, which
// is renamed over the target only once all of it has been written and
// closed: a run that fails on the way leaves no half file behind and the
// previous file as it was. The target is a DOS or host path, as
// open_for_reading takes it. The temporary file is a text stream, so on
// Windows each "\n" reaches it as CR LF, as on standard output.
#pragma once

#include <cstdio>
#include <string>

struct FileReplacement {
    std::string target;     // the host path of the file to replace
    std::string temporary;  // the host path of the temporary file
    std::FILE* stream = nullptr;
};

// Makes a fresh temporary file beside `path` and opens it for writing.
// Returns false, with nothing made, when it cannot be made there (no such
// folder, no permission, a drive without a root).
bool begin_replacement(const std::string& path, FileReplacement& replacement);

// Closes the temporary file and renames it over the target. Returns false,
// having removed the temporary file, when closing or renaming fails.
bool commit_replacement(FileReplacement& replacement);

// Closes and removes the temporary file; the target stays as it was.
void abandon_replacement(FileReplacement& replacement);
