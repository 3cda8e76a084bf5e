#include "numeric/format_real.h"

#include "numeric/single_parts.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace hairpin {
namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr std::array<u128, 56> powers_of_five = [] {
    std::array<u128, 56> table{};
    u128 power = 1;
    for (auto& entry : table) {
        entry = power;
        power *= 5;
    }
    return table;
}();

constexpr std::array<u64, 20> powers_of_ten = [] {
    std::array<u64, 20> table{};
    u64 power = 1;
    for (auto& entry : table) {
        entry = power;
        power *= 10;
    }
    return table;
}();

// Index of the most significant set bit plus one.
int bit_length(u128 value) {
    const u64 high = static_cast<u64>(value >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<u64>(value));
}

// Bit length of a * m without overflow (a below 2^128, m below 2^64).
int product_bit_length(u128 a, u64 m) {
    const u128 low = static_cast<u128>(static_cast<u64>(a)) * m;
    const u128 high = static_cast<u128>(static_cast<u64>(a >> 64)) * m + (low >> 64);
    if (high != 0) return 64 + bit_length(high);
    return bit_length(low);
}

// Rounds a quotient upwards when the discarded part is more than half, or
// exactly half with an odd quotient.
u64 round_half_even(u64 quotient, int comparison_with_half) {
    if (comparison_with_half > 0 || (comparison_with_half == 0 && (quotient & 1) != 0)) {
        return quotient + 1;
    }
    return quotient;
}

// value * 10^scale rounded to an integer, ties to even, for a value whose
// scaled magnitude stays below 10^9. Three cases keep every intermediate
// within 128 bits or an exact three-word product.
u64 scale_and_round(SingleParts value, int scale) {
    const int binary_shift = value.exponent + scale;  // value * 10^s = m * 5^s * 2^(e+s)
    if (scale >= 0) {
        // m * 5^scale can exceed 128 bits (scale up to 55): form it as
        // high:low words of 64 + 128 bits.
        const u128 power = powers_of_five[static_cast<std::size_t>(scale)];
        const u128 low_product = static_cast<u128>(static_cast<u64>(power)) * value.significand;
        const u128 high_product = static_cast<u128>(static_cast<u64>(power >> 64)) * value.significand;
        // product = high_product * 2^64 + low_product, at most 2^152.
        const u128 low_word = static_cast<u64>(low_product);
        const u128 upper = (low_product >> 64) + high_product;  // product >> 64
        if (binary_shift >= 0) {
            // The result is below 10^9, so the product is tiny here.
            const u128 product = (upper << 64) | low_word;
            return static_cast<u64>(product << binary_shift);
        }
        const int shift = -binary_shift;
        // quotient = product >> shift; remainder compared with 2^(shift-1).
        if (shift >= 64) {
            const int upper_shift = shift - 64;
            const u64 quotient = static_cast<u64>(upper_shift >= 128 ? 0 : upper >> upper_shift);
            // Remainder = (upper mod 2^upper_shift) * 2^64 + low_word.
            const u128 upper_rest = upper_shift == 0 ? 0 : (upper & ((static_cast<u128>(1) << upper_shift) - 1));
            int comparison;
            if (upper_shift == 0) {
                comparison = low_word > (static_cast<u128>(1) << 63) ? 1 : (low_word == (static_cast<u128>(1) << 63) ? 0 : -1);
            } else {
                const u128 half_upper = static_cast<u128>(1) << (upper_shift - 1);
                if (upper_rest != half_upper) {
                    comparison = upper_rest > half_upper ? 1 : -1;
                } else {
                    comparison = low_word != 0 ? 1 : 0;
                }
            }
            return round_half_even(quotient, comparison);
        }
        const u128 product = (upper << 64) | low_word;  // fits: upper < 2^64 when shift < 64
        const u64 quotient = static_cast<u64>(product >> shift);
        const u128 rest = product & ((static_cast<u128>(1) << shift) - 1);
        const u128 half = shift == 0 ? 0 : static_cast<u128>(1) << (shift - 1);
        const int comparison = shift == 0 ? -1 : (rest > half ? 1 : (rest == half ? 0 : -1));
        return round_half_even(quotient, comparison);
    }
    // Negative scale: m * 2^(e+s) / 5^-s, where 5^-s < 2^72 for any single.
    u128 numerator = value.significand;
    u128 denominator = powers_of_five[static_cast<std::size_t>(-scale)];
    if (binary_shift >= 0) {
        numerator <<= binary_shift;
    } else {
        denominator <<= -binary_shift;
    }
    const u128 quotient = numerator / denominator;
    const u128 twice_rest = (numerator % denominator) * 2;
    const int comparison = twice_rest > denominator ? 1 : (twice_rest == denominator ? 0 : -1);
    return round_half_even(static_cast<u64>(quotient), comparison);
}

// Decimal exponent of the leading digit: floor(log10(value)), exact.
int leading_decimal_exponent(SingleParts value) {
    // value < 2^(b+1) for b the exponent of its top bit, so
    // floor((b+1) * log10(2)) is never below the answer and at most one above.
    const int binary_exponent = value.exponent + bit_length(value.significand) - 1;
    int estimate = ((binary_exponent + 1) * 78913) >> 18;
    for (;; --estimate) {
        // Exactly: value >= 10^estimate?
        if (estimate <= 0) {
            // m * 5^s * 2^(e+s) >= 1 with s = -estimate.
            const int scale = -estimate;
            const int shift = value.exponent + scale;
            if (shift >= 0 ||
                product_bit_length(powers_of_five[static_cast<std::size_t>(scale)], value.significand) - 1 >= -shift) {
                return estimate;
            }
            continue;
        }
        // m * 2^(e-s) >= 5^s with s = estimate > 0.
        const u128 power = powers_of_five[static_cast<std::size_t>(estimate)];
        const int shift = value.exponent - estimate;
        if (shift >= 0) {
            if (bit_length(value.significand) + shift > 127 ||
                (static_cast<u128>(value.significand) << shift) >= power) {
                return estimate;
            }
        } else if (static_cast<u128>(value.significand) >= (power << -shift)) {
            return estimate;
        }
    }
}

struct RoundedDigits {
    u64 digits;          // exactly `count` decimal digits
    int leading_exponent;  // value ~ d1.d2... * 10^leading_exponent
};

RoundedDigits round_to_digits(SingleParts value, int leading_exponent, int count) {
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
