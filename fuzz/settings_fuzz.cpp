// The settings line parser and its checks against the slow reference: the
// whole input is one line, NUL bytes and all.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reference.h"
#include "settings/settings.h"

// Runs one fuzz input through parse_settings_line and the reference, each filling its own
// WindowSettings, and compares the statuses first, then the fields. A mismatch prints both sides
// to stderr and aborts, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    WindowSettings expected{}, got{};
    const SettingsStatus expected_status = reference::settings_status(line, expected);
    const SettingsStatus status = parse_settings_line(line, got);
    if (status != expected_status) {
        std::fprintf(stderr, "status %d, expected %d\n", static_cast<int>(status),
                     static_cast<int>(expected_status));
        std::abort();
    }
    // The statuses are equal here, so testing one covers both. Fields are compared only for an
    // accepted line; what either side leaves in its struct after a rejection is ignored.
    if (status == SettingsStatus::ok &&
        (got.start_hour != expected.start_hour || got.end_hour != expected.end_hour ||
         got.interval != expected.interval || got.slotsPerHour != expected.slotsPerHour ||
         got.chartWidth != expected.chartWidth)) {
        std::fprintf(stderr, "settings %d,%d,%d %d %d, expected %d,%d,%d %d %d\n", got.start_hour,
                     got.end_hour, got.interval, got.slotsPerHour, got.chartWidth,
                     expected.start_hour, expected.end_hour, expected.interval,
                     expected.slotsPerHour, expected.chartWidth);
        std::abort();
    }
    return 0;
}
