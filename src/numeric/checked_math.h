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
// "Extended" is the 64-bit-significand result of extended_math.h, the same
// bits on every machine; it keeps that precision until the next operation
// rounds it (round_product_to_double) or round_to_single rounds it once.
//   checked_log(199)  -> {0xA962C0CCBE6C3130 * 2^-61 (ln 199 to 64 bits)}
//   checked_log(-0)   -> {0, SING}
//   checked_atan(nan) -> {0, DOMAIN}
#pragma once

#include "numeric/extended_math.h"

namespace hairpin {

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

}  // namespace hairpin
