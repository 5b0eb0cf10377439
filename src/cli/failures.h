// The messages that end a failed run, the same in both programs.
//
// A Failure names what went wrong; its message is one line, a fixed text
// followed, for the failures about a file, by that file's path as the user
// wrote it. The settings failures follow SettingsStatus one for one, the
// log's LogReading. A message is put together in the output's buffer, so
// that writing one takes no memory: it may be about memory running out.
#pragma once

#include <string>

#include "log/log_file.h"
#include "platform/output.h"
#include "settings/settings.h"

enum class Failure {
    none,
    charset_unknown,  // BATTREP_CHARSET holds no character set
    threads_unknown,  // BATTREP_THREADS holds no number of threads
    settings_missing,
    settings_format,
    settings_interval,
    settings_start,
    settings_end,
    settings_order,
    log_unopened,
    log_unreadable,
    log_not_a_file,       // one of several logs is a pipe or a device
    folder_without_logs,  // battrep-html's LOG names a folder of no *.log file
    no_memory,
    output_lost,
    file_unwritable,  // battrep-html's -o FILE
    file_is_log,      // battrep-html's -o FILE names the log
    page_not_shown,   // battrep-html found no browser for its page
};

// The failure that a settings status stands for; none for ok.
Failure failure_of(SettingsStatus status);

// The failure that the end of a log's reading stands for; none when the
// whole log was read, output_lost when the reading was stopped for it.
Failure failure_of(LogReading reading);

// Whether `failure` is one of a settings line that does not hold a window.
bool is_settings_line_failure(Failure failure);

// Writes the message line of `failure` (nothing for none), naming `path`
// where the message is about a file.
void put_message(Output& out, Failure failure, const std::string& path);
