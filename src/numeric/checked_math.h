// The session's square root, natural logarithm and arctangent, checked.
//
// Each takes its argument as a double and returns a value or the math error
// that ends the run (the caller reports it):
//   sqrt   +0, positive, +inf -> the correctly rounded double; -0 -> -0;
//          negative (-inf too) or NaN -> DOMAIN
//   log    positive finite -> ln x in extended precision; +inf -> +inf;
//          +-0 -> SING; negative (-inf too) or NaN -> DOMAIN
//   atan   finite -> arctan x in extended precision (+-0 -> +-0);
//          +-inf -> +-pi/2; NaN -> DOMAIN
// "Extended" is the platform's 64-bit-significand type where it has one (the
// x87 format of x86-64 Linux and MinGW); the result keeps that precision until
// the next operation rounds it (see round_product_to_double) or a store to a
// single rounds it once.
#pragma once


namespace hairpin {

using Extended = long double;

// Kinds of math error; the report of one is numbered 6200 plus the kind.
enum class MathErrorKind : int { none = 0, domain = 1, singularity = 2 };

template <typename Value>
struct MathResult {
    Value value;
    MathErrorKind error = MathErrorKind::none;
};

MathResult<double> checked_sqrt(double argument);
MathResult<Extended> checked_log(double argument);
MathResult<Extended> checked_atan(double argument);

// extended * factor rounded once to double, as the floating-point unit does
// when it multiplies an extended result by a single at double precision
// control: the exact product, one rounding to 53 bits, ties to even.
double round_product_to_double(Extended extended, float factor);

}  // namespace hairpin
