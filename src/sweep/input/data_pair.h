// A Touchstone data pair as the feed-point impedance: the two numbers of a
// 1-port data set (RI: real and imaginary parts; MA: magnitude and angle in
// degrees; DB: 20 log10 of the magnitude and the angle) make the complex
// value of the parameter, which is then S, Z or Y:
//   S:  Za = R0 (1 + S) / (1 - S)
//   Z:  Za = R0 z (normalised, version 1.x) or Z ohms (2.0)
//   Y:  Za = R0 / y (normalised) or 1 / Y (Y in siemens, 2.0)
// with R0 the reference resistance. The angle's sine and cosine and the
// decibels' magnitude come from numbers/portable_math, so that a pair gives
// the same bits on every system, and a multiple of 90 degrees is exact.
//
// Examples (R0 = 50):
//   S RI (0, 0)          -> 50 + 0j
//   S MA (0.5, 90)       -> S = 0.5j exactly: 30 + 40j
//   Z RI (0.5, -0.2)     -> 25 - 10j normalised; 0.5 - 0.2j in ohms
//   Y DB (0, 0)          -> y = 1: 50 + 0j normalised
//   S RI (1, 0)          -> fails: "S = 1: an open circuit, whose impedance is infinite"
//   Y RI (0, 0)          -> fails: "Y = 0: an open circuit, whose impedance is infinite"
//   Z RI (1e307, 0)      -> fails: "the impedance is not finite (out of range near an open circuit)"
#pragma once

#include <string>

#include "sweep/input/sweep_file.h"

namespace hairpin::sweep {

enum class Parameter { s, z, y };
enum class PairFormat { ri, ma, db };

struct PairMeaning {
    Parameter parameter = Parameter::s;
    PairFormat format = PairFormat::ma;
    double reference_ohm = 50.0;
    bool normalised = true;  // Z and Y relative to the reference (version 1.x)
};

// The pair (a, b) as the complex value (re, im) it writes.
void pair_to_complex(PairFormat format, double a, double b, double& re, double& im);

// The point's resistance and reactance from the pair; false and the
// message when the impedance is infinite or not finite.
bool pair_to_impedance(const PairMeaning& meaning, double a, double b, SweepPoint& point, std::string& message);

}  // namespace hairpin::sweep
