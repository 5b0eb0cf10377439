#include <cstdio>

#include "platform/output.h"
#include "run/driver.h"

int main(int argc, char** argv)
{
    static Output out, err;  // large buffers, kept off the stack
    bind_output(out, stdout);
    bind_output(err, stderr);
    return run_battrep(argc, argv, out, err);
}
