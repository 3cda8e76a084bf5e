#include "numeric/checked_math.h"

#include "numeric/single_parts.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace hairpin {

MathResult<double> checked_sqrt(double argument) {
    if (std::isnan(argument) || argument < 0.0) return {0.0, MathErrorKind::domain};
    return {std::sqrt(argument)};  // -0 gives -0
}

MathResult<Extended> checked_log(double argument) {
    if (std::isnan(argument) || argument < 0.0) return {0.0L, MathErrorKind::domain};
    if (argument == 0.0) return {0.0L, MathErrorKind::singularity};
    return {std::log(static_cast<Extended>(argument))};
}

MathResult<Extended> checked_atan(double argument) {
    if (std::isnan(argument)) return {0.0L, MathErrorKind::domain};
    return {std::atan(static_cast<Extended>(argument))};
}

namespace {

// |value| = significand * 2^exponent. The parts are taken from the bits, so
// that no library routine is needed for them.
struct BinaryParts {
    std::uint64_t significand;
    int exponent;
    bool negative;
};

// The x87 extended format: a 64-bit significand with its integer bit
// explicit, then the sign and a 15-bit exponent biased by 16383.
BinaryParts parts_of(Extended value) {
    static_assert(std::endian::native == std::endian::little);
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand = 0;
    std::uint16_t sign_and_exponent = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&sign_and_exponent, bytes + sizeof significand, sizeof sign_and_exponent);
    const int biased = sign_and_exponent & 0x7FFF;
    return {significand, (biased == 0 ? 1 : biased) - 16383 - 63, (sign_and_exponent & 0x8000) != 0};
}

BinaryParts parts_of(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const SingleParts parts = single_parts(bits);
    return {parts.significand, parts.exponent, (bits >> 31) != 0};
}

// value * 2^exponent for a value whose result is exact or overflows; the
// steps keep every intermediate product normal, so none of them rounds.
double times_power_of_two(double value, int exponent) {
    const auto power = [](int k) { return std::bit_cast<double>(static_cast<std::uint64_t>(k + 1023) << 52); };
    for (; exponent > 1023; exponent -= 1023) value *= power(1023);
    for (; exponent < -1022; exponent += 1022) value *= power(-1022);
    return value * power(exponent);
}

}  // namespace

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
        const BinaryParts a = parts_of(extended);
        const BinaryParts b = parts_of(factor);
        const bool negative = a.negative != b.negative;
        const unsigned __int128 product = static_cast<unsigned __int128>(a.significand) * b.significand;
        int exponent = a.exponent + b.exponent;  // value = product * 2^exponent

        const auto high = static_cast<std::uint64_t>(product >> 64);
        const int length = high != 0 ? 128 - __builtin_clzll(high) : 64 - __builtin_clzll(static_cast<std::uint64_t>(product));
        int keep = 53;
        const int top_exponent = exponent + length - 1;
        if (top_exponent < -1022) keep -= -1022 - top_exponent;  // subnormal double
        const int drop = length - keep;
        if (drop <= 0) {
            const double exact = times_power_of_two(static_cast<double>(static_cast<std::uint64_t>(product)), exponent);
            return negative ? -exact : exact;
        }
        if (drop > 127) return negative ? -0.0 : 0.0;
        unsigned __int128 kept = product >> drop;
        const unsigned __int128 rest = product & ((static_cast<unsigned __int128>(1) << drop) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
        if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
        exponent += drop;
        const double rounded = times_power_of_two(static_cast<double>(static_cast<std::uint64_t>(kept)), exponent);
        return negative ? -rounded : rounded;
    }
}

}  // namespace hairpin
