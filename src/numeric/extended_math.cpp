#include "numeric/extended_math.h"

#include "numeric/single_parts.h"
#include "numeric/wide_arithmetic.h"

#include <bit>
#include <cstdint>

namespace hairpin {
namespace {

using u64 = std::uint64_t;

// A binary floating point of N words: the significand's words, least
// significant first, with the top bit of the top word set (all zero for 0);
// value = significand * 2^(top - 64N + 1), so `top` is the exponent of the
// top bit. Every operation truncates its exact result towards zero, which
// costs less than one unit in the last place (2^(1 - 64N) relatively).
template <int N>
struct Wide {
    u64 w[N] = {};
    int top = 0;
    bool negative = false;

    bool is_zero() const { return w[N - 1] == 0; }
};

// The constants, 384 bits each.
struct TableEntry {
    bool negative;
    int top;
    u64 words[6];  // most significant first
};
#include "numeric/log_atan_tables.inc"

template <int N>
Wide<N> from_table(const TableEntry& entry) {
    Wide<N> result;
    for (int index = 0; index < N; ++index) result.w[N - 1 - index] = entry.words[index];
    result.top = entry.top;
    result.negative = entry.negative;
    return result;
}

// magnitude * 2^exponent, exactly (0 for a zero magnitude).
template <int N>
Wide<N> from_integer(u64 magnitude, int exponent, bool negative = false) {
    Wide<N> result;
    if (magnitude == 0) return result;
    const int bits = 64 - bit_length(magnitude);
    result.w[N - 1] = magnitude << bits;
    result.top = exponent + 63 - bits;
    result.negative = negative;
    return result;
}

struct DoubleParts {
    u64 significand;  // bit 52 set
    int exponent;     // value = significand * 2^exponent
};

// A finite non-zero double's magnitude as parts, subnormal ones normalized.
DoubleParts double_parts(double value) {
    const u64 bits = std::bit_cast<u64>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    u64 significand = bits & ((u64{1} << 52) - 1);
    int exponent = biased - 1075;
    if (biased == 0) {
        exponent = -1074;
        const int shift = 53 - bit_length(significand);
        significand <<= shift;
        exponent -= shift;
    } else {
        significand |= u64{1} << 52;
    }
    return {significand, exponent};
}

// A finite double, exactly.
template <int N>
Wide<N> from_double(double value) {
    const bool negative = (std::bit_cast<u64>(value) >> 63) != 0;
    if (value == 0.0) return Wide<N>{};
    const DoubleParts parts = double_parts(value);
    return from_integer<N>(parts.significand, parts.exponent, negative);
}

template <int N>
int compare_magnitudes(const Wide<N>& a, const Wide<N>& b) {
    if (a.is_zero() || b.is_zero()) return a.is_zero() ? (b.is_zero() ? 0 : -1) : 1;
    if (a.top != b.top) return a.top < b.top ? -1 : 1;
    for (int index = N - 1; index >= 0; --index) {
        if (a.w[index] != b.w[index]) return a.w[index] < b.w[index] ? -1 : 1;
    }
    return 0;
}

template <int N>
Wide<N> negate(Wide<N> value) {
    value.negative = !value.negative;
    return value;
}

// a + b. The smaller operand is aligned in N + 1 words (one guard word), so
// the only loss is the final truncation to N words plus bits more than one
// word below the larger operand's last place.
template <int N>
Wide<N> add(const Wide<N>& first, const Wide<N>& second) {
    if (second.is_zero()) return first;
    if (first.is_zero()) return second;
    const bool first_larger = compare_magnitudes(first, second) >= 0;
    const Wide<N>& a = first_larger ? first : second;
    const Wide<N>& b = first_larger ? second : first;
    constexpr int M = N + 1;
    u64 x[M + 1] = {};  // one more word for the carry
    u64 y[M] = {};
    for (int index = 0; index < N; ++index) x[index + 1] = a.w[index];
    const int distance = a.top - b.top;
    const int word_shift = distance / 64;
    const int bit_shift = distance % 64;
    // b in M words (b.w[i] at i + 1), shifted right by the distance.
    const auto image = [&](int position) -> u64 { return position >= 1 && position <= N ? b.w[position - 1] : 0; };
    if (word_shift < M) {
        for (int index = 0; index < M; ++index) {
            const int source = index + word_shift;
            u64 word = image(source) >> bit_shift;
            if (bit_shift != 0) word |= image(source + 1) << (64 - bit_shift);
            y[index] = word;
        }
    }
    Wide<N> result;
    result.negative = a.negative;
    result.top = a.top;
    if (a.negative == b.negative) {
        u64 carry = 0;
        for (int index = 0; index < M; ++index) {
            const u64 sum = x[index] + y[index];
            const u64 total = sum + carry;
            carry = (sum < x[index] ? 1u : 0u) + (total < sum ? 1u : 0u);
            x[index] = total;
        }
        x[M] = carry;
        if (carry != 0) {
            for (int index = 0; index < M; ++index) x[index] = (x[index] >> 1) | (x[index + 1] << 63);
            result.top += 1;
        }
        for (int index = 0; index < N; ++index) result.w[index] = x[index + 1];
        return result;
    }
    u64 borrow = 0;
    for (int index = 0; index < M; ++index) {
        const u64 difference = x[index] - y[index];
        const u64 next_borrow = (x[index] < y[index] ? 1u : 0u) + (difference < borrow ? 1u : 0u);
        x[index] = difference - borrow;
        borrow = next_borrow;
    }
    // Normalize the M words, then keep the top N.
    int words = 0;
    while (words < M && x[M - 1 - words] == 0) ++words;
    if (words == M) return Wide<N>{};
    for (int index = M - 1; index >= 0; --index) x[index] = index >= words ? x[index - words] : 0;
    const int bits = 64 - bit_length(x[M - 1]);
    if (bits != 0) {
        for (int index = M - 1; index > 0; --index) x[index] = (x[index] << bits) | (x[index - 1] >> (64 - bits));
        x[0] <<= bits;
    }
    result.top -= 64 * words + bits;
    for (int index = 0; index < N; ++index) result.w[index] = x[index + 1];
    return result;
}

template <int N>
Wide<N> subtract(const Wide<N>& a, const Wide<N>& b) {
    return add(a, negate(b));
}

// a * b, the exact 2N-word product truncated to N words.
template <int N>
Wide<N> multiply(const Wide<N>& a, const Wide<N>& b) {
    if (a.is_zero() || b.is_zero()) return Wide<N>{};
    u64 product[2 * N] = {};
    for (int i = 0; i < N; ++i) {
        u64 carry = 0;
        for (int j = 0; j < N; ++j) {
            const U128 part = multiply_64x64(a.w[i], b.w[j]);
            // product[i + j] += part.low + carry, the rest carried on
            const u64 low_sum = product[i + j] + part.low;
            u64 high = part.high + (low_sum < part.low ? 1u : 0u);
            const u64 total = low_sum + carry;
            high += total < low_sum ? 1u : 0u;
            product[i + j] = total;
            carry = high;  // part.high <= 2^64 - 2, so high never overflows
        }
        product[i + N] = carry;
    }
    Wide<N> result;
    result.negative = a.negative != b.negative;
    // The product of two significands in [2^(64N-1), 2^64N) has its top bit
    // at 128N - 1 or 128N - 2.
    if ((product[2 * N - 1] >> 63) != 0) {
        for (int index = 0; index < N; ++index) result.w[index] = product[N + index];
        result.top = a.top + b.top + 1;
    } else {
        for (int index = 0; index < N; ++index) {
            result.w[index] = (product[N + index] << 1) | (product[N + index - 1] >> 63);
        }
        result.top = a.top + b.top;
    }
    return result;
}

template <int N>
Wide<N> times_power_of_two(Wide<N> value, int exponent) {
    if (!value.is_zero()) value.top += exponent;
    return value;
}

// The top 53 bits as a double in [1, 2).
template <int N>
double leading_double(const Wide<N>& value) {
    return static_cast<double>(value.w[N - 1] >> 11) * 0x1p-52;
}

// numerator / denominator (non-zero): Newton's iteration r <- r + r(1 - d r)
// for the reciprocal from a 53-bit start doubles the correct bits each time:
// 106, 212, 424. Two steps serve 2 words, three serve 4 and 6; what remains
// is the truncations, a few units in the last place.
template <int N>
Wide<N> divide(const Wide<N>& numerator, const Wide<N>& denominator) {
    if (numerator.is_zero()) return numerator;
    Wide<N> divisor = denominator;
    divisor.negative = false;
    const int divisor_top = divisor.top;
    divisor.top = 0;  // in [1, 2)
    Wide<N> reciprocal = from_double<N>(1.0 / leading_double(divisor));
    const Wide<N> one = from_integer<N>(1, 0);
    for (int step = 0; step < (N <= 2 ? 2 : 3); ++step) {
        const Wide<N> error = subtract(one, multiply(divisor, reciprocal));
        reciprocal = add(reciprocal, multiply(reciprocal, error));
    }
    Wide<N> quotient = multiply(numerator, reciprocal);
    quotient.top -= divisor_top;
    quotient.negative = numerator.negative != denominator.negative;
    return quotient;
}

// z * (1 + w/3 + w^2/5 + ... + w^(n-1)/(2n-1)) by Horner's rule: atanh z for
// w = z^2, atan z for w = -z^2. With |w| <= 2^-15.99 the terms left out are
// below 2^(-16n), and n = 4N + 1 puts them below 2^(-64N-4).
template <int N>
Wide<N> odd_series(const Wide<N>& z, const Wide<N>& w) {
    constexpr int terms = 4 * N + 1;
    Wide<N> sum = from_table<N>(odd_reciprocal_table[terms - 1]);
    for (int j = terms - 2; j >= 0; --j) sum = add(multiply(sum, w), from_table<N>(odd_reciprocal_table[j]));
    return multiply(z, sum);
}

// ln x for positive finite x != 1. x = m * 2^e with m in [sqrt(1/2), sqrt 2);
// c = 1 + k/128 nearest m; ln x = e ln 2 + ln c + 2 atanh s with
// s = (m - c)/(m + c), |s| <= 2^-8.49, computed from exact integers.
template <int N>
Wide<N> log_approximation(double argument) {
    const DoubleParts parts = double_parts(argument);
    // m = M / 2^D with D = 52, or 53 where the significand is above sqrt 2.
    const u64 M = parts.significand;
    const bool halve = M > 0x16A09E667F3BCCu;  // sqrt(2) * 2^52 = 0x16A09E667F3BCC.9...
    const int D = halve ? 53 : 52;
    const int e = parts.exponent + D;
    const std::int64_t offset = static_cast<std::int64_t>(M) - (std::int64_t{1} << D);  // (m - 1) * 2^D
    const std::int64_t k = (offset * 128 + (std::int64_t{1} << (D - 1))) >> D;             // nearest (m - 1) * 128
    const u64 C = static_cast<u64>(128 + k) << (D - 7);                                   // c * 2^D
    const bool below = M < C;
    const Wide<N> numerator = from_integer<N>(below ? C - M : M - C, 0, below);
    const Wide<N> denominator = from_integer<N>(M + C, 0);
    const Wide<N> s = divide(numerator, denominator);
    Wide<N> log_m = times_power_of_two(odd_series(s, multiply(s, s)), 1);
    if (k != 0) log_m = add(from_table<N>(log_table[k + 38]), log_m);
    if (e == 0) return log_m;
    const Wide<N> e_ln2 = multiply(from_table<N>(ln2_entry), from_integer<N>(static_cast<u64>(e < 0 ? -e : e), 0, e < 0));
    return add(e_ln2, log_m);
}

// atan x for finite x != 0. For t = |x| <= 1: c = k/128 nearest t and
// atan t = atan c + atan((t - c)/(1 + t c)); for t > 1: c = k/128 nearest 1/t
// and atan t = pi/2 - atan c - atan((1 - c t)/(t + c)). The numerators and
// denominators are exact, the reduced argument at most 2^-8 (plus a hair).
template <int N>
Wide<N> atan_approximation(double argument) {
    const bool negative = argument < 0;
    const double t = negative ? -argument : argument;
    const Wide<N> wide_t = from_double<N>(t);
    const bool large = t > 1.0;
    // Any k within a hair of the nearest serves, so the double estimates do.
    const int k = large ? static_cast<int>(128.0 / t + 0.5) : static_cast<int>(t * 128.0 + 0.5);
    const Wide<N> c = from_integer<N>(static_cast<u64>(k), -7);
    const Wide<N> one = from_integer<N>(1, 0);
    Wide<N> numerator, denominator;
    if (large) {
        numerator = subtract(one, multiply(c, wide_t));
        denominator = add(wide_t, c);
    } else {
        numerator = subtract(wide_t, c);
        denominator = add(one, multiply(wide_t, c));
    }
    const Wide<N> u = divide(numerator, denominator);
    Wide<N> angle = odd_series(u, negate(multiply(u, u)));
    if (k != 0) angle = add(from_table<N>(atan_table[k]), angle);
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
ExtendedAttempt attempt_from(const Wide<N>& value) {
    ExtendedAttempt attempt;
    for (int index = 0; index < N; ++index) attempt.words[index] = value.w[N - 1 - index];
    attempt.top_exponent = value.top;
    attempt.negative = value.negative;
    attempt.zero = value.is_zero();
    if (attempt.zero) {
        attempt.rounded = Extended{0, 0, value.negative, false};
        attempt.decided = true;
        return attempt;
    }
    // The words below the top one against half of their range: their
    // difference D = rest - half, as a two's complement number of N - 1
    // words (the top bit of the rest flipped).
    u64 difference[N - 1];
    for (int index = 0; index < N - 1; ++index) difference[index] = value.w[index];
    difference[N - 2] ^= u64{1} << 63;
    const bool below_half = (difference[N - 2] >> 63) != 0;
    // |D| <= error_units: the rounding cannot be decided.
    bool close = true;
    for (int index = 1; index < N - 1; ++index) close = close && difference[index] == (below_half ? ~u64{0} : 0);
    close = close && (below_half ? difference[0] >= ~u64{0} - error_units + 1 : difference[0] <= error_units);
    attempt.decided = !close;

    bool exactly_half = difference[0] == 0;
    for (int index = 1; index < N - 1; ++index) exactly_half = exactly_half && difference[index] == 0;
    u64 significand = value.w[N - 1];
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
    return attempt.template operator()<6>(argument).rounded;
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
    Wide<N> value;
    for (int index = 0; index < N; ++index) value.w[N - 1 - index] = words[index];
    value.top = top_exponent;
    value.negative = negative;
    return attempt_from(value);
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
    return words <= 2 ? log_attempt<2>(argument) : words <= 4 ? log_attempt<4>(argument) : log_attempt<6>(argument);
}

ExtendedAttempt extended_atan_attempt(double argument, int words) {
    return words <= 2 ? atan_attempt<2>(argument) : words <= 4 ? atan_attempt<4>(argument) : atan_attempt<6>(argument);
}

ExtendedAttempt round_approximation(const std::uint64_t* words, int count, int top_exponent, bool negative) {
    return count <= 2   ? round_words<2>(words, top_exponent, negative)
           : count <= 4 ? round_words<4>(words, top_exponent, negative)
                        : round_words<6>(words, top_exponent, negative);
}

Extended extended_from_double(double value) {
    const bool negative = std::bit_cast<u64>(value) >> 63 != 0;
    if (is_infinite(value)) return Extended{0, 0, negative, true};
    if (value == 0.0) return Extended{0, 0, negative, false};
    const Wide<1> wide = from_double<1>(value);
    return Extended{wide.w[0], wide.top - 63, negative, false};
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
