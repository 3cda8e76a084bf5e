// Extended precision: numbers with a 64-bit significand, the natural
// logarithm and the arctangent of a double correctly rounded to them, and the
// two roundings that leave them (to a single; a product with a single to a
// double).
//
// Extended holds significand * 2^exponent with the significand's top bit set
// (bit 63), or zero (significand 0), or an infinity; the sign is apart. It
// spans far more than any log or atan of a double needs.
//   extended_log(1)        -> +0
//   extended_log(2)        -> 0xB17217F7D1CF79AC * 2^-64 (ln 2 to nearest)
//   extended_log(+inf)     -> +inf
//   extended_atan(-0)      -> -0
//   extended_atan(+inf)    -> 0xC90FDAA22168C235 * 2^-63 (pi/2 to nearest)
//   round_to_single(extended_log(2))     -> 0x3F317218 (0.6931472)
//   round_product_to_double(x, f)        -> x * f rounded once to 53 bits
//
// The log and the atan are computed with words of 64 bits: the argument is
// reduced by a table (ln(1 + k/128), atan(k/128)), the rest goes through the
// series of atanh or atan, all in a binary floating point of 2 words (128
// bits; multiword_float.h). Its result is within 2^-119 of the true value,
// relatively (2^8 units in the last of its 128 bits); where that is not
// enough to tell on which side of a rounding midpoint the true value lies,
// the computation runs again with 4 and then 6 words (no double is known to
// need more; extended_math_internal.h shows each step to the tests). The
// result is the true value rounded to nearest, ties to even: the log of a
// double other than 1 and the atan of one other than 0 are irrational, so
// never a tie.
// log takes positive arguments, subnormal ones too, and +inf; atan takes every
// argument but NaN. Their callers check the domain (see checked_math.h).
#pragma once

#include <cstdint>

namespace hairpin {

struct Extended {
    std::uint64_t significand = 0;  // bit 63 set unless zero
    int exponent = 0;               // value = significand * 2^exponent
    bool negative = false;
    bool infinite = false;
};

Extended extended_log(double argument);
Extended extended_atan(double argument);

// One rounding to the nearest single, ties to even: subnormal results keep
// the bits the single has room for, results from 2^128 up (after rounding)
// are infinite.
float round_to_single(Extended value);

// One rounding to the nearest double, ties to even, as round_to_single.
double round_to_double(Extended value);

// The exact value of a double (every double fits in 64 bits).
Extended extended_from_double(double value);

// extended * factor rounded once to double: the exact product of the 64-bit
// and the 24-bit significands, one rounding to 53 bits (fewer where the
// result is subnormal), ties to even; infinite where it overflows. A zero or
// infinite operand gives what IEEE multiplication gives (0 * inf is NaN).
double round_product_to_double(Extended extended, float factor);

}  // namespace hairpin
