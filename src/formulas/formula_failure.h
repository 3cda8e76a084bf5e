// How a formula failed: the kind of math error its checked square root,
// logarithm or arctangent met (checked_math.h), and that routine's name as
// the math error report gives it. Every formula's result carries one; a kind
// of none means the formula ran to its end and the routine is "".
//   analyse_match(14.2, 50, 25, -30).failure   -> {none, ""}
//   analyse_match(14.2, 50, -10, -30).failure  -> {domain, "sqrt"}
//   design_loop(-2, 1, 50, WLin).failure       -> {domain, "sqrt"}
//   design_loop(-2, 0, 50, WLin).failure       -> {domain, "log"}
// The caller decides what a failure means: the dialogue ends the run with the
// math error report (kind and routine), hairpin-sweep says which design has
// no result.
#pragma once

#include "numeric/checked_math.h"

namespace hairpin {

// The routines, as the report names them.
inline constexpr const char* sqrt_routine = "sqrt";
inline constexpr const char* log_routine = "log";
inline constexpr const char* atan_routine = "atan";

struct FormulaFailure {
    MathErrorKind kind = MathErrorKind::none;
    const char* routine = "";  // sqrt_routine, log_routine or atan_routine when kind is set

    bool failed() const { return kind != MathErrorKind::none; }
};

}  // namespace hairpin
