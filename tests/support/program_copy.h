// Copies of the sandbox's program under other names and folders, for runs
// that depend on where the program stands and what it is called.
#pragma once

#include <filesystem>
#include <string>

#include "support/run_program.h"

// Copies bin/battrep to `relative` inside the sandbox and returns the copy's
// absolute path.
inline std::string copy_program_to(const Sandbox& sandbox, const std::string& relative)
{
    const std::filesystem::path copy = sandbox.path(relative);
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(BATTREP_PROGRAM, copy);
    return copy.string();
}
