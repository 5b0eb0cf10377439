#include <cstdio>

#include "platform/files.h"
#include "platform/output.h"
#include "run/driver.h"

static int run(int argc, const char* const* argv)
{
    static Output out, err;  // large buffers, kept off the stack
    bind_output(out, stdout);
    bind_output(err, stderr);
    return run_battrep(argc, argv, out, err);
}

#ifdef _WIN32
// The wide command line, so that any file name reaches the run whole.
int wmain(int argc, wchar_t** argv) { return run_with_utf8_arguments(argc, argv, run); }
#else
int main(int argc, char** argv) { return run(argc, argv); }
#endif
