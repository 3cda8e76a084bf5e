// decimal_conversion.h through the C library's strtod and strtof, for a C++
// library without a floating-point std::from_chars (libc++ 14). A double of
// at most 15 significant digits and a power of ten within 10^+-22 is made
// without strtod, by one multiplication or division of two exact doubles,
// which rounds once and so gives strtod's bits (the sweeps' numbers are of
// that kind; the WebAssembly C library's strtod works in 128-bit software
// floating point and cost a tenth of a large sweep's run). The text has
// passed the grammar check, so neither white space, a '+', hexadecimal nor an
// infinity reaches them, and the whole text is the number. errno is not
// used: C libraries differ on it (glibc sets ERANGE for every subnormal
// result); out of range is decided from the result itself, as from_chars
// decides it.
#include "sweep/numbers/decimal_conversion.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace hairpin::sweep {
namespace {

// A digit other than 0 before the exponent: the decimal is not zero.
bool names_non_zero(std::string_view text) {
    for (const char c : text) {
        if (c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return true;
    }
    return false;
}

template <typename Real>
DecimalConversion verdict(std::string_view text, Real value) {
    if (std::isinf(value) || (value == 0 && names_non_zero(text))) return DecimalConversion::out_of_range;
    return DecimalConversion::done;
}

// The text as digits times a power of ten, when its digits after the
// leading zeros are at most 15 (then below 2^53, exact as a double) and
// the power is within +-22 (10^22 is the largest exact power):
// "13.800000" -> 13800000 and -6; "-0.00125" -> -125 and -5.
bool exact_parts(std::string_view text, double& digits, int& power) {
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    std::uint64_t mantissa = 0;
    int significant = 0, after_point = 0;
    bool point = false;
    for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
        if (text[at] == '.') {
            point = true;
            continue;
        }
        if (point) ++after_point;
        if (mantissa == 0 && text[at] == '0') continue;
        if (++significant > 15) return false;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[at] - '0');
    }
    long exponent = 0;
    if (at < text.size()) {
        ++at;
        const bool exponent_negative = text[at] == '-';
        if (text[at] == '-' || text[at] == '+') ++at;
        for (; at < text.size(); ++at) {
            exponent = exponent * 10 + (text[at] - '0');
            if (exponent > 1000) return false;
        }
        if (exponent_negative) exponent = -exponent;
    }
    exponent -= after_point;
    if (mantissa != 0 && (exponent < -22 || exponent > 22)) return false;
    digits = static_cast<double>(mantissa);
    if (negative) digits = -digits;
    power = static_cast<int>(exponent);
    return true;
}

constexpr double exact_powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

DecimalConversion convert_decimal(std::string_view text, double& value) {
    double digits = 0.0;
    int power = 0;
    if (exact_parts(text, digits, power)) {
        if (digits == 0.0) {
            value = digits;
        } else {
            value = power >= 0 ? digits * exact_powers[power] : digits / exact_powers[-power];
        }
        return DecimalConversion::done;
    }
    const std::string terminated(text);
    value = std::strtod(terminated.c_str(), nullptr);
    return verdict(text, value);
}

DecimalConversion convert_decimal(std::string_view text, float& value) {
    const std::string terminated(text);
    value = std::strtof(terminated.c_str(), nullptr);
    return verdict(text, value);
}

}  // namespace hairpin::sweep
