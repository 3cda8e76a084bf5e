// Second opinions on the two exact conversions of the console layer, worked
// out another way than the program does: through the C library's correctly
// rounded decimal conversions (glibc), not through integer arithmetic of our
// own. The exhaustive rendering check, the conversion oracle and the fuzzers
// compare the program against these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hairpin::reference {

// The 15-character report field of a single, from "%.6e" (seven significant
// digits, which decide between the fixed and the exponent form) and "%.7e"
// (the eight digits of the exponent form) of the value widened to double;
// the C library rounds the exact binary value, ties to even. Writes exactly
// 15 characters, no terminator.
void real_field(float value, char* field);

// The same field at a fraction of the cost, for runs over all 2^32 singles:
// the digits come from the value scaled by a power of ten in double
// arithmetic, whose error (below 5e-8 in the last kept digit) is far inside
// the margins it demands; a value whose scaled form lies within 1e-6 of a
// half or near a decade edge is handed to real_field.
void real_field_fast(float value, char* field);

// Where an exact decimal value lies relative to a double: -1 below, 0 equal,
// +1 above. `c_text` is a number in the C library's syntax. Decided by two
// conversions rounded down and up, which bracket the exact value.
int compare_with(const char* c_text, double point);

// The single that a decimal text names under the program's documented
// rules: nearest, ties to even; ties away from zero below the smallest
// normal; zero with the text's sign at or below 2^-150; out of range at or
// above the midpoint between the largest finite single and 2^128.
struct SingleReference {
    bool out_of_range = false;
    float value = 0.0f;
    // What decided it, so that a corpus can show which edges it reached.
    enum class Kind { exact, rounded, tie_to_even, tie_away, zero_by_rule, overflow } kind = Kind::exact;
};
// `c_text` without a sign: digits, an optional point and an exponent "e±n".
SingleReference nearest_single(bool negative, const char* c_text);

// The exact decimal expansion of a finite double (all its digits, trailing
// zeros removed), as significant digits and the decimal exponent of the
// first one: value = 0.d1 d2 ... * 10^leading_exponent. Zero gives no digits.
struct ExactDecimal {
    std::string digits;
    int leading_exponent = 0;
};
ExactDecimal exact_decimal(double value);

}  // namespace hairpin::reference
