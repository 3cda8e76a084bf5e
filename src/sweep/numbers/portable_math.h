// The few functions of the curves that the C library would compute
// differently on different systems (its tan, atan and hypot, and the run-time
// routines behind complex division), built here from IEEE operations alone
// (+, -, *, /, sqrt, each correctly rounded) and the numeric core's correctly
// rounded arctangent. The same arguments give the same bits on every system,
// so the CSV of a sweep is the same bytes on Linux and on Windows.
//
// Accuracy: portable_tan within a few units in the last place for
// |x| < 1e6 (the reduction by pi/2 keeps 33 + 53 bits of it); portable_atan
// correctly rounded to 64 bits, then to double.
//
// Examples:
//   portable_tan(0)            -> 0
//   portable_tan(pi/4)         -> 1 (to a few ulp)
//   portable_tan(3 pi/4)       -> -1 (to a few ulp)
//   portable_atan(1)           -> pi/4
//   magnitude({3, 4})          -> 5
//   divide({1, 0}, {0, 1})     -> {0, -1}
#pragma once

#include <complex>

namespace hairpin::sweep {

double portable_tan(double x);
double portable_atan(double x);

// |z| as sqrt(re^2 + im^2).
double magnitude(std::complex<double> z);
// n / d by the textbook formula: ((ac + bd) + j(bc - ad)) / (c^2 + d^2).
std::complex<double> divide(std::complex<double> n, std::complex<double> d);

}  // namespace hairpin::sweep
