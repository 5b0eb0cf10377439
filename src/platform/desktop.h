// The desktop around a program that Windows started with a console of its
// own: from Explorer, by a double-click or a file dropped on it, rather
// than from a command prompt, so that its console closes with it and only
// what it shows on the desktop stays. The driver takes a Desktop, so that a
// test can stand in for the system's.
#pragma once

#include <string>

struct Desktop {
    bool own_console = false;  // the process's console is its own alone
    std::string documents;     // the user's Documents folder, "" when none
    // Shows the file at `full_path` in the default browser; false when it
    // cannot.
    bool (*open_page)(const std::string& full_path) = nullptr;
    // Waits until a key is pressed on the console.
    void (*wait_for_key)() = nullptr;
};

// The system's desktop. On POSIX a program never has a console of its own.
Desktop system_desktop();
