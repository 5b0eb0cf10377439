// Two-decimal volts and the reading conversion against the slow references:
// the first two bytes are a stored figure, the third picks the unit, the
// fourth is a reading byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "log/record.h"
#include "reference.h"
#include "report/volts.h"

namespace {

// Turns four input bytes into a figure, a unit and a reading byte, then compares format_volts,
// volts_text and kReadingOfByte with the reference. A mismatch ends in fail, which prints both
// texts and aborts, so no check runs after a failed one.
void fail(const char* what, const std::string& got, const std::string& expected)
{
    std::fprintf(stderr, "%s: got \"%s\", expected \"%s\"\n", what, got.c_str(), expected.c_str());
    std::abort();
}

void check_volts(std::int16_t value, VoltsUnit unit)
{
    const std::string expected =
        reference::volts(value, unit == VoltsUnit::millivolts ? 1000.0 : 100.0);
    char text[kVoltsTextSize];
    const int length = format_volts(value, unit, text);
    // The shortest text allowed is four characters, as in "0.00", and the length must leave room
    // in the buffer for the terminating NUL.
    if (length < 4 || length >= kVoltsTextSize ||
        std::strlen(text) != static_cast<std::size_t>(length))
        fail("format_volts length", text, expected);
    if (text != expected)
        fail("format_volts", text, expected);
    if (text_of(volts_text(value, unit)) != expected)
        fail("volts_text", std::string(text_of(volts_text(value, unit))), expected);
}

void check_reading(std::uint8_t b)
{
    const int expected = reference::reading(b);
    if (kReadingOfByte[b] != expected)
        fail("kReadingOfByte", std::to_string(kReadingOfByte[b]), std::to_string(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Returning -1 tells libFuzzer to keep the input out of its corpus.
    if (size < 4)
        return -1;
    // Low byte first: bytes FF FF make 65535, which becomes -1, so negative figures are tested
    // too.
    const auto value =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(data[0] | data[1] << 8));
    check_volts(value, data[2] & 1 ? VoltsUnit::hundredths : VoltsUnit::millivolts);
    check_reading(data[3]);
    return 0;
}
