// A binary floating point of N 64-bit words, the working numbers of the
// extended log and atan (extended_math.cpp). Internal to the numeric room:
// extended_math.cpp and the tests include it; nothing outside numeric/ does.
//
// MultiwordFloat<N> holds sign * significand * 2^(top - 64N + 1), where the
// significand is the N words read as one integer, MOST SIGNIFICANT WORD
// FIRST (words[0] is the top word), with the top bit of words[0] set; `top`
// is thus the exponent of the top bit. Zero has every word 0 (its top and
// its sign say nothing). One unit in the last place ("unit" below) of a
// non-zero value is 2^(top - 64N + 1), between 2^(1 - 64N) and 2^(-64N) of
// the value. The exponent is a plain int: nothing overflows or underflows
// in the ranges the log and atan use.
//
// What each operation gives (x the exact result):
//   from_integer, from_double,     exact
//   negate, times_power_of_two,
//   compare_magnitudes
//   multiply(a, b)                 x truncated towards zero to N words: the
//                                  exact 2N-word product, its top N words
//                                  (0 <= |x| - |result| < 1 unit)
//   add(a, b), a and b of one sign x truncated towards zero to N words
//                                  (0 <= |x| - |result| < 1 unit)
//   add(a, b), opposite signs      the smaller operand is first cut to one
//   (and subtract)                 guard word below the larger's last place
//                                  (its bits further down are dropped), then
//                                  the difference is truncated to N words:
//                                  |result| is below |x| by less than 1 unit
//                                  or above it by less than 2^-63 units
//                                  (bits are dropped only when the operands
//                                  are a word or more apart, where no
//                                  cancellation can follow)
//   divide(a, b)                   a times the reciprocal of b from Newton's
//                                  iteration, truncated: within 5 units of x
//                                  either way (|1 - b r| < 2 units for the
//                                  reciprocal r, plus the truncation of the
//                                  product)
// The operations give the same bits on every machine: 64-bit integer words
// alone, and one double (the start of the reciprocal), exact in its use.
//
// Examples at N = 2 (128 bits; words in hexadecimal, most significant
// first):
//   from_integer<2>(3, 0)           -> {C000000000000000, 0}, top 1 (3)
//   from_double<2>(-0.1)            -> {CCCCCCCCCCCCD000, 0}, top -4, negative
//   multiply(1 + 2^-127, 1 + 2^-127) = 1 + 2^-126 + 2^-254 exactly
//                                   -> {8000000000000000, 2}, top 0
//                                      (1 + 2^-126: the 2^-254 truncated)
//   add(1, 2^-150)                  -> 1 (2^-150 is below the last of the
//                                      128 bits, 2^-127: truncated)
//   subtract(1, 2^-150)             -> {FFFFFFFFFFFFFFFF, FFFFFFFFFFFFFFFF},
//                                      top -1 (1 - 2^-128: the exact
//                                      1 - 2^-150 truncated towards zero)
//   subtract(1, 2^-200)             -> 1 (2^-200 lies beyond the guard word,
//                                      2^-128 to 2^-191, and is dropped: the
//                                      result is above x = 1 - 2^-200 by
//                                      2^-73 of its unit, 2^-127)
//   divide(1, 3)                    -> {AAAAAAAAAAAAAAAA, AAAAAAAAAAAAAAAA},
//                                      top -2 (here 1/3 truncated to 128
//                                      bits; the tests measure up to 2.8
//                                      units off on random operands)
#pragma once

#include <bit>
#include <cstdint>

#include "numeric/wide_arithmetic.h"

namespace hairpin {

template <int N>
struct MultiwordFloat {
    static_assert(N >= 1, "a multiword float has one word at least");
    std::uint64_t words[N] = {};  // most significant first; words[0] has its top bit set unless zero
    int top = 0;                  // exponent of the top bit: value = words * 2^(top - 64N + 1)
    bool negative = false;

    bool is_zero() const { return words[0] == 0; }
};

// N words given most significant first, the first with its top bit set (or
// all zero), taken as they are.
template <int N>
MultiwordFloat<N> from_words(const std::uint64_t* most_significant_first, int top, bool negative) {
    MultiwordFloat<N> result;
    for (int index = 0; index < N; ++index) result.words[index] = most_significant_first[index];
    result.top = top;
    result.negative = negative;
    return result;
}

// magnitude * 2^exponent, exactly (0 for a zero magnitude).
template <int N>
MultiwordFloat<N> from_integer(std::uint64_t magnitude, int exponent, bool negative = false) {
    MultiwordFloat<N> result;
    if (magnitude == 0) return result;
    const int bits = 64 - bit_length(magnitude);
    result.words[0] = magnitude << bits;
    result.top = exponent + 63 - bits;
    result.negative = negative;
    return result;
}

// A finite non-zero double's magnitude as significand * 2^exponent with the
// significand's bit 52 set; subnormal doubles are normalized.
//   1.0                 -> 2^52 * 2^-52
//   2^-1074 (smallest)  -> 2^52 * 2^-1126
struct DoubleParts {
    std::uint64_t significand;  // bit 52 set
    int exponent;               // value = significand * 2^exponent
};

inline DoubleParts double_parts(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = biased - 1075;
    if (biased == 0) {
        exponent = -1074;
        const int shift = 53 - bit_length(significand);
        significand <<= shift;
        exponent -= shift;
    } else {
        significand |= std::uint64_t{1} << 52;
    }
    return {significand, exponent};
}

// A finite double, exactly (53 bits fit in the top word).
template <int N>
MultiwordFloat<N> from_double(double value) {
    const bool negative = (std::bit_cast<std::uint64_t>(value) >> 63) != 0;
    if (value == 0.0) return MultiwordFloat<N>{};
    const DoubleParts parts = double_parts(value);
    return from_integer<N>(parts.significand, parts.exponent, negative);
}

// -1, 0 or 1 as |a| is below, equal to or above |b|.
template <int N>
int compare_magnitudes(const MultiwordFloat<N>& a, const MultiwordFloat<N>& b) {
    if (a.is_zero() || b.is_zero()) return a.is_zero() ? (b.is_zero() ? 0 : -1) : 1;
    if (a.top != b.top) return a.top < b.top ? -1 : 1;
    for (int index = 0; index < N; ++index) {
        if (a.words[index] != b.words[index]) return a.words[index] < b.words[index] ? -1 : 1;
    }
    return 0;
}

template <int N>
MultiwordFloat<N> negate(MultiwordFloat<N> value) {
    value.negative = !value.negative;
    return value;
}

template <int N>
MultiwordFloat<N> times_power_of_two(MultiwordFloat<N> value, int exponent) {
    if (!value.is_zero()) value.top += exponent;
    return value;
}

// a + b. Worked on N + 2 words: a carry word, the larger operand's N words
// and a guard word; the smaller operand is shifted into the last N + 1 of
// them. An exact zero difference is +0.
template <int N>
MultiwordFloat<N> add(const MultiwordFloat<N>& first, const MultiwordFloat<N>& second) {
    using u64 = std::uint64_t;
    if (second.is_zero()) return first;
    if (first.is_zero()) return second;
    const bool first_larger = compare_magnitudes(first, second) >= 0;
    const MultiwordFloat<N>& a = first_larger ? first : second;
    const MultiwordFloat<N>& b = first_larger ? second : first;
    // Positions 1 to N hold a, N + 1 is the guard word, 0 takes the carry.
    constexpr int guard = N + 1;
    u64 x[N + 2] = {};
    u64 y[N + 2] = {};
    for (int index = 0; index < N; ++index) x[index + 1] = a.words[index];
    const int distance = a.top - b.top;  // >= 0: a is the larger
    const int word_shift = distance / 64;
    const int bit_shift = distance % 64;
    // b at positions 1 to N before its shift; nothing elsewhere.
    const auto b_at = [&](int position) -> u64 { return position >= 1 && position <= N ? b.words[position - 1] : 0; };
    if (word_shift <= N) {
        for (int position = 1; position <= guard; ++position) {
            const int source = position - word_shift;
            u64 word = b_at(source) >> bit_shift;
            if (bit_shift != 0) word |= b_at(source - 1) << (64 - bit_shift);
            y[position] = word;
        }
    }
    MultiwordFloat<N> result;
    result.negative = a.negative;
    result.top = a.top;
    if (a.negative == b.negative) {
        u64 carry = 0;
        for (int position = guard; position >= 1; --position) {
            const u64 sum = x[position] + y[position];
            const u64 total = sum + carry;
            carry = (sum < x[position] ? 1u : 0u) + (total < sum ? 1u : 0u);
            x[position] = total;
        }
        x[0] = carry;
        if (carry != 0) {
            for (int position = guard; position >= 1; --position) {
                x[position] = (x[position] >> 1) | (x[position - 1] << 63);
            }
            result.top += 1;
        }
        for (int index = 0; index < N; ++index) result.words[index] = x[index + 1];
        return result;
    }
    u64 borrow = 0;
    for (int position = guard; position >= 1; --position) {
        const u64 difference = x[position] - y[position];
        const u64 next_borrow = (x[position] < y[position] ? 1u : 0u) + (difference < borrow ? 1u : 0u);
        x[position] = difference - borrow;
        borrow = next_borrow;
    }
    // Normalize positions 1 to N + 1, then keep the first N.
    int zero_words = 0;
    while (zero_words < guard && x[1 + zero_words] == 0) ++zero_words;
    if (zero_words == guard) return MultiwordFloat<N>{};
    for (int position = 1; position <= guard; ++position) {
        x[position] = position + zero_words <= guard ? x[position + zero_words] : 0;
    }
    const int bits = 64 - bit_length(x[1]);
    if (bits != 0) {
        for (int position = 1; position < guard; ++position) {
            x[position] = (x[position] << bits) | (x[position + 1] >> (64 - bits));
        }
        x[guard] <<= bits;
    }
    result.top -= 64 * zero_words + bits;
    for (int index = 0; index < N; ++index) result.words[index] = x[index + 1];
    return result;
}

template <int N>
MultiwordFloat<N> subtract(const MultiwordFloat<N>& a, const MultiwordFloat<N>& b) {
    return add(a, negate(b));
}

// a * b: the exact 2N-word product, truncated to its top N words. A zero
// operand gives +0.
template <int N>
MultiwordFloat<N> multiply(const MultiwordFloat<N>& a, const MultiwordFloat<N>& b) {
    using u64 = std::uint64_t;
    if (a.is_zero() || b.is_zero()) return MultiwordFloat<N>{};
    u64 product[2 * N] = {};  // most significant first
    // Row by row from a's last word up; each row from b's last word up. The
    // word a[i] b[j] falls on positions i + j (high half) and i + j + 1.
    for (int i = N - 1; i >= 0; --i) {
        u64 carry = 0;
        for (int j = N - 1; j >= 0; --j) {
            const U128 part = multiply_64x64(a.words[i], b.words[j]);
            // product[i + j + 1] += part.low + carry, the rest carried on
            const u64 low_sum = product[i + j + 1] + part.low;
            u64 high = part.high + (low_sum < part.low ? 1u : 0u);
            const u64 total = low_sum + carry;
            high += total < low_sum ? 1u : 0u;
            product[i + j + 1] = total;
            carry = high;  // part.high <= 2^64 - 2, so high never overflows
        }
        product[i] = carry;  // untouched by the rows below
    }
    MultiwordFloat<N> result;
    result.negative = a.negative != b.negative;
    // The product of two significands in [2^(64N-1), 2^64N) has its top bit
    // at 128N - 1 or 128N - 2.
    if ((product[0] >> 63) != 0) {
        for (int index = 0; index < N; ++index) result.words[index] = product[index];
        result.top = a.top + b.top + 1;
    } else {
        for (int index = 0; index < N; ++index) {
            result.words[index] = (product[index] << 1) | (product[index + 1] >> 63);
        }
        result.top = a.top + b.top;
    }
    return result;
}

// The top 53 bits of the significand as a double in [1, 2) (truncated).
template <int N>
double leading_double(const MultiwordFloat<N>& value) {
    return static_cast<double>(value.words[0] >> 11) * 0x1p-52;
}

// numerator / denominator (non-zero). Newton's iteration r <- r + r(1 - d r)
// for the reciprocal of d (the denominator scaled to [1, 2)) from a start
// good to about 2^-51 squares the error at each step: 2^-102, 2^-204,
// 2^-408, until the truncations, about 2 units, dominate. Two steps serve 1
// and 2 words (128 bits), three serve up to 6 (384 bits).
template <int N>
MultiwordFloat<N> divide(const MultiwordFloat<N>& numerator, const MultiwordFloat<N>& denominator) {
    static_assert(N <= 6, "three Newton steps reach 408 bits");
    if (numerator.is_zero()) return numerator;
    MultiwordFloat<N> divisor = denominator;
    divisor.negative = false;
    const int divisor_top = divisor.top;
    divisor.top = 0;  // in [1, 2)
    MultiwordFloat<N> reciprocal = from_double<N>(1.0 / leading_double(divisor));
    const MultiwordFloat<N> one = from_integer<N>(1, 0);
    for (int step = 0; step < (N <= 2 ? 2 : 3); ++step) {
        const MultiwordFloat<N> error = subtract(one, multiply(divisor, reciprocal));
        reciprocal = add(reciprocal, multiply(reciprocal, error));
    }
    MultiwordFloat<N> quotient = multiply(numerator, reciprocal);
    quotient.top -= divisor_top;
    quotient.negative = numerator.negative != denominator.negative;
    return quotient;
}

}  // namespace hairpin
