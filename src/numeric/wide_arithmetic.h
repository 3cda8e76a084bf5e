// Unsigned integers of 128 bits as two 64-bit words, and the small routines
// of exact arithmetic that the rendering, the decimal conversion and the
// extended maths share.
//
// Every routine is written with 64-bit words alone and gives the same bits on
// every machine; only the 64 x 64 -> 128 multiply may use the compiler's
// 128-bit type where it has one, and its portable twin is tested against it.
//   multiply_64x64(2^64 - 1, 2^64 - 1)      -> {high 2^64 - 2, low 1}
//   bit_length(0) -> 0, bit_length(1) -> 1, bit_length({1, 0}) -> 65
//   round_half_even(6, 0) -> 6 (a tie, even kept), round_half_even(7, 0) -> 8
//   shift_right_round_half_even({0, 0b1011}, 2) -> {0, 0b11} (2.75 -> 3)
//   divide_small_quotient({0, 100}, {0, 7}) -> quotient 14, remainder 2
//   log10_pow2(10) -> 3 (2^10 = 1024), log10_pow2(-1) -> -1
// The ranges stated below are checked by assert() in builds without NDEBUG.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

namespace hairpin {

struct U128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend constexpr bool operator==(const U128&, const U128&) = default;
};

// The product from four 32 x 32 -> 64 products.
constexpr U128 multiply_64x64_portable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a_low = a & 0xFFFFFFFFu, a_high = a >> 32;
    const std::uint64_t b_low = b & 0xFFFFFFFFu, b_high = b >> 32;
    const std::uint64_t low_low = a_low * b_low;
    const std::uint64_t low_high = a_low * b_high;
    const std::uint64_t high_low = a_high * b_low;
    const std::uint64_t high_high = a_high * b_high;
    // The middle column: at most 3 * (2^32 - 1), no overflow.
    const std::uint64_t middle = (low_low >> 32) + (low_high & 0xFFFFFFFFu) + (high_low & 0xFFFFFFFFu);
    return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32), (middle << 32) | (low_low & 0xFFFFFFFFu)};
}

#if defined(__SIZEOF_INT128__)
constexpr U128 multiply_64x64_native(std::uint64_t a, std::uint64_t b) {
    __extension__ using Native = unsigned __int128;
    const Native product = static_cast<Native>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}
#else
constexpr U128 multiply_64x64_native(std::uint64_t a, std::uint64_t b) { return multiply_64x64_portable(a, b); }
#endif

constexpr U128 multiply_64x64(std::uint64_t a, std::uint64_t b) { return multiply_64x64_native(a, b); }

// Index of the most significant set bit plus one; 0 for 0.
constexpr int bit_length(std::uint64_t value) { return static_cast<int>(std::bit_width(value)); }
constexpr int bit_length(U128 value) {
    return value.high != 0 ? 64 + bit_length(value.high) : bit_length(value.low);
}

constexpr int compare(U128 a, U128 b) {
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    return 0;
}

constexpr U128 add(U128 a, U128 b) {
    const std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low ? 1u : 0u), low};
}

// a - b for a >= b.
constexpr U128 subtract(U128 a, U128 b) { return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low}; }

// Shifts by 0 to 127 bits; bits shifted out are lost.
constexpr U128 shift_left(U128 value, int count) {
    assert(count >= 0 && count <= 127);
    if (count == 0) return value;
    if (count >= 64) return {value.low << (count - 64), 0};
    return {(value.high << count) | (value.low >> (64 - count)), value.low << count};
}
constexpr U128 shift_right(U128 value, int count) {
    assert(count >= 0 && count <= 127);
    if (count == 0) return value;
    if (count >= 64) return {0, value.high >> (count - 64)};
    return {value.high >> count, (value.low >> count) | (value.high << (64 - count))};
}

// The low `count` bits of value (count 0 to 128).
constexpr U128 low_bits(U128 value, int count) {
    assert(count >= 0 && count <= 128);
    if (count >= 128) return value;
    if (count >= 64) return {count == 64 ? 0 : value.high & ((std::uint64_t{1} << (count - 64)) - 1), value.low};
    return {0, count == 0 ? 0 : value.low & ((std::uint64_t{1} << count) - 1)};
}

// The low `drop` bits of value compared with half of 2^drop (drop 1 to 128):
// -1 below, 0 exactly half, 1 above.
constexpr int compare_rest_with_half(U128 value, int drop) {
    assert(drop >= 1 && drop <= 128);
    return compare(low_bits(value, drop), shift_left(U128{0, 1}, drop - 1));
}

// Rounds to nearest, ties to even: kept + 1 when the discarded part compared
// above half, or exactly half with an odd kept part.
constexpr std::uint64_t round_half_even(std::uint64_t kept, int comparison_with_half) {
    return (comparison_with_half > 0 || (comparison_with_half == 0 && (kept & 1) != 0)) ? kept + 1 : kept;
}

// value / 2^drop rounded to nearest, ties to even (drop 0 to 128). The
// result can carry into one more bit (all ones rounding up).
constexpr U128 shift_right_round_half_even(U128 value, int drop) {
    assert(drop >= 0 && drop <= 128);
    if (drop == 0) return value;
    const U128 kept = drop >= 128 ? U128{} : shift_right(value, drop);
    const int comparison = compare_rest_with_half(value, drop);
    if (comparison > 0 || (comparison == 0 && (kept.low & 1) != 0)) return add(kept, U128{0, 1});
    return kept;
}

// a * m for a below 2^128 and m below 2^64: three words, the top two as
// `upper` (the product >> 64).
struct ThreeWords {
    U128 upper;
    std::uint64_t low;
};
constexpr ThreeWords multiply_128x64(U128 a, std::uint64_t m) {
    const U128 low_product = multiply_64x64(a.low, m);
    const U128 high_product = multiply_64x64(a.high, m);
    return {add(high_product, U128{0, low_product.high}), low_product.low};
}

// numerator / denominator for a quotient below 2^64 and a non-zero
// denominator. A quotient below 2^50 is estimated from the two values as
// doubles (each within 2^-51 of its value, so the estimate is off by one at
// most) and corrected with the exact product; a larger one is found by
// binary long division over its bits.
struct SmallQuotient {
    std::uint64_t quotient;
    U128 remainder;
};
constexpr SmallQuotient divide_small_quotient(U128 numerator, U128 denominator) {
    // numerator < denominator * 2^64
    assert(denominator != U128{} && (denominator.high != 0 || numerator.high < denominator.low));
    if (compare(numerator, denominator) < 0) return {0, numerator};
    const int quotient_bits = bit_length(numerator) - bit_length(denominator) + 1;
    if (quotient_bits <= 50) {
        const auto as_double = [](U128 value) {
            return static_cast<double>(value.high) * 0x1p64 + static_cast<double>(value.low);
        };
        std::uint64_t quotient = static_cast<std::uint64_t>(as_double(numerator) / as_double(denominator));
        // An estimate one too high can take the product to 2^128 or more;
        // its third word shows that.
        ThreeWords product = multiply_128x64(denominator, quotient);
        U128 product_value{product.upper.low, product.low};
        if (product.upper.high != 0 || compare(product_value, numerator) > 0) {
            --quotient;
            product = multiply_128x64(denominator, quotient);
            product_value = U128{product.upper.low, product.low};
        }
        U128 remainder = subtract(numerator, product_value);
        if (compare(remainder, denominator) >= 0) {
            ++quotient;
            remainder = subtract(remainder, denominator);
        }
        return {quotient, remainder};
    }
    std::uint64_t quotient = 0;
    for (int bit = quotient_bits - 1; bit >= 0; --bit) {
        const U128 step = shift_left(denominator, bit);  // never beyond the numerator's length
        if (compare(step, numerator) <= 0) {
            numerator = subtract(numerator, step);
            quotient |= std::uint64_t{1} << bit;
        }
    }
    return {quotient, numerator};
}

// floor(e * log10(2)), exact for -log10_pow2_limit <= e <= log10_pow2_limit
// (1650): 78913 / 2^18 exceeds log10(2) by about 3.0e-6, and within that
// range e * log10(2) never lies so close to an integer that the difference
// crosses it (checked against exact integer comparisons of 10^k and 2^e by a
// test). Every binary exponent of a single or a double is well inside the
// range.
inline constexpr int log10_pow2_limit = 1650;
constexpr int log10_pow2(int e) {
    assert(e >= -log10_pow2_limit && e <= log10_pow2_limit);
    return (e * 78913) >> 18;
}

}  // namespace hairpin
