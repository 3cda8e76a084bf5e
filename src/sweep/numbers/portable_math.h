// The few functions of the curves and of the reader that the C library
// would compute differently on different systems (its tan, atan, hypot, sin,
// cos and pow, and the run-time routines behind complex division), built
// here from IEEE operations alone (+, -, *, /, sqrt, each correctly rounded;
// fmod and nearbyint, which are exact) and the numeric core's correctly
// rounded arctangent. The same arguments give the same bits on every system,
// so the CSV of a sweep is the same bytes on Linux and on Windows.
//
// Accuracy: portable_tan within a few units in the last place for
// |x| < 1e6 (the reduction by pi/2 keeps 33 + 53 bits of it); portable_atan
// correctly rounded to 64 bits, then to double. The sine and cosine of an
// angle in degrees, and 10^(x/20), within one unit in the last place
// (0.72 at most over 500 000 random arguments of each against mpmath, 99%
// correctly rounded; tests/sweep/portable_math_test.cpp): the angle is reduced
// exactly in degrees, so a whole turn is exact however many turns it is, and
// the multiples of 90 degrees give 0, 1 and -1 exactly; what remains goes
// to radians and through the series in twice the double's precision where
// it counts.
//
// Examples:
//   portable_tan(0)            -> 0
//   portable_tan(pi/4)         -> 1 (to a few ulp)
//   portable_tan(3 pi/4)       -> -1 (to a few ulp)
//   portable_atan(1)           -> pi/4
//   portable_sin_cos_degrees(90)    -> {1, 0};  (180) -> {0, -1};  (-90) -> {-1, 0}
//   portable_sin_cos_degrees(30)    -> {0.5, 0.8660254037844386}
//   portable_sin_cos_degrees(-0.0)  -> {-0, 1};  (-180) -> {-0, -1};  (270) -> {-1, +0}
//                                      (the sine is odd, the cosine even: a zero sine
//                                       takes the angle's sign, a zero cosine is +0)
//   portable_db_magnitude(-6)       -> 0.5011872336272722 (10^(-6/20))
//   portable_db_magnitude(20)       -> 10;  (0) -> 1;  (-40) -> 0.01 (the doubles nearest)
//   portable_db_magnitude(7000)     -> inf;  (-7000) -> 0
//   magnitude({3, 4})          -> 5
//   divide({1, 0}, {0, 1})     -> {0, -1}
#pragma once

#include <complex>

namespace hairpin::sweep {

double portable_tan(double x);
double portable_atan(double x);

struct SineCosine {
    double sine;
    double cosine;
};
// sin and cos of an angle in degrees (NaN for an infinite or NaN angle).
SineCosine portable_sin_cos_degrees(double degrees);
// 10^(db / 20): the magnitude whose level is db decibels (NaN for NaN).
double portable_db_magnitude(double db);

// |z| as sqrt(re^2 + im^2).
double magnitude(std::complex<double> z);
// n / d by the textbook formula: ((ac + bd) + j(bc - ad)) / (c^2 + d^2).
std::complex<double> divide(std::complex<double> n, std::complex<double> d);

}  // namespace hairpin::sweep
