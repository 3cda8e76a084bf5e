// A finite single as significand * 2^exponent, taken from its bits.
//
// The significand is below 2^24: the hidden bit is added for normal values,
// and subnormal values have the exponent of the smallest normal's last
// place, -149. The sign bit is ignored; callers keep the sign apart.
//   0x3F800000 (1)            -> 0x800000 * 2^-23
//   0x7F7FFFFF (FLT_MAX)      -> 0xFFFFFF * 2^104
//   0x00800000 (FLT_MIN)      -> 0x800000 * 2^-149
//   0x00000001 (2^-149)       -> 1 * 2^-149
//   0x00000000 (0)            -> 0 * 2^-149
#pragma once

#include <cassert>
#include <cstdint>

namespace hairpin {

struct SingleParts {
    std::uint32_t significand;  // below 2^24
    int exponent;               // value = significand * 2^exponent
};

constexpr SingleParts single_parts(std::uint32_t bits) {
    assert((bits & 0x7F800000u) != 0x7F800000u);  // finite
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (biased == 0) return {fraction, -149};
    return {fraction | 0x800000u, static_cast<int>(biased) - 150};
}

}  // namespace hairpin
