#include "sweep/numbers/number_text.h"

#include <charconv>
#include <cmath>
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

template <typename Real>
NumberFault read_as(std::string_view text, Real& value) {
    // One '+' is dropped unless a sign follows it ("+-1" stays malformed).
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::invalid_argument || result.ptr != text.data() + text.size()) {
        return NumberFault::malformed;
    }
    if (result.ec == std::errc::result_out_of_range) return NumberFault::out_of_range;
    if (!std::isfinite(value)) return NumberFault::not_finite;
    return NumberFault::none;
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
