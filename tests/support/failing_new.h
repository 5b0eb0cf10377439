// A global operator new that counts allocations and fails at a chosen one.
//
// A test program that links support/failing_new.cpp replaces the global
// operator new and new[] (and their deletes) for everything it runs. While
// counting, each allocation adds one to failing_new_count(), and the one
// numbered `fail_at` (from 1) throws std::bad_alloc; outside counting,
// allocations only take memory.
#pragma once

// Counts the allocations from now on; the `fail_at`-th throws (kCountOnly:
// none does).
constexpr long kCountOnly = -1;
void start_failing_new(long fail_at);

// start_failing_new for the allocations of other threads than this one
// alone: this thread's are neither counted nor failed.
void start_failing_new_off_this_thread(long fail_at);

// Stops counting.
void stop_failing_new();

// The allocations counted since start_failing_new, the failing one
// included, and whether that one was reached.
long failing_new_count();
bool failing_new_failed();
