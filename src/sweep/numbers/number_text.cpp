#include "sweep/numbers/number_text.h"

#include "sweep/numbers/decimal_conversion.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace hairpin::sweep {
namespace {

// Plain decimals for the magnitudes of frequencies, impedances and SWRs;
// an exponent only far outside them.
template <typename Real>
std::string shortest_of(Real value) {
    char buffer[64];
    const Real magnitude = std::abs(value);
    const bool plain = magnitude == 0 || (magnitude >= Real(1e-5) && magnitude < Real(1e15));
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

// What a text is, by the grammar of a decimal number (the one std::from_chars
// reads in its general format): an optional '-', then digits with at most one
// '.' and at least one digit, then optionally 'e' or 'E', an optional sign and
// at least one digit; or, after the optional '-', an infinity or a NaN
// ("inf", "infinity", "nan", "nan(" letters, digits and '_' ")"), in any
// case. Checked here, before any conversion, so that every build accepts
// exactly the same texts whatever its conversion (decimal_conversion.h).
enum class TextShape { malformed, decimal, not_finite };

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool same_letters(std::string_view text, std::string_view lower_case) {
    if (text.size() != lower_case.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower_case[i]) return false;
    }
    return true;
}

bool is_not_finite(std::string_view text) {
    if (same_letters(text, "inf") || same_letters(text, "infinity") || same_letters(text, "nan")) return true;
    if (text.size() < 5 || !same_letters(text.substr(0, 4), "nan(") || text.back() != ')') return false;
    for (const char c : text.substr(4, text.size() - 5)) {
        if (!is_digit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '_') return false;
    }
    return true;
}

TextShape shape_of(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') ++at;
    if (is_not_finite(text.substr(at))) return TextShape::not_finite;
    std::size_t digits = 0;
    while (at < text.size() && is_digit(text[at])) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && is_digit(text[at])) ++at, ++digits;
    }
    if (digits == 0) return TextShape::malformed;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        std::size_t exponent_digits = 0;
        while (at < text.size() && is_digit(text[at])) ++at, ++exponent_digits;
        if (exponent_digits == 0) return TextShape::malformed;
    }
    return at == text.size() ? TextShape::decimal : TextShape::malformed;
}

template <typename Real>
NumberFault read_as(std::string_view text, Real& value) {
    // One '+' is dropped unless a sign follows it ("+-1" stays malformed).
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    switch (shape_of(text)) {
        case TextShape::malformed: return NumberFault::malformed;
        case TextShape::not_finite: return NumberFault::not_finite;
        case TextShape::decimal: break;
    }
    if (convert_decimal(text, value) == DecimalConversion::out_of_range) return NumberFault::out_of_range;
    return NumberFault::none;
}

// fixed() for the report's usual numbers, without std::to_chars (whose
// fixed form works through 128-bit products: a library call each on 32-bit
// targets, a sixth of a large sweep's run in the WebAssembly build). When
// the value times 10^decimals is below 2^40, that product is made exactly as
// a double and its rounding error (Dekker's product: no fused operations,
// which -ffp-contract=off guarantees), and the integer nearest to their
// exact sum, ties to even, is the decimal to_chars writes. False, and
// nothing written, for any other value.
bool fixed_by_product(double value, int decimals, std::string& text) {
    static constexpr double scales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    static constexpr std::uint64_t whole_scales[] = {1,      10,      100,      1000,      10000,
                                                     100000, 1000000, 10000000, 100000000, 1000000000};
    if (decimals < 0 || decimals > 9) return false;
    const double magnitude = value < 0 ? -value : value;
    const double scale = scales[decimals];
    // Also false for a NaN; the least magnitude keeps the error's partial
    // products clear of the subnormals.
    if (!(magnitude < 0x1p40 / scale) || (magnitude != 0 && magnitude < 0x1p-900)) return false;
    const double product = magnitude * scale;
    const auto split = [](double x, double& high, double& low) {
        const double c = 134217729.0 * x;  // 2^27 + 1
        high = c - (c - x);
        low = x - high;
    };
    double m_high = 0, m_low = 0, s_high = 0, s_low = 0;
    split(magnitude, m_high, m_low);
    split(scale, s_high, s_low);
    const double error = ((m_high * s_high - product) + m_high * s_low + m_low * s_high) + m_low * s_low;
    // product + error is the exact product; product < 2^40, so |error| is
    // at most 2^-13 and product's fraction is exact.
    std::uint64_t whole = static_cast<std::uint64_t>(product);
    const double fraction = product - static_cast<double>(whole);
    if (fraction >= 0.75) {
        ++whole;
    } else if (fraction >= 0.25) {
        // The difference is exact; the rounded sum has the exact sum's sign,
        // and is zero only on a tie.
        const double above_half = (fraction - 0.5) + error;
        if (above_half > 0 || (above_half == 0 && whole % 2 == 1)) ++whole;
    }
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* at = end;
    std::uint64_t fraction_digits = whole % whole_scales[decimals];
    std::uint64_t integer = whole / whole_scales[decimals];
    for (int i = 0; i < decimals; ++i, fraction_digits /= 10) *--at = static_cast<char>('0' + fraction_digits % 10);
    if (decimals > 0) *--at = '.';
    do {
        *--at = static_cast<char>('0' + integer % 10);
        integer /= 10;
    } while (integer != 0);
    if (value < 0 && whole != 0) *--at = '-';
    text.assign(at, end);
    return true;
}

}  // namespace

std::string shortest(double value) {
    char buffer[32];
    return {buffer, write_shortest(buffer, value)};
}

char* write_shortest(char* first, double value) {
    const double magnitude = std::abs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e15);
    return plain ? std::to_chars(first, first + 32, value, std::chars_format::fixed).ptr
                 : std::to_chars(first, first + 32, value).ptr;
}
std::string shortest(float value) { return shortest_of(value); }

std::string shortest_plain(double value) {
    // Plain, a value as small as the least subnormal takes 1074 digits
    // after the point.
    char buffer[1100];
    const auto format = std::abs(value) < 1e15 ? std::chars_format::fixed : std::chars_format::general;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return {buffer, result.ptr};
}

std::string fixed(double value, int decimals) {
    if (!std::isfinite(value)) return shortest(value);
    if (std::string text; fixed_by_product(value, decimals, text)) return text;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

NumberReading read_number(std::string_view text) {
    NumberReading reading;
    reading.fault = read_as(text, reading.value);
    return reading;
}

std::optional<double> parse_number(std::string_view text) {
    const NumberReading reading = read_number(text);
    if (reading.fault != NumberFault::none) return std::nullopt;
    return reading.value;
}

std::optional<float> parse_single(std::string_view text) {
    float value = 0.0f;
    if (read_as(text, value) != NumberFault::none) return std::nullopt;
    return value;
}

std::string mhz_text(double frequency_hz) {
    std::string text = fixed(frequency_hz / 1e6, 6);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::optional<double> parse_scaled(std::string_view text, int power) {
    const std::optional<double> value = parse_number(text);
    if (!value) return std::nullopt;
    if (power == 0) return value;
    // The exponent is moved in the text, so that the one conversion rounds.
    const std::size_t e = text.find_first_of("eE");
    long exponent = power;
    std::string_view mantissa = text;
    if (e != std::string_view::npos) {
        const std::optional<double> written = parse_number(text.substr(e + 1));
        if (!written || std::abs(*written) > 100000 || *written != static_cast<long>(*written)) {
            return *value * *parse_number("1e" + std::to_string(power));
        }
        exponent += static_cast<long>(*written);
        mantissa = text.substr(0, e);
    }
    return parse_number(std::string(mantissa) + "e" + std::to_string(exponent));
}

}  // namespace hairpin::sweep
