// What report functions write, captured as a string.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/output.h"

// The bytes that `write` puts into an Output.
template <typename Write>
std::string written_by(Write write)
{
    static Output out;  // its buffer is large: kept off the stack
    std::string captured;
    capture_output(out, &captured);
    write(out);
    EXPECT_TRUE(flush_output(out));
    return captured;
}
