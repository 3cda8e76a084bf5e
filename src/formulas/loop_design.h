// The hairpin loop as a shorted two-wire line: its impedance from the wire
// diameter d and the centre-to-centre spacing S, and the loop length whose
// input reactance is the hairpin reactance XHP. A pure function under the
// match analysis's numeric model; the logarithm and the arctangent keep
// their extended precision until the next operation or store rounds them.
#pragma once

#include "numeric/checked_math.h"

namespace hairpin {

inline constexpr float two_wire_factor = 188.365f;  // 0x433C5D71; / pi ~ 59.958 ohms

struct LoopDesign {
    float CoshArg = 0.0f;  // (4 S^2 - 2 d^2) / (2 d^2) = 2 (S/d)^2 - 1
    float ArcCosh = 0.0f;
    float Z0HP = 0.0f;     // line impedance, ohms
    float LoopLen = 0.0f;  // inches
    MathErrorKind error = MathErrorKind::none;
    const char* routine = "";  // "sqrt", "log" or "atan" when error is set
};

LoopDesign design_loop(float d, float S, float XHP, float WLin);

}  // namespace hairpin
