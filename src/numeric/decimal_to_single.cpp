#include "numeric/decimal_to_single.h"

#include "numeric/single_parts.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace hairpin {
namespace {

// Significant digits kept exactly. Every midpoint between neighbouring
// singles has at most 113 significant decimal digits, so digits beyond this
// count can only matter as "something non-zero follows", which one extra
// digit 1 records.
constexpr std::size_t kept_digits = 200;

// A non-negative integer of fixed capacity, little-endian 32-bit limbs. Large
// enough for the kept digits (and the sticky one) times 10^largest_power
// times 2^largest_shift: the comparisons below multiply by at most 10^246
// (the digits' count less the lowest leading exponent, -45) and shift by at
// most 150 bits (the midpoints' exponents, -150 to 103).
class BigUnsigned {
public:
    static constexpr int capacity = 112;
    static constexpr std::int64_t largest_power = 248;
    static constexpr int largest_shift = 180;
    // log2(10) < 3.322
    static_assert(((kept_digits + 1 + largest_power) * 3322 / 1000 + 1 + largest_shift + 31) / 32 <= capacity);

    void multiply_add(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (int index = 0; index < size_; ++index) {
            const std::uint64_t product = static_cast<std::uint64_t>(limbs_[index]) * factor + carry;
            limbs_[index] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            assert(size_ < capacity);
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
        }
    }

    void multiply_power_of_ten(std::int64_t power) {
        assert(power >= 0 && power <= largest_power);
        for (; power >= 9; power -= 9) multiply_add(1000000000u, 0);
        static constexpr std::uint32_t small_powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (power > 0) multiply_add(small_powers[power], 0);
    }

    void shift_left(int bits) {
        assert(bits >= 0 && bits <= largest_shift);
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
            if (carry != 0) {
                assert(size_ < capacity);
                limbs_[size_++] = carry;
            }
        }
        if (words != 0) {
            assert(size_ + words <= capacity);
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
    std::uint32_t limbs_[capacity] = {};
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
    // The sticky 1 stands behind all kept digits, zeros included; trimming
    // them first would move it up into the value.
    if (dropped_non_zero) {
        result.digits[result.count++] = '1';
    } else {
        while (result.count > 0 && result.digits[result.count - 1] == '0') --result.count;
    }
    result.leading_exponent += text.exponent;
    return result;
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
    const SingleParts parts = single_parts(bits);
    return {2 * parts.significand + 1, parts.exponent - 1};
}

// Midpoint between the single below `bits` (bits > 0) and `bits`.
SingleParts lower_midpoint(std::uint32_t bits) {
    const SingleParts parts = single_parts(bits);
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

// The first 19 significant digits as an integer: value = significand *
// 10^power, exactly unless a non-zero digit was dropped, and then within one
// part in 10^18, since a truncated significand has all 19 digits.
constexpr std::int64_t leading_digits_taken = 19;
struct LeadingDigits {
    std::uint64_t significand = 0;      // 0 when the text has no non-zero digit
    std::int64_t leading_exponent = 0;  // value = 0.d1 d2 d3 ... * 10^leading_exponent
    std::int64_t power = 0;
};

LeadingDigits leading_digits(const DecimalText& text) {
    LeadingDigits result;
    std::int64_t leading_zeros = 0;
    std::int64_t taken = 0;
    auto take = [&](char digit) {
        if (taken == 0 && digit == '0') {
            ++leading_zeros;
        } else if (taken < leading_digits_taken) {
            result.significand = result.significand * 10 + static_cast<std::uint64_t>(digit - '0');
            ++taken;
        }
    };
    for (char digit : text.integer_digits) take(digit);
    for (char digit : text.fraction_digits) take(digit);
    result.leading_exponent = static_cast<std::int64_t>(text.integer_digits.size()) - leading_zeros + text.exponent;
    result.power = result.leading_exponent - taken;
    return result;
}

// Leading exponents (value = 0.d1 d2 ... * 10^e) outside these limits decide
// by magnitude alone: 10^39 > the overflow midpoint (~3.4028236e38) and
// 10^-46 < 2^-150 (~7.0e-46).
constexpr std::int64_t highest_leading_exponent = 39;
constexpr std::int64_t lowest_leading_exponent = -45;

// 10^-64 to 10^38 as the doubles nearest to them (the compiler rounds every
// literal correctly): every power that a value within the single range can
// need with up to 19 significant digits.
constexpr int lowest_power_of_ten = -64;
constexpr double powers_of_ten[] = {
    1e-64, 1e-63, 1e-62, 1e-61, 1e-60, 1e-59, 1e-58, 1e-57, 1e-56, 1e-55,
    1e-54, 1e-53, 1e-52, 1e-51, 1e-50, 1e-49, 1e-48, 1e-47, 1e-46, 1e-45,
    1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35,
    1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25,
    1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15,
    1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5,
    1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
    1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25,
    1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35,
    1e36, 1e37, 1e38,
};
constexpr int highest_power_of_ten = lowest_power_of_ten + static_cast<int>(std::size(powers_of_ten)) - 1;
// power = leading exponent - digits taken (1 to 19)
static_assert(lowest_leading_exponent - leading_digits_taken >= lowest_power_of_ten);
static_assert(highest_leading_exponent - 1 <= highest_power_of_ten);

struct Estimate {
    enum class Outcome { decided, out_of_range, undecided } outcome;
    std::uint32_t bits = 0;  // the magnitude's single, when decided
};

// Only for a value that passed the magnitude checks, whose power is in the
// table.
double estimate_of(const LeadingDigits& leading) {
    assert(leading.power >= lowest_power_of_ten && leading.power <= highest_power_of_ten);
    return static_cast<double>(leading.significand) *
           powers_of_ten[static_cast<std::size_t>(leading.power - lowest_power_of_ten)];
}

// The single from a double estimate of the value, which has three roundings
// (the significand, the power of ten, the product), each within 2^-53 of
// the exact number, plus the one part in 10^18 of a truncated significand:
// the exact value lies within 2^-51 of the estimate, relative, which is less
// than 4 units in the estimate's last place. Where no rounding boundary of
// the single format (a midpoint between neighbouring singles, 2^-150 and
// the overflow threshold among them) lies within 8 units, the exact value
// rounds as the estimate does, and the single is taken from the estimate's
// bits without any rounding by the hardware.
Estimate estimate_single_bits(double estimate) {
    const std::uint64_t estimate_bits = std::bit_cast<std::uint64_t>(estimate);
    const std::int64_t exponent = static_cast<std::int64_t>(estimate_bits >> 52) - 1023;

    if (exponent >= -126) {
        // A normal single: the rounding falls 29 bits into the double fraction.
        const std::uint64_t fraction = estimate_bits & ((std::uint64_t{1} << 52) - 1);
        const std::uint64_t below = fraction & ((std::uint64_t{1} << 29) - 1);
        constexpr std::uint64_t half = std::uint64_t{1} << 28;
        const std::uint64_t distance = below > half ? below - half : half - below;
        if (distance <= 8) return {Estimate::Outcome::undecided};
        const std::uint64_t bits = (static_cast<std::uint64_t>(exponent + 127) << 23) + (fraction >> 29) +
                                   (below > half ? 1 : 0);
        if (bits >= infinity_bits) return {Estimate::Outcome::out_of_range};
        return {Estimate::Outcome::decided, static_cast<std::uint32_t>(bits)};
    }

    // Below the smallest normal: the grid of 2^-149, counted in units of it
    // (exact, and below 2^23).
    const double units = estimate * 0x1p149;
    const auto whole = static_cast<std::uint32_t>(units);
    const double part = units - whole;
    const double distance = part > 0.5 ? part - 0.5 : 0.5 - part;
    if (distance <= units * 0x1p-48) return {Estimate::Outcome::undecided};
    return {Estimate::Outcome::decided, whole + (part > 0.5 ? 1u : 0u)};
}

}  // namespace

SingleConversion decimal_to_single(const DecimalText& text) {
    const LeadingDigits first_digits = leading_digits(text);
    if (first_digits.significand == 0) return {with_sign(0.0f, text.negative), false};

    // Clear cases by magnitude alone.
    if (first_digits.leading_exponent > highest_leading_exponent) return {with_sign(INFINITY, text.negative), true};
    if (first_digits.leading_exponent < lowest_leading_exponent) return {with_sign(0.0f, text.negative), false};

    const double estimate = estimate_of(first_digits);
    const Estimate quick = estimate_single_bits(estimate);
    if (quick.outcome == Estimate::Outcome::out_of_range) return {with_sign(INFINITY, text.negative), true};
    if (quick.outcome == Estimate::Outcome::decided) {
        return {with_sign(std::bit_cast<float>(quick.bits), text.negative), false};
    }

    // Too close to a rounding boundary for the estimate: exact arithmetic on
    // every digit decides.
    const SignificantDigits digits = collect_digits(text);

    // The estimate is within an ulp or two as a guess for the exact walk to
    // the nearest single.
    const float guess = static_cast<float>(std::min(estimate, 3.4028234663852886e38));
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
