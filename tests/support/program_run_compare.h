// Lets a whole run be compared in one EXPECT_EQ, so a failure shows the
// standard output, standard error and exit status that differ, with their
// bytes escaped.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "support/run_program.h"

inline bool operator==(const ProgramRun& a, const ProgramRun& b)
{
    return a.out == b.out && a.err == b.err && a.status == b.status;
}

inline void PrintTo(const ProgramRun& run, std::ostream* os)
{
    *os << "{out " << ::testing::PrintToString(run.out) << ", err "
        << ::testing::PrintToString(run.err) << ", status " << run.status << "}";
}

// A run that wrote `out` and nothing else, and succeeded.
inline ProgramRun succeeded_with(const std::string& out)
{
    return {.out = out, .err = "", .status = 0};
}
// A run that wrote nothing to standard output and ended with `err`.
inline ProgramRun failed_with(const std::string& err, int status = 1)
{
    return {.out = "", .err = err, .status = status};
}
