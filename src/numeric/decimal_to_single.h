// Conversion of a decimal number text to the single-precision value it names.
//
// The result is the single nearest to the exact decimal value (ties to even),
// with three range rules:
//   - a magnitude at or above the midpoint between the largest finite single
//     and 2^128 is out of range ("3.5e38", "-1e40");
//   - a magnitude not above 2^-150, half the smallest subnormal, is zero with
//     the sign of the text ("1e-50" -> +0, "-1e-50" -> -0);
//   - a magnitude below the smallest normal single rounds on the subnormal
//     grid with ties away from zero.
// Every digit of the text counts, however many there are; the answer is
// exact, decided by big-integer comparison with the midpoints between
// neighbouring singles whenever a quick path cannot prove it.
#pragma once

#include <cstdint>
#include <string_view>

namespace hairpin {

// A decimal number as its pieces: digits before the point, digits after it
// and the decimal exponent (value = sign * integer.fraction * 10^exponent).
// Each digit view holds only the characters '0' to '9'.
struct DecimalText {
    bool negative = false;
    std::string_view integer_digits;
    std::string_view fraction_digits;
    std::int64_t exponent = 0;
};

struct SingleConversion {
    float value = 0.0f;
    bool out_of_range = false;  // magnitude rounds beyond the largest finite single
};

SingleConversion decimal_to_single(const DecimalText& text);

}  // namespace hairpin
