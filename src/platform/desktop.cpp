#include "platform/desktop.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: the shell's headers need its types.
#include <conio.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/files.h"

namespace {

// A console that lists no process but this one was made for it: a command
// prompt's console lists the prompt too.
bool console_is_own()
{
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

std::string documents_folder()
{
    PWSTR folder = nullptr;
    std::string path;
    if (SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder) == S_OK)
        path = utf8_text(folder);
    CoTaskMemFree(folder);
    return path;
}

bool open_in_browser(const std::string& full_path)
{
    HINSTANCE result = ShellExecuteW(nullptr, L"open", wide_text(full_path).c_str(), nullptr,
                                     nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;  // ShellExecute's way of saying it worked
}

void wait_for_key() { _getwch(); }

}  // namespace

Desktop system_desktop()
{
    if (!console_is_own())
        return {};
    return {true, documents_folder(), open_in_browser, wait_for_key};
}

#else

Desktop system_desktop() { return {}; }

#endif
