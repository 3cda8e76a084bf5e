#include "console/decimal_to_single.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace hairpin {
namespace {

// Significant digits kept exactly. Every midpoint between neighbouring
// singles has at most 113 significant decimal digits, so digits beyond this
// count can only matter as "something non-zero follows", which one extra
// digit 1 records.
constexpr std::size_t kept_digits = 200;

// A non-negative integer of fixed capacity, little-endian 32-bit limbs. Large
// enough for the kept digits times 10^248 times 2^180.
class BigUnsigned {
public:
    void multiply_add(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (int index = 0; index < size_; ++index) {
            const std::uint64_t product = static_cast<std::uint64_t>(limbs_[index]) * factor + carry;
            limbs_[index] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
    }

    void multiply_power_of_ten(std::int64_t power) {
        for (; power >= 9; power -= 9) multiply_add(1000000000u, 0);
        static constexpr std::uint32_t small_powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (power > 0) multiply_add(small_powers[power], 0);
    }

    void shift_left(int bits) {
        if (size_ == 0 || bits == 0) return;
        const int words = bits / 32;
        const int rest = bits % 32;
        if (rest != 0) {
            std::uint32_t carry = 0;
            for (int index = 0; index < size_; ++index) {
                const std::uint32_t limb = limbs_[index];
                limbs_[index] = (limb << rest) | carry;
                carry = limb >> (32 - rest);
            }
            if (carry != 0) limbs_[size_++] = carry;
        }
        if (words != 0) {
            std::memmove(limbs_ + words, limbs_, static_cast<std::size_t>(size_) * sizeof(std::uint32_t));
            std::fill(limbs_, limbs_ + words, 0u);
            size_ += words;
        }
    }

    friend int compare(const BigUnsigned& left, const BigUnsigned& right) {
        if (left.size_ != right.size_) return left.size_ < right.size_ ? -1 : 1;
        for (int index = left.size_ - 1; index >= 0; --index) {
            if (left.limbs_[index] != right.limbs_[index]) return left.limbs_[index] < right.limbs_[index] ? -1 : 1;
        }
        return 0;
    }

private:
    std::uint32_t limbs_[112] = {};
    int size_ = 0;
};

// The significant digits of the text: no leading zeros, at most kept_digits
// (plus a sticky 1), and the decimal exponent of the first one:
// value = 0.d1 d2 d3 ... * 10^leading_exponent.
struct SignificantDigits {
    char digits[kept_digits + 1];
    std::size_t count = 0;
    std::int64_t leading_exponent = 0;
};

SignificantDigits collect_digits(const DecimalText& text) {
    SignificantDigits result;
    std::int64_t position = static_cast<std::int64_t>(text.integer_digits.size());  // point after this many
    bool started = false;
    bool dropped_non_zero = false;
    std::int64_t index = 0;
    auto take = [&](char digit) {
        if (!started) {
            if (digit == '0') {
                ++index;
                return;
            }
            started = true;
            result.leading_exponent = position - index;
        }
        if (result.count < kept_digits) {
            result.digits[result.count++] = digit;
        } else if (digit != '0') {
            dropped_non_zero = true;
        }
        ++index;
    };
    for (char digit : text.integer_digits) take(digit);
    for (char digit : text.fraction_digits) take(digit);
    while (result.count > 0 && result.digits[result.count - 1] == '0') --result.count;
    if (dropped_non_zero) result.digits[result.count++] = '1';
    result.leading_exponent += text.exponent;
    return result;
}

struct SingleParts {
    std::uint32_t significand;  // below 2^24
    int exponent;               // value = significand * 2^exponent
};

SingleParts parts_of(std::uint32_t bits) {
    const std::uint32_t biased = bits >> 23;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (biased == 0) return {fraction, -149};
    return {fraction | 0x800000u, static_cast<int>(biased) - 150};
}

// Compares the exact decimal value with significand * 2^exponent.
class ExactComparison {
public:
    explicit ExactComparison(const SignificantDigits& digits) {
        // value = D * 10^power with D the digits as an integer.
        for (std::size_t index = 0; index < digits.count; index += 9) {
            const std::size_t end = std::min(digits.count, index + 9);
            std::uint32_t chunk = 0;
            std::uint32_t scale = 1;
            for (std::size_t at = index; at < end; ++at) {
                chunk = chunk * 10 + static_cast<std::uint32_t>(digits.digits[at] - '0');
                scale *= 10;
            }
            digits_.multiply_add(scale, chunk);
        }
        const std::int64_t power = digits.leading_exponent - static_cast<std::int64_t>(digits.count);
        if (power >= 0) {
            digits_.multiply_power_of_ten(power);
        } else {
            divisor_power_ = -power;
        }
    }

    // Sign of (decimal value) - significand * 2^exponent.
    int compare_with(std::uint32_t significand, int exponent) const {
        BigUnsigned left = digits_;
        BigUnsigned right;
        right.multiply_add(1, significand);
        right.multiply_power_of_ten(divisor_power_);
        if (exponent >= 0) {
            right.shift_left(exponent);
        } else {
            left.shift_left(-exponent);
        }
        return compare(left, right);
    }

private:
    BigUnsigned digits_;
    std::int64_t divisor_power_ = 0;
};

constexpr std::uint32_t smallest_normal_bits = 0x00800000u;
constexpr std::uint32_t infinity_bits = 0x7F800000u;

// Midpoint between the single `bits` and the next one up, as odd * 2^exponent.
SingleParts upper_midpoint(std::uint32_t bits) {
    const SingleParts parts = parts_of(bits);
    return {2 * parts.significand + 1, parts.exponent - 1};
}

// Midpoint between the single below `bits` (bits > 0) and `bits`.
SingleParts lower_midpoint(std::uint32_t bits) {
    const SingleParts parts = parts_of(bits);
    if (parts.significand == 0x800000u && parts.exponent > -149) {
        return {4 * parts.significand - 1, parts.exponent - 2};  // the step below is half as wide
    }
    return {2 * parts.significand - 1, parts.exponent - 1};
}

// Picks the single nearest to the exact value, starting from a close guess.
// Returns infinity_bits when the value rounds beyond the largest finite single.
std::uint32_t nearest_single_bits(const SignificantDigits& digits, std::uint32_t guess) {
    const ExactComparison exact(digits);
    std::uint32_t bits = std::min(guess, infinity_bits - 1);
    for (;;) {
        const SingleParts upper = upper_midpoint(bits);
        const int above = exact.compare_with(upper.significand, upper.exponent);
        // Below the smallest normal, ties go away from zero; elsewhere to even.
        const bool ties_away = bits + 1 <= smallest_normal_bits;
        if (above > 0 || (above == 0 && (ties_away || (bits & 1) != 0))) {
            ++bits;
            if (bits == infinity_bits) return infinity_bits;
            continue;
        }
        if (bits == 0) return bits;
        const SingleParts lower = lower_midpoint(bits);
        const int below = exact.compare_with(lower.significand, lower.exponent);
        if (below < 0 || (below == 0 && !(bits <= smallest_normal_bits) && (bits & 1) != 0)) {
            --bits;
            continue;
        }
        return bits;
    }
}

float with_sign(float magnitude, bool negative) { return negative ? -magnitude : magnitude; }

}  // namespace

SingleConversion decimal_to_single(const DecimalText& text) {
    const SignificantDigits digits = collect_digits(text);
    if (digits.count == 0) return {with_sign(0.0f, text.negative), false};

    // Clear cases by magnitude alone: 10^39 > the overflow midpoint
    // (~3.4028236e38) and 10^-46 < 2^-150 (~7.0e-46).
    if (digits.leading_exponent > 39) return {with_sign(INFINITY, text.negative), true};
    if (digits.leading_exponent < -45) return {with_sign(0.0f, text.negative), false};

    // Short texts: an integer below 2^24 times or divided by an exact power of
    // ten below 5^10 * 2^10 is one correctly rounded single operation.
    const std::int64_t power = digits.leading_exponent - static_cast<std::int64_t>(digits.count);
    if (digits.count <= 7 && power >= -10 && power <= 10) {
        std::uint32_t whole = 0;
        for (std::size_t index = 0; index < digits.count; ++index) {
            whole = whole * 10 + static_cast<std::uint32_t>(digits.digits[index] - '0');
        }
        static constexpr float exact_powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
        const float value = power >= 0 ? static_cast<float>(whole) * exact_powers[power]
                                       : static_cast<float>(whole) / exact_powers[-power];
        return {with_sign(value, text.negative), false};
    }

    // A guess within an ulp or two from the first 19 digits in extended
    // precision, then the exact walk to the nearest single.
    std::uint64_t leading = 0;
    const std::size_t guess_digits = std::min<std::size_t>(digits.count, 19);
    for (std::size_t index = 0; index < guess_digits; ++index) {
        leading = leading * 10 + static_cast<std::uint64_t>(digits.digits[index] - '0');
    }
    const long double estimate =
        static_cast<long double>(leading) *
        std::pow(10.0L, static_cast<long double>(digits.leading_exponent - static_cast<std::int64_t>(guess_digits)));
    const float guess = static_cast<float>(std::min(estimate, static_cast<long double>(3.4028234663852886e38)));
    const std::uint32_t bits = nearest_single_bits(digits, std::bit_cast<std::uint32_t>(guess));
    if (bits == infinity_bits) return {with_sign(INFINITY, text.negative), true};

    // Not above 2^-150 is zero, even where ties away would give 2^-149.
    if (bits == 1) {
        const ExactComparison exact(digits);
        if (exact.compare_with(1, -150) <= 0) return {with_sign(0.0f, text.negative), false};
    }
    return {with_sign(std::bit_cast<float>(bits), text.negative), false};
}

}  // namespace hairpin
