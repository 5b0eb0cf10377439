#include <cstdio>

#include "html/html_driver.h"
#include "platform/files.h"
#include "platform/output.h"

static int run(int argc, const char* const* argv)
{
    static Output out, err;  // large buffers, kept off the stack
    bind_output(out, stdout);
    out.charset = Charset::utf8;  // the page, for a Windows console to show
    bind_output(err, stderr);
    return run_battrep_html(argc, argv, out, err);
}

#ifdef _WIN32
// The wide command line, so that any file name reaches the run whole.
int wmain(int argc, wchar_t** argv) { return run_with_utf8_arguments(argc, argv, run); }
#else
int main(int argc, char** argv) { return run(argc, argv); }
#endif
