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
// correctly rounded to 64 bits, then to double; portable_log (the natural
// logarithm, of x > 0) likewise. The sine and cosine of an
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
//   portable_log(1)            -> 0;  portable_log(e) -> 1 (to an ulp: e is rounded)
//   magnitude({3, 4})          -> 5
//   divide({1, 0}, {0, 1})     -> {0, -1}
#pragma once

#include <complex>

namespace hairpin::sweep {

double portable_tan(double x);
double portable_atan(double x);
double portable_log(double x);

struct SineCosine {
    double sine = 0.0;
    double cosine = 1.0;
};
// sin and cos of an angle in degrees (NaN for an infinite or NaN angle).
SineCosine portable_sin_cos_degrees(double degrees);
// 10^(db / 20): the magnitude whose level is db decibels (NaN for NaN).
double portable_db_magnitude(double db);

// |z| as sqrt(re^2 + im^2).
double magnitude(std::complex<double> z);
// n / d by the textbook formula: ((ac + bd) + j(bc - ad)) / (c^2 + d^2).
std::complex<double> divide(std::complex<double> n, std::complex<double> d);

// --- exp, sine and cosine of radians, tanh of a complex (the feed line) ---
// Built from IEEE operations alone, as the functions above: the same bits on
// every system.
//
// portable_exp: x = k ln 2 + r with |r| <= ln 2 / 2 (ln 2 in two parts, the
// first of 32 bits, so that k times it is exact), e^r by its series, times
// 2^k by exact multiplications; within 1 ulp (against mpmath on a sample),
// 0 below -745.2, infinite above 709.8.
// portable_sine_cosine: the reduction by pi/2 and the series of portable_tan,
// then the quadrant; within 2 ulp of each (against mpmath on a sample,
// |x| < 1e5), plus the reduction's absolute error, about |x| 2^-86, which
// shows only in a value near 0 (x near a multiple of pi/2).
// portable_tanh(a + jb) = (sinh a cosh a + j sin b cos b) / (sinh^2 a + cos^2 b),
// a sum of two squares below and no difference of near-equal terms anywhere
// (sinh by its series where |a| < 1), so each part is within 6 ulp of its
// own value (against mpmath on a sample), plus the reduction's error in b
// times |1 - tanh^2|, which shows only near a pole or a zero of tan b with
// a small: a lossless quarter or half wave. For |a| >= 20 the real part is
// +-1 (correctly rounded) and the imaginary part 4 sin b cos b e^-2|a|.
//
// Examples:
//   portable_exp(0) -> 1;  portable_exp(1) -> 2.718281828459045 (e, to an ulp)
//   portable_exp(-800) -> 0;  portable_exp(710) -> infinity
//   portable_sine_cosine(0) -> {0, 1}
//   portable_sine_cosine(pi/2) -> {1, 6.123233995736766e-17} (pi/2 as a double is below pi/2)
//   portable_tanh({0, 0.5}) -> {0, tan 0.5};  portable_tanh({0.5, 0}) -> {tanh 0.5, 0}
//   portable_tanh({1, 1}) -> {1.0839233273386946, 0.27175258531951174}
double portable_exp(double x);

SineCosine portable_sine_cosine(double x);

std::complex<double> portable_tanh(std::complex<double> z);

}  // namespace hairpin::sweep
