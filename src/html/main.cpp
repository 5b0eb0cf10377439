#include <cstdio>

#include "html/html_driver.h"
#include "platform/output.h"

int main(int argc, char** argv)
{
    static Output out, err;  // large buffers, kept off the stack
    bind_output(out, stdout);
    bind_output(err, stderr);
    return run_battrep_html(argc, argv, out, err);
}
