// battrep-html in a test's sandbox: copied in beside battrep as
// bin/battrep-html, so that both programs read the same settings file
// (bin/battrep.env) and the same drive C.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

#ifdef _WIN32
inline const char* const kHtmlProgramFile = "bin/battrep-html.exe";
#else
inline const char* const kHtmlProgramFile = "bin/battrep-html";
#endif

inline void add_html_program(const Sandbox& sandbox)
{
    std::filesystem::copy_file(BATTREP_HTML_PROGRAM, sandbox.path(kHtmlProgramFile));
}

// Runs bin/battrep-html with `args`.
inline ProgramRun run_html(const Sandbox& sandbox, const std::vector<std::string>& args,
                           RunOptions options = {})
{
    options.program = "battrep-html";
    return sandbox.run(args, options);
}
