// Random arguments for the extended log and atan, the same sequence on
// every machine (std::mt19937_64 and exact scalings only), drawn by the
// checks against MPFR and by extended_math_digest.
//   random_log_argument(r)  -> a positive finite double
//   random_atan_argument(r) -> a finite double of either sign
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace hairpin::reference {

// Random arguments that reach every part of the computation: any positive
// bit pattern (every exponent, subnormals), uniform near 1 and over the
// table's range, 1 plus a little, and the range of the ArcCosh arguments;
// for atan both signs, tiny and huge magnitudes.
inline double random_log_argument(std::mt19937_64& random) {
    const std::uint64_t bits = random();
    switch (bits % 5) {
    case 0: {
        const double value = std::bit_cast<double>((bits >> 1) & 0x7FEFFFFFFFFFFFFFu);
        return value == 0.0 ? 1.5 : value;
    }
    case 1: return 0.5 + std::ldexp(static_cast<double>(bits >> 11), -52) * 1.5;  // [0.5, 2)
    case 2: return 1.0 + std::ldexp(static_cast<double>(bits >> 11), -53 - static_cast<int>((bits >> 3) % 50));
    case 3: return 1.0 - std::ldexp(static_cast<double>(bits >> 11), -54 - static_cast<int>((bits >> 3) % 50));
    default: return 1.0 + std::ldexp(static_cast<double>(bits >> 11), -53) * 1e5;  // ArcCosh: 1 to 1e5
    }
}

inline double random_atan_argument(std::mt19937_64& random) {
    const std::uint64_t bits = random();
    const double sign = (bits & 8) != 0 ? -1.0 : 1.0;
    switch (bits % 4) {
    case 0: return std::bit_cast<double>(bits & 0x7FEFFFFFFFFFFFFFu) * sign;  // every exponent
    case 1: return std::ldexp(static_cast<double>(bits >> 11), -51) * sign;      // [0, 4)
    case 2: return std::ldexp(static_cast<double>(bits >> 11), -53 - static_cast<int>((bits >> 4) % 60)) * sign;
    default: return std::ldexp(static_cast<double>(bits >> 11), -53 + static_cast<int>((bits >> 4) % 60)) * sign;
    }
}

}  // namespace hairpin::reference
