// The hairpin loop as a shorted two-wire line: its impedance from the wire
// diameter d and the centre-to-centre spacing S, and the loop length whose
// input reactance is the hairpin reactance XHP. A pure function under the
// match analysis's numeric model; the logarithm and the arctangent keep
// their extended precision until the next operation or store rounds them.
// A math error ends the design where it happens: the failure names it, and
// the quantities not yet computed stay 0.
//   design_loop(0.1, 1, 50, 831.18 [WLin at 14.2 MHz])
//     -> CoshArg 199, ArcCosh 5.986446, Z0HP 358.938, LoopLen 18.30965
//   design_loop(-2, 1, 50, WLin)  -> CoshArg -0.5, failure {domain, "sqrt"}
//   design_loop(-2, 0, 50, WLin)  -> CoshArg -1, failure {domain, "log"}
#pragma once

#include "formulas/formula_failure.h"

namespace hairpin {

inline constexpr float two_wire_factor = 188.365f;  // 0x433C5D71; / pi ~ 59.958 ohms

struct LoopDesign {
    float CoshArg = 0.0f;  // (4 S^2 - 2 d^2) / (2 d^2) = 2 (S/d)^2 - 1
    float ArcCosh = 0.0f;
    float Z0HP = 0.0f;     // line impedance, ohms
    float LoopLen = 0.0f;  // inches
    FormulaFailure failure;  // sqrt, log or atan; the quantities after it are 0
};

LoopDesign design_loop(float d, float S, float XHP, float WLin);

}  // namespace hairpin
