/*
 * Turns the outcome of reading the settings or a log into a Failure, and a Failure into the one
 * line written for it. The failure_of overloads do the first step; put_message does the second,
 * taking the text from message_of and adding the path where that asks for it. Nothing is kept
 * between calls, so they may come in any order. The mapping switches have no default, which lets a
 * compiler warn of an enumerator left out; the return after each serves values that are no
 * enumerator.
 */
#include "cli/failures.h"

#include <string_view>

#include "platform/charset.h"
#include "platform/parallel.h"

namespace {

// The text of a failure's message, and whether the path of the file it is
// about follows it.
struct Message {
    // Only a view: the characters must outlive the Message.
    std::string_view text;
    bool names_path;
};

Message message_of(Failure failure)
{
    switch (failure) {
    case Failure::none: return {"", false};
    case Failure::charset_unknown: return {kCharsetUsage, false};
    case Failure::threads_unknown: return {kThreadsUsage, false};
    // The path follows directly, so a text that names one ends in its own space: log_unopened with
    // path a.log gives "Can't open file at a.log".
    case Failure::settings_missing: return {"Check your ", true};
    case Failure::settings_format: return {"Check format in ", true};
    case Failure::settings_interval: return {"Check 'Interval' in ", true};
    case Failure::settings_start: return {"Check 'Start Time' in ", true};
    case Failure::settings_end: return {"Check 'End Time' in ", true};
    case Failure::settings_order: return {"Check 'Start and End' in ", true};
    case Failure::log_unopened: return {"Can't open file at ", true};
    case Failure::log_unreadable: return {"Can't read file at ", true};
    case Failure::log_not_a_file: return {"Can't read several logs unless each is a file: ", true};
    case Failure::folder_without_logs: return {"No *.log file in folder ", true};
    case Failure::no_memory: return {"Not enough memory!", false};
    case Failure::output_lost: return {"Can't write to standard output", false};
    case Failure::file_unwritable: return {"Can't write file at ", true};
    case Failure::file_is_log: return {"Can't write the page over its log at ", true};
    case Failure::page_not_shown: return {"Can't show the page in a browser", false};
    }
    return {"", false};
}

}  // namespace

Failure failure_of(SettingsStatus status)
{
    switch (status) {
    case SettingsStatus::ok: return Failure::none;
    case SettingsStatus::missing: return Failure::settings_missing;
    case SettingsStatus::bad_format: return Failure::settings_format;
    case SettingsStatus::bad_interval: return Failure::settings_interval;
    case SettingsStatus::bad_start: return Failure::settings_start;
    case SettingsStatus::bad_end: return Failure::settings_end;
    case SettingsStatus::start_after_end: return Failure::settings_order;
    }
    // An unlisted status still counts as a failure, so it cannot pass for ok.
    return Failure::settings_format;
}

Failure failure_of(LogReading reading)
{
    switch (reading) {
    case LogReading::complete: return Failure::none;
    case LogReading::unopened: return Failure::log_unopened;
    case LogReading::unreadable: return Failure::log_unreadable;
    case LogReading::no_memory: return Failure::no_memory;
    case LogReading::stopped: return Failure::output_lost;
    }
    return Failure::log_unreadable;
}

bool is_settings_line_failure(Failure failure)
{
    switch (failure) {
    case Failure::settings_format:
    case Failure::settings_interval:
    case Failure::settings_start:
    case Failure::settings_end:
    case Failure::settings_order: return true;
    // settings_missing lands here, unlike the other settings failures; a new one also gives false
    // until listed above.
    default: return false;
    }
}

void put_message(Output& out, Failure failure, const std::string& path)
{
    // Returns before the newline, which would otherwise leave an empty line.
    if (failure == Failure::none)
        return;
    Message message = message_of(failure);
    put_text(out, message.text);
    if (message.names_path)
        put_path(out, path);
    put_text(out, "\n");
}
