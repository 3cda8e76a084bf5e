/*
 * Wraps sqrt, log and atan so that a NaN or negative argument comes back as a domain error, and
 * log of zero as a singularity, each with a zero value instead of a library result.
 * round_product_to_double multiplies an extended value by a float and rounds to double only once.
 */
#include "console/checked_math.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace hairpin {

MathResult<double> checked_sqrt(double argument) {
    if (std::isnan(argument) || argument < 0.0) return {0.0, MathErrorKind::domain};
    return {std::sqrt(argument)};  // -0 gives -0
}

MathResult<Extended> checked_log(double argument) {
    if (std::isnan(argument) || argument < 0.0) return {0.0L, MathErrorKind::domain};
    // Also catches -0.0, since -0.0 < 0.0 is false but -0.0 == 0.0 holds.
    if (argument == 0.0) return {0.0L, MathErrorKind::singularity};
    return {std::log(static_cast<Extended>(argument))};
}

MathResult<Extended> checked_atan(double argument) {
    // Infinities pass on, giving plus or minus pi/2.
    if (std::isnan(argument)) return {0.0L, MathErrorKind::domain};
    return {std::atan(static_cast<Extended>(argument))};
}

double round_product_to_double(Extended extended, float factor) {
    if constexpr (LDBL_MANT_DIG != 64) {
        // No extended type: the result is already a double and one multiply
        // rounds the product once.
        return static_cast<double>(extended) * static_cast<double>(factor);
    } else {
        if (!std::isfinite(extended) || !std::isfinite(factor) || extended == 0.0L || factor == 0.0f) {
            return static_cast<double>(extended * factor);  // exact for these
        }
        // Exact product of the 64-bit and 24-bit significands, then one
        // rounding to 53 bits (fewer where the result is subnormal).
        int extended_exponent = 0;
        int factor_exponent = 0;
        const Extended extended_fraction = std::frexp(extended, &extended_exponent);
        const float factor_fraction = std::frexp(factor, &factor_exponent);
        const bool negative = (extended_fraction < 0) != (factor_fraction < 0);
        // frexp leaves fractions in [0.5, 1), so a fills exactly 64 bits and b exactly 24; for
        // factor 1.5f the fraction is 0.75 and b is 0.75 * 2^24 = 12582912.
        const auto a = static_cast<std::uint64_t>(std::ldexp(std::fabs(extended_fraction), 64));
        const auto b = static_cast<std::uint64_t>(std::ldexp(std::fabs(factor_fraction), 24));
        const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
        int exponent = extended_exponent - 64 + factor_exponent - 24;  // value = product * 2^exponent

        const auto high = static_cast<std::uint64_t>(product >> 64);
        const int length = high != 0 ? 128 - __builtin_clzll(high) : 64 - __builtin_clzll(static_cast<std::uint64_t>(product));
        int keep = 53;
        const int top_exponent = exponent + length - 1;
        // Each exponent step below -1022 costs one kept bit: a top exponent of -1030 keeps 45.
        if (top_exponent < -1022) keep -= -1022 - top_exponent;  // subnormal double
        const int drop = length - keep;
        if (drop <= 0) {
            const double exact = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(product)), exponent);
            return negative ? -exact : exact;
        }
        if (drop > 127) return negative ? -0.0 : 0.0;
        unsigned __int128 kept = product >> drop;
        const unsigned __int128 rest = product & ((static_cast<unsigned __int128>(1) << drop) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
        // Rounds half to even: a rest above half rounds up, and an exact half rounds up only when
        // kept is odd.
        if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
        exponent += drop;
        // A carry that makes kept 2^keep is still an exact power of two, so ldexp stays exact.
        const double rounded = std::ldexp(static_cast<double>(static_cast<std::uint64_t>(kept)), exponent);
        return negative ? -rounded : rounded;
    }
}

}  // namespace hairpin
