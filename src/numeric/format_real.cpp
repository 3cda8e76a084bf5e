#include "numeric/format_real.h"

#include "numeric/single_parts.h"
#include "numeric/wide_arithmetic.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace hairpin {
namespace {

using u64 = std::uint64_t;

// 5^0 to 5^55 (5^55 < 2^128).
constexpr std::array<U128, 56> powers_of_five = [] {
    std::array<U128, 56> table{};
    U128 power{0, 1};
    for (auto& entry : table) {
        entry = power;
        const U128 low = multiply_64x64(power.low, 5);
        power = U128{low.high + power.high * 5, low.low};
    }
    return table;
}();

// 5^k from the table (k from 0 to 55).
constexpr U128 power_of_five(int k) {
    assert(k >= 0 && k < static_cast<int>(powers_of_five.size()));
    return powers_of_five[static_cast<std::size_t>(k)];
}

constexpr std::array<u64, 20> powers_of_ten = [] {
    std::array<u64, 20> table{};
    u64 power = 1;
    for (auto& entry : table) {
        entry = power;
        power *= 10;
    }
    return table;
}();

// Bit length of a * m without overflow (a below 2^128, m below 2^64).
int product_bit_length(U128 a, u64 m) {
    const ThreeWords product = multiply_128x64(a, m);
    if (product.upper != U128{}) return 64 + bit_length(product.upper);
    return bit_length(product.low);
}

// value * 10^scale rounded to an integer, ties to even, for a value whose
// scaled magnitude stays below 10^9. Three cases keep every intermediate
// within 128 bits or an exact three-word product.
u64 scale_and_round(SingleParts value, int scale) {
    const int binary_shift = value.exponent + scale;  // value * 10^s = m * 5^s * 2^(e+s)
    if (scale >= 0) {
        // m * 5^scale can exceed 128 bits (scale up to 55): form it as
        // upper:low words of 128 + 64 bits.
        const ThreeWords product = multiply_128x64(power_of_five(scale), value.significand);
        if (binary_shift >= 0) {
            // The result is below 10^9, so the product is tiny here.
            return shift_left(U128{product.upper.low, product.low}, binary_shift).low;
        }
        const int shift = -binary_shift;
        // quotient = product >> shift; remainder compared with 2^(shift-1).
        if (shift >= 64) {
            const int upper_shift = shift - 64;
            const u64 quotient = upper_shift >= 128 ? 0 : shift_right(product.upper, upper_shift).low;
            // Remainder = (upper mod 2^upper_shift) * 2^64 + low word.
            int comparison;
            if (upper_shift == 0) {
                comparison = compare_rest_with_half(U128{0, product.low}, 64);
            } else {
                comparison = compare_rest_with_half(product.upper, upper_shift);
                if (comparison == 0 && product.low != 0) comparison = 1;
            }
            return round_half_even(quotient, comparison);
        }
        const U128 low_part{product.upper.low, product.low};  // the whole product: upper < 2^64 when shift < 64
        const u64 quotient = shift_right(low_part, shift).low;
        const int comparison = shift == 0 ? -1 : compare_rest_with_half(low_part, shift);
        return round_half_even(quotient, comparison);
    }
    // Negative scale: m * 2^(e+s) / 5^-s, where 5^-s <= 5^32 < 2^75 for any
    // single (-s <= 32: 7 digits of a value below 10^39).
    U128 numerator{0, value.significand};
    U128 denominator = power_of_five(-scale);
    if (binary_shift >= 0) {
        numerator = shift_left(numerator, binary_shift);
    } else {
        denominator = shift_left(denominator, -binary_shift);
    }
    const SmallQuotient division = divide_small_quotient(numerator, denominator);
    // Twice the remainder against the denominator, without doubling.
    const int comparison = compare(division.remainder, subtract(denominator, division.remainder));
    return round_half_even(division.quotient, comparison);
}

// Decimal exponent of the leading digit: floor(log10(value)), exact.
// log10_pow2 below takes the exponent of a single's top bit plus one, -148
// to 128.
static_assert(-149 + 1 >= -log10_pow2_limit && 127 + 1 <= log10_pow2_limit);
int leading_decimal_exponent(SingleParts value) {
    // value < 2^(b+1) for b the exponent of its top bit, so
    // floor((b+1) * log10(2)) is never below the answer and at most one above.
    const int binary_exponent = value.exponent + bit_length(static_cast<u64>(value.significand)) - 1;
    int estimate = log10_pow2(binary_exponent + 1);
    for (;; --estimate) {
        // Exactly: value >= 10^estimate?
        if (estimate <= 0) {
            // m * 5^s * 2^(e+s) >= 1 with s = -estimate.
            const int scale = -estimate;
            const int shift = value.exponent + scale;
            if (shift >= 0 ||
                product_bit_length(power_of_five(scale), value.significand) - 1 >= -shift) {
                return estimate;
            }
            continue;
        }
        // m * 2^(e-s) >= 5^s with s = estimate > 0.
        const U128 power = power_of_five(estimate);
        const int shift = value.exponent - estimate;
        const U128 significand{0, value.significand};
        if (shift >= 0) {
            if (bit_length(significand) + shift > 127 || compare(shift_left(significand, shift), power) >= 0) {
                return estimate;
            }
        } else if (compare(significand, shift_left(power, -shift)) >= 0) {
            return estimate;
        }
    }
}

struct RoundedDigits {
    u64 digits;          // exactly `count` decimal digits
    int leading_exponent;  // value ~ d1.d2... * 10^leading_exponent
};

RoundedDigits round_to_digits(SingleParts value, int leading_exponent, int count) {
    assert(count >= 1 && count < static_cast<int>(powers_of_ten.size()));
    u64 digits = scale_and_round(value, count - 1 - leading_exponent);
    if (digits == powers_of_ten[static_cast<std::size_t>(count)]) {
        digits /= 10;
        ++leading_exponent;
    }
    return {digits, leading_exponent};
}

void right_justify(const char* text, std::size_t length, std::size_t width, char* field) {
    std::memset(field, ' ', width - length);
    std::memcpy(field + (width - length), text, length);
}

void write_digits(u64 digits, int count, char* out) {
    for (int index = count - 1; index >= 0; --index) {
        out[index] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
}

}  // namespace

void format_real(float value, char* field) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t magnitude_bits = bits & 0x7FFFFFFFu;

    if (magnitude_bits > 0x7F800000u) {
        std::memcpy(field, " NaN           ", real_field_width);
        return;
    }
    if (magnitude_bits == 0x7F800000u) {
        std::memcpy(field, negative ? " -Infinity     " : " Infinity      ", real_field_width);
        return;
    }
    if (magnitude_bits == 0) {
        std::memcpy(field, "  0.0000000E+00", real_field_width);
        return;
    }

    const SingleParts binary = single_parts(magnitude_bits);
    const int leading = leading_decimal_exponent(binary);
    const RoundedDigits seven = round_to_digits(binary, leading, 7);
    const int k = seven.leading_exponent + 1;  // value = 0.d1...d7 * 10^k

    char text[16];
    std::size_t length = 0;
    if (negative) text[length++] = '-';

    if (k >= 0 && k <= 7) {
        char digits[7];
        write_digits(seven.digits, 7, digits);
        if (k == 0) {
            text[length++] = '0';
            text[length++] = '.';
            std::memcpy(text + length, digits, 7);
            length += 7;
        } else {
            std::memcpy(text + length, digits, static_cast<std::size_t>(k));
            length += static_cast<std::size_t>(k);
            text[length++] = '.';
            std::memcpy(text + length, digits + k, static_cast<std::size_t>(7 - k));
            length += static_cast<std::size_t>(7 - k);
        }
        right_justify(text, length, 11, field);
        std::memset(field + 11, ' ', 4);
        return;
    }

    const RoundedDigits eight = round_to_digits(binary, leading, 8);
    char digits[8];
    write_digits(eight.digits, 8, digits);
    text[length++] = digits[0];
    text[length++] = '.';
    std::memcpy(text + length, digits + 1, 7);
    length += 7;
    text[length++] = 'E';
    const int exponent = eight.leading_exponent;
    text[length++] = exponent < 0 ? '-' : '+';
    const int exponent_magnitude = exponent < 0 ? -exponent : exponent;
    text[length++] = static_cast<char>('0' + exponent_magnitude / 10);
    text[length++] = static_cast<char>('0' + exponent_magnitude % 10);
    right_justify(text, length, real_field_width, field);
}

}  // namespace hairpin
