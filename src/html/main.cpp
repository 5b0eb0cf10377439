#include <cstdio>

#include "html/html_driver.h"
#include "platform/output.h"

int main(int argc, char** argv)
{
    static Output out, err;  // large buffers, kept off the stack
    bind_output(out, stdout);
    out.charset = Charset::utf8;  // the page, for a Windows console to show
    bind_output(err, stderr);
    return run_battrep_html(argc, argv, out, err);
}
