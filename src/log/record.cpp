#include "log/record.h"

#include <array>
#include <bit>

namespace {

// A positive double as mantissa * 2^exponent, both exact.
struct ExactDouble {
    std::uint64_t mantissa;
    int exponent;
};

constexpr ExactDouble exact(double value)
{
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
    return {(bits & (kHiddenBit - 1)) | kHiddenBit, static_cast<int>(bits >> 52 & 0x7FF) - 1075};
}

// A reading byte counts 1/63 of the span from 1.57 V to 3.3 V per step. The
// logger's conversion carries (b * step + 1.57) * 100.0 in extended
// precision, where it comes out as the integer part of the exact value; so
// the value is computed exactly here, the same on every platform.
constexpr std::int16_t exact_reading(int b)
{
    constexpr ExactDouble step = exact(0.027460317460317456);
    constexpr ExactDouble base = exact(1.57);
    static_assert(step.exponent < base.exponent);
    constexpr int scale = -step.exponent;  // the sum is counted in units of 2^-scale
    static_assert(scale > 2 && scale < 64);
    std::uint64_t sum = b * step.mantissa + (base.mantissa << (base.exponent - step.exponent));
    std::uint64_t whole = sum >> scale;
    std::uint64_t fraction = sum & ((std::uint64_t{1} << scale) - 1);
    // fraction * 100 / 2^scale, as fraction * 25 / 2^(scale - 2) to stay in 64 bits
    return static_cast<std::int16_t>(whole * 100 + (fraction * 25 >> (scale - 2)));
}

constexpr std::array<std::int16_t, 256> make_reading_table()
{
    std::array<std::int16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = exact_reading(b);
    return table;
}

}  // namespace

constexpr std::array<std::int16_t, 256> kReadingOfByte = make_reading_table();
static_assert(kReadingOfByte[0] == 157 && kReadingOfByte[63] == 329 && kReadingOfByte[189] == 675 &&
              kReadingOfByte[255] == 857);
