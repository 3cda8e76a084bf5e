#include "numeric/extended_math.h"

#include "numeric/extended_math_internal.h"
#include "numeric/multiword_float.h"
#include "numeric/single_parts.h"
#include "numeric/wide_arithmetic.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <iterator>

namespace hairpin {
namespace {

using u64 = std::uint64_t;

// The constants, table_words (6) words each: TableEntry, ln2_entry,
// half_pi_entry, log_table with log_table_first_k, odd_reciprocal_table,
// atan_table.
#include "numeric/log_atan_tables.inc"

static_assert(extended_max_words <= table_words, "the constants hold the widest working precision");

template <int N>
MultiwordFloat<N> from_table(const TableEntry& entry) {
    static_assert(N <= table_words, "a constant has table_words words");
    return from_words<N>(entry.words, entry.top, entry.negative);
}

// z * (1 + w/3 + w^2/5 + ... + w^(n-1)/(2n-1)) by Horner's rule: atanh z for
// w = z^2, atan z for w = -z^2. With |w| <= 2^-15.99 the terms left out are
// below 2^(-16n), and n = 4N + 1 puts them below 2^(-64N-4).
template <int N>
MultiwordFloat<N> odd_series(const MultiwordFloat<N>& z, const MultiwordFloat<N>& w) {
    constexpr int terms = 4 * N + 1;
    static_assert(terms <= std::ssize(odd_reciprocal_table), "a coefficient for every term");
    // |w| <= 2^-15.99 (2^0.01 = 1.00695...)
    assert(w.is_zero() || w.top < -16 || (w.top == -16 && leading_double(w) <= 1.0069));
    MultiwordFloat<N> sum = from_table<N>(odd_reciprocal_table[terms - 1]);
    for (int j = terms - 2; j >= 0; --j) sum = add(multiply(sum, w), from_table<N>(odd_reciprocal_table[j]));
    return multiply(z, sum);
}

// The table index of ln m for a double's significand M (2^52 <= M < 2^53):
// m = M / 2^D in [sqrt(1/2), sqrt 2), D = 52, or 53 where M is above
// sqrt(2) * 2^52; k = nearest (m - 1) * 128.
constexpr u64 sqrt2_significand = 0x16A09E667F3BCCu;  // sqrt(2) * 2^52 = 0x16A09E667F3BCC.9...
struct LogReduction {
    int D;
    std::int64_t k;
};
constexpr LogReduction reduce_significand(u64 M) {
    const int D = M > sqrt2_significand ? 53 : 52;
    const std::int64_t offset = static_cast<std::int64_t>(M) - (std::int64_t{1} << D);  // (m - 1) * 2^D
    return {D, (offset * 128 + (std::int64_t{1} << (D - 1))) >> D};
}
// k grows with m: the smallest m, just above sqrt(1/2), and the largest,
// just below sqrt 2, give the ends of the range the table must hold.
static_assert(reduce_significand(sqrt2_significand + 1).k == -37 &&
                  reduce_significand(sqrt2_significand + 1).k >= log_table_first_k,
              "the log table starts at or below the smallest k");
static_assert(reduce_significand(sqrt2_significand).k == 53 &&
                  reduce_significand(sqrt2_significand).k - log_table_first_k < std::ssize(log_table),
              "the log table reaches the largest k");

// ln x for positive finite x != 1. x = m * 2^e with m in [sqrt(1/2), sqrt 2);
// c = 1 + k/128 nearest m; ln x = e ln 2 + ln c + 2 atanh s with
// s = (m - c)/(m + c), |s| <= 2^-8.49, computed from exact integers.
template <int N>
MultiwordFloat<N> log_approximation(double argument) {
    const DoubleParts parts = double_parts(argument);
    const u64 M = parts.significand;
    const auto [D, k] = reduce_significand(M);  // m = M / 2^D, k = nearest (m - 1) * 128
    const int e = parts.exponent + D;
    const u64 C = static_cast<u64>(128 + k) << (D - 7);  // c * 2^D
    const bool below = M < C;
    const MultiwordFloat<N> numerator = from_integer<N>(below ? C - M : M - C, 0, below);
    const MultiwordFloat<N> denominator = from_integer<N>(M + C, 0);
    const MultiwordFloat<N> s = divide(numerator, denominator);
    MultiwordFloat<N> log_m = times_power_of_two(odd_series(s, multiply(s, s)), 1);
    if (k != 0) {
        assert(k >= log_table_first_k && k - log_table_first_k < std::ssize(log_table));
        log_m = add(from_table<N>(log_table[k - log_table_first_k]), log_m);
    }
    if (e == 0) return log_m;
    const MultiwordFloat<N> e_ln2 = multiply(from_table<N>(ln2_entry), from_integer<N>(static_cast<u64>(e < 0 ? -e : e), 0, e < 0));
    return add(e_ln2, log_m);
}

// atan x for finite x != 0. For t = |x| <= 1: c = k/128 nearest t and
// atan t = atan c + atan((t - c)/(1 + t c)); for t > 1: c = k/128 nearest 1/t
// and atan t = pi/2 - atan c - atan((1 - c t)/(t + c)). The numerators and
// denominators are exact, the reduced argument at most 2^-8 (plus a hair).
template <int N>
MultiwordFloat<N> atan_approximation(double argument) {
    const bool negative = argument < 0;
    const double t = negative ? -argument : argument;
    const MultiwordFloat<N> wide_t = from_double<N>(t);
    const bool large = t > 1.0;
    // Any k within a hair of the nearest serves, so the double estimates do.
    const int k = large ? static_cast<int>(128.0 / t + 0.5) : static_cast<int>(t * 128.0 + 0.5);
    const MultiwordFloat<N> c = from_integer<N>(static_cast<u64>(k), -7);
    const MultiwordFloat<N> one = from_integer<N>(1, 0);
    MultiwordFloat<N> numerator, denominator;
    if (large) {
        numerator = subtract(one, multiply(c, wide_t));
        denominator = add(wide_t, c);
    } else {
        numerator = subtract(wide_t, c);
        denominator = add(one, multiply(wide_t, c));
    }
    const MultiwordFloat<N> u = divide(numerator, denominator);
    MultiwordFloat<N> angle = odd_series(u, negate(multiply(u, u)));
    if (k != 0) {
        assert(k > 0 && k < std::ssize(atan_table));  // t <= 1: k <= 128; t > 1: 128/t < 128
        angle = add(from_table<N>(atan_table[k]), angle);
    }
    if (large) angle = subtract(from_table<N>(half_pi_entry), angle);
    angle.negative = negative;
    return angle;
}

// The error bound of both approximations, in units of the last place of
// their N-word significand: 2^8 (a relative error below 2^(9 - 64N)). The
// tally of the truncations, each below one unit relatively, comes to about
// 30 units at the worst cancellation (ln(1 + k/128) against 2 atanh s for
// k = +-1, then e ln 2 against ln m for e = +-1); the tests measure the
// error against MPFR and check it stays below this bound.
constexpr u64 error_units = 256;

template <int N>
ExtendedAttempt attempt_from(const MultiwordFloat<N>& value) {
    static_assert(N >= 2 && N <= extended_max_words, "words below the top one decide the rounding");
    ExtendedAttempt attempt;
    for (int index = 0; index < N; ++index) attempt.words[index] = value.words[index];
    attempt.top_exponent = value.top;
    attempt.negative = value.negative;
    attempt.zero = value.is_zero();
    if (attempt.zero) {
        attempt.rounded = Extended{0, 0, value.negative, false};
        attempt.decided = true;
        return attempt;
    }
    // The words below the top one (the rest) against half of their range:
    // their difference D = rest - half, as a two's complement number of
    // N - 1 words, most significant first (the top bit of the rest flipped).
    constexpr int last = N - 2;  // the last word of D
    u64 difference[N - 1];
    for (int index = 0; index <= last; ++index) difference[index] = value.words[index + 1];
    difference[0] ^= u64{1} << 63;
    const bool below_half = (difference[0] >> 63) != 0;
    // |D| <= error_units: the rounding cannot be decided.
    bool close = true;
    for (int index = 0; index < last; ++index) close = close && difference[index] == (below_half ? ~u64{0} : 0);
    close = close && (below_half ? difference[last] >= ~u64{0} - error_units + 1 : difference[last] <= error_units);
    attempt.decided = !close;

    bool exactly_half = difference[last] == 0;
    for (int index = 0; index < last; ++index) exactly_half = exactly_half && difference[index] == 0;
    u64 significand = value.words[0];
    int exponent = value.top - 63;
    if (!below_half && round_half_even(significand, exactly_half ? 0 : 1) != significand) {
        significand += 1;
        if (significand == 0) {
            significand = u64{1} << 63;
            exponent += 1;
        }
    }
    attempt.rounded = Extended{significand, exponent, value.negative, false};
    return attempt;
}

template <int N>
ExtendedAttempt log_attempt(double argument) {
    return attempt_from(log_approximation<N>(argument));
}

template <int N>
ExtendedAttempt atan_attempt(double argument) {
    return attempt_from(atan_approximation<N>(argument));
}

// 2 words nearly always decide: the odds that 4 are needed (the 64 bits
// below the top word within 2^8 of half their range) are about 2^-55, that 6
// are needed about 2^-183. Beyond that the 6-word rounding stands; no log or
// atan of a double is known to come that close to a midpoint.
template <typename Attempt>
Extended first_decided(Attempt attempt, double argument) {
    ExtendedAttempt result = attempt.template operator()<2>(argument);
    if (result.decided) return result.rounded;
    result = attempt.template operator()<4>(argument);
    if (result.decided) return result.rounded;
    return attempt.template operator()<extended_max_words>(argument).rounded;
}

bool is_infinite(double value) { return (std::bit_cast<u64>(value) & ~(u64{1} << 63)) == 0x7FF0000000000000u; }

// value * 2^exponent for a value whose result is exact or overflows; the
// steps keep every intermediate product normal, so none of them rounds.
double scale_double(double value, int exponent) {
    const auto power = [](int k) { return std::bit_cast<double>(static_cast<u64>(k + 1023) << 52); };
    for (; exponent > 1023; exponent -= 1023) value *= power(1023);
    for (; exponent < -1022; exponent += 1022) value *= power(-1022);
    return value * power(exponent);
}

// significand * 2^exponent (significand below 2^128, top bit at
// length - 1) rounded once to a binary format of `precision` bits whose
// smallest normal is 2^min_exponent and whose subnormals step by
// 2^(min_exponent - precision + 1); the result as a double (exact, or
// infinite when beyond the double range: callers of singles convert it).
double round_to_format(U128 significand, int exponent, int precision, int min_exponent) {
    const int length = bit_length(significand);
    int keep = precision;
    const int top_exponent = exponent + length - 1;
    if (top_exponent < min_exponent) keep -= min_exponent - top_exponent;
    const int drop = length - keep;
    if (drop <= 0) {
        return scale_double(static_cast<double>(significand.low), exponent);  // fits in 64 bits here
    }
    if (drop > 128) return 0.0;  // below half the smallest subnormal
    const U128 kept = shift_right_round_half_even(significand, drop);
    // kept <= 2^precision: exact in a double
    return scale_double(static_cast<double>(kept.low), exponent + drop);
}

template <int N>
ExtendedAttempt round_words(const std::uint64_t* words, int top_exponent, bool negative) {
    return attempt_from(from_words<N>(words, top_exponent, negative));
}

}  // namespace

Extended extended_log(double argument) {
    if (is_infinite(argument)) return Extended{0, 0, false, true};
    if (argument == 1.0) return Extended{};
    return first_decided([]<int N>(double x) { return log_attempt<N>(x); }, argument);
}

Extended extended_atan(double argument) {
    if (argument == 0.0) return Extended{0, 0, std::bit_cast<u64>(argument) >> 63 != 0, false};
    if (is_infinite(argument)) {
        const ExtendedAttempt half_pi = attempt_from(from_table<6>(half_pi_entry));
        Extended result = half_pi.rounded;
        result.negative = argument < 0;
        return result;
    }
    return first_decided([]<int N>(double x) { return atan_attempt<N>(x); }, argument);
}

ExtendedAttempt extended_log_attempt(double argument, int words) {
    assert(words == 2 || words == 4 || words == 6);
    return words <= 2 ? log_attempt<2>(argument) : words <= 4 ? log_attempt<4>(argument) : log_attempt<6>(argument);
}

ExtendedAttempt extended_atan_attempt(double argument, int words) {
    assert(words == 2 || words == 4 || words == 6);
    return words <= 2 ? atan_attempt<2>(argument) : words <= 4 ? atan_attempt<4>(argument) : atan_attempt<6>(argument);
}

ExtendedAttempt round_approximation(const std::uint64_t* words, int count, int top_exponent, bool negative) {
    assert(count == 2 || count == 4 || count == 6);
    assert((words[0] >> 63) != 0);
    return count <= 2   ? round_words<2>(words, top_exponent, negative)
           : count <= 4 ? round_words<4>(words, top_exponent, negative)
                        : round_words<6>(words, top_exponent, negative);
}

Extended extended_from_double(double value) {
    const bool negative = std::bit_cast<u64>(value) >> 63 != 0;
    if (is_infinite(value)) return Extended{0, 0, negative, true};
    if (value == 0.0) return Extended{0, 0, negative, false};
    const MultiwordFloat<1> wide = from_double<1>(value);
    return Extended{wide.words[0], wide.top - 63, negative, false};
}

float round_to_single(Extended value) {
    const float infinity = std::bit_cast<float>(0x7F800000u);
    float magnitude;
    if (value.infinite) {
        magnitude = infinity;
    } else if (value.significand == 0) {
        magnitude = 0.0f;
    } else if (value.exponent + 63 > 128) {
        magnitude = infinity;  // far beyond the singles (and possibly the doubles)
    } else {
        // Exact in a double, and a single or from 2^128 up: the conversion
        // is exact or overflows.
        magnitude = static_cast<float>(round_to_format(U128{0, value.significand}, value.exponent, 24, -126));
    }
    return value.negative ? -magnitude : magnitude;
}

double round_to_double(Extended value) {
    const double infinity = std::bit_cast<double>(u64{0x7FF0000000000000u});
    double magnitude;
    if (value.infinite) {
        magnitude = infinity;
    } else if (value.significand == 0) {
        magnitude = 0.0;
    } else if (value.exponent + 63 > 1024) {
        magnitude = infinity;
    } else {
        magnitude = round_to_format(U128{0, value.significand}, value.exponent, 53, -1022);
    }
    return value.negative ? -magnitude : magnitude;
}

double round_product_to_double(Extended extended, float factor) {
    const auto factor_bits = std::bit_cast<std::uint32_t>(factor);
    const bool negative = extended.negative != ((factor_bits >> 31) != 0);
    const std::uint32_t factor_magnitude = factor_bits & 0x7FFFFFFFu;
    if (factor_magnitude > 0x7F800000u) return static_cast<double>(factor);  // NaN
    const bool factor_infinite = factor_magnitude == 0x7F800000u;
    const bool extended_zero = !extended.infinite && extended.significand == 0;
    const double zero = negative ? -0.0 : 0.0;
    const double infinity = std::bit_cast<double>(u64{0x7FF0000000000000u} | (negative ? u64{1} << 63 : 0));
    if ((extended.infinite && factor_magnitude == 0) || (extended_zero && factor_infinite)) {
        return std::bit_cast<double>(u64{0x7FF8000000000000u});  // 0 * inf
    }
    if (extended.infinite || factor_infinite) return infinity;
    if (extended_zero || factor_magnitude == 0) return zero;
    // Exact product of the 64-bit and 24-bit significands, then one rounding.
    const SingleParts parts = single_parts(factor_magnitude);
    const U128 product = multiply_64x64(extended.significand, parts.significand);
    const int exponent = extended.exponent + parts.exponent;
    if (exponent + bit_length(product) - 1 > 1024) return infinity;
    const double magnitude = round_to_format(product, exponent, 53, -1022);
    return negative ? -magnitude : magnitude;
}

}  // namespace hairpin
