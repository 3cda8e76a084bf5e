#include "references.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace hairpin::reference {
namespace {

constexpr std::size_t width = 15;

void right_justify(const char* text, std::size_t length, std::size_t field_width, char* field) {
    std::memset(field, ' ', field_width - length);
    std::memcpy(field + (field_width - length), text, length);
}

// The fixed form from its seven digits and k (value = 0.d1...d7 * 10^k,
// 0 <= k <= 7), after whatever sign `text` already holds.
void fixed_field(char* text, std::size_t length, const char digits[7], int k, char* field) {
    if (k == 0) {
        text[length++] = '0';
        text[length++] = '.';
    }
    for (int index = 0; index < 7; ++index) {
        if (index == k && k != 0) text[length++] = '.';
        text[length++] = digits[index];
    }
    if (k == 7) text[length++] = '.';
    right_justify(text, length, 11, field);
    std::memset(field + 11, ' ', 4);
}

// The library call runs in the rounding mode asked for; everything else in
// this file computes in round-to-nearest, and so does the code under test.
template <typename Conversion>
auto rounded(int mode, Conversion conversion) {
    std::fesetround(mode);
    const auto result = conversion();
    std::fesetround(FE_TONEAREST);
    return result;
}

double strtod_rounded(const char* text, int mode) {
    return rounded(mode, [text] { return std::strtod(text, nullptr); });
}

float strtof_rounded(const char* text, int mode) {
    return rounded(mode, [text] { return std::strtof(text, nullptr); });
}

}  // namespace

void real_field(float value, char* field) {
    if (std::isnan(value)) {
        std::memcpy(field, " NaN", 4);
        std::memset(field + 4, ' ', width - 4);
        return;
    }
    const bool negative = std::signbit(value);
    if (std::isinf(value)) {
        const char* word = negative ? " -Infinity" : " Infinity";
        const std::size_t length = std::strlen(word);
        std::memcpy(field, word, length);
        std::memset(field + length, ' ', width - length);
        return;
    }
    if (value == 0.0f) {
        right_justify("0.0000000E+00", 13, width, field);
        return;
    }

    const double magnitude = std::fabs(static_cast<double>(value));
    char text[40];
    std::size_t length = 0;
    if (negative) text[length++] = '-';

    // Below 0.09 the seven rounded digits stay below 0.1, and from 1.1e7 on
    // they stay at or above 10^7: the exponent form, without asking.
    if (magnitude >= 0.09 && magnitude < 1.1e7) {
        char seven[32];  // d.dddddde+XX
        std::snprintf(seven, sizeof seven, "%.6e", magnitude);
        const int k = std::atoi(seven + 9) + 1;  // value = 0.d1...d7 * 10^k
        if (k >= 0 && k <= 7) {
            const char digits[7] = {seven[0], seven[2], seven[3], seven[4], seven[5], seven[6], seven[7]};
            fixed_field(text, length, digits, k, field);
            return;
        }
    }

    char eight[40];  // d.ddddddde+XX
    const int printed = std::snprintf(eight, sizeof eight, "%.7e", magnitude);
    std::memcpy(text + length, eight, 9);
    length += 9;
    text[length++] = 'E';
    // The library writes at least two exponent digits; singles never need three.
    std::memcpy(text + length, eight + 10, static_cast<std::size_t>(printed - 10));
    length += static_cast<std::size_t>(printed - 10);
    if (length > width) throw std::logic_error("exponent with more than two digits");
    right_justify(text, length, width, field);
}

namespace {

// 10^n for 0 <= n <= 22: exact doubles (5^22 < 2^53).
constexpr int exact_powers = 22;
constexpr double powers_of_ten[exact_powers + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// x * 10^scale for |scale| <= 66, each step one correctly rounded operation
// with an exact power: at most three roundings, a relative error below
// 2^-51.
double scaled(double x, int scale) {
    if (scale >= 0) {
        for (; scale > exact_powers; scale -= exact_powers) x *= powers_of_ten[exact_powers];
        return x * powers_of_ten[scale];
    }
    for (scale = -scale; scale > exact_powers; scale -= exact_powers) x /= powers_of_ten[exact_powers];
    return x / powers_of_ten[scale];
}

struct FastDigits {
    bool decided;
    std::uint64_t digits;  // exactly `count` digits
    int leading_exponent;  // value ~ d1.d2... * 10^leading_exponent
};

// The magnitude rounded to `count` (7 or 8) significant digits, or
// undecided when the scaled value lies within a margin of a half or of a
// decade edge. The scaled value is below 10^8, so its error is below 5e-8,
// far inside the margins.
FastDigits round_fast(double magnitude, int count) {
    const double low = powers_of_ten[count - 1];
    const double high = powers_of_ten[count];
    // floor(log10(2) * binary exponent): at most one below the answer; the
    // loop corrects that.
    int leading = (std::ilogb(magnitude) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const double s = scaled(magnitude, count - 1 - leading);
        if (std::fabs(s - high) < 1e-3 || std::fabs(s - low) < 1e-3) break;
        if (s < low) {
            --leading;
            continue;
        }
        if (s >= high) {
            ++leading;
            continue;
        }
        const auto whole = static_cast<std::uint64_t>(s);
        const double fraction = s - static_cast<double>(whole);  // exact
        if (std::fabs(fraction - 0.5) < 1e-6) break;
        std::uint64_t digits = whole + (fraction > 0.5 ? 1 : 0);
        if (static_cast<double>(digits) == high) {
            digits /= 10;
            ++leading;
        }
        return {true, digits, leading};
    }
    return {false, 0, 0};
}

void write_digits(std::uint64_t digits, int count, char* out) {
    for (int index = count - 1; index >= 0; --index) {
        out[index] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
}

}  // namespace

void real_field_fast(float value, char* field) {
    if (!std::isfinite(value) || value == 0.0f) {
        real_field(value, field);
        return;
    }
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(static_cast<double>(value));
    char text[24];
    std::size_t length = 0;
    if (negative) text[length++] = '-';
    if (magnitude >= 0.09 && magnitude < 1.1e7) {
        const FastDigits seven = round_fast(magnitude, 7);
        if (!seven.decided) {
            real_field(value, field);
            return;
        }
        const int k = seven.leading_exponent + 1;
        if (k >= 0 && k <= 7) {
            char digits[7];
            write_digits(seven.digits, 7, digits);
            fixed_field(text, length, digits, k, field);
            return;
        }
    }
    const FastDigits eight = round_fast(magnitude, 8);
    if (!eight.decided) {
        real_field(value, field);
        return;
    }
    char digits[8];
    write_digits(eight.digits, 8, digits);
    text[length++] = digits[0];
    text[length++] = '.';
    std::memcpy(text + length, digits + 1, 7);
    length += 7;
    const int exponent = eight.leading_exponent;
    text[length++] = 'E';
    text[length++] = exponent < 0 ? '-' : '+';
    text[length++] = static_cast<char>('0' + std::abs(exponent) / 10);
    text[length++] = static_cast<char>('0' + std::abs(exponent) % 10);
    right_justify(text, length, width, field);
}

int compare_with(const char* c_text, double point) {
    const double down = strtod_rounded(c_text, FE_DOWNWARD);
    const double up = strtod_rounded(c_text, FE_UPWARD);
    if (down == up) return down < point ? -1 : (down > point ? 1 : 0);
    // The exact value lies strictly between two neighbouring doubles.
    if (down >= point) return 1;
    if (up <= point) return -1;
    throw std::logic_error("directed conversions do not bracket the value");
}

SingleReference nearest_single(bool negative, const char* c_text) {
    auto signed_result = [negative](float magnitude, SingleReference::Kind kind) {
        SingleReference result;
        result.value = negative ? -magnitude : magnitude;
        result.kind = kind;
        return result;
    };
    // (FLT_MAX + 2^128) / 2 = 2^128 - 2^103 and 2^-150: both exact doubles.
    const double overflow_midpoint = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (compare_with(c_text, overflow_midpoint) >= 0) {
        SingleReference result;
        result.out_of_range = true;
        result.kind = SingleReference::Kind::overflow;
        return result;
    }
    const double half_smallest_subnormal = std::ldexp(1.0, -150);
    const float down = strtof_rounded(c_text, FE_DOWNWARD);
    if (compare_with(c_text, half_smallest_subnormal) <= 0) {
        const bool is_zero = compare_with(c_text, 0.0) == 0;
        return signed_result(0.0f, is_zero ? SingleReference::Kind::exact : SingleReference::Kind::zero_by_rule);
    }
    const float up = strtof_rounded(c_text, FE_UPWARD);
    if (down == up) return signed_result(down, SingleReference::Kind::exact);
    if (std::isinf(up)) return signed_result(down, SingleReference::Kind::rounded);  // below the overflow midpoint

    const double midpoint = (static_cast<double>(down) + static_cast<double>(up)) / 2;  // exact
    const int side = compare_with(c_text, midpoint);
    if (side < 0) return signed_result(down, SingleReference::Kind::rounded);
    if (side > 0) return signed_result(up, SingleReference::Kind::rounded);
    if (midpoint < static_cast<double>(FLT_MIN)) return signed_result(up, SingleReference::Kind::tie_away);
    std::uint32_t down_bits = 0;
    std::memcpy(&down_bits, &down, sizeof down);
    return signed_result((down_bits & 1) == 0 ? down : up, SingleReference::Kind::tie_to_even);
}

ExactDecimal exact_decimal(double value) {
    ExactDecimal result;
    if (value == 0.0) return result;
    // A double has at most 767 significant decimal digits; the library
    // prints them all exactly when asked for enough.
    static thread_local char text[900];
    std::snprintf(text, sizeof text, "%.800e", std::fabs(value));
    const char* exponent = std::strchr(text, 'e');
    result.digits.push_back(text[0]);
    result.digits.append(text + 2, static_cast<std::size_t>(exponent - (text + 2)));
    while (!result.digits.empty() && result.digits.back() == '0') result.digits.pop_back();
    result.leading_exponent = std::atoi(exponent + 1) + 1;
    return result;
}

}  // namespace hairpin::reference
