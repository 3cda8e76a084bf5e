/*
 * Evaluates the header's open-line model of the driven element: the mean characteristic impedance
 * Zc from the element's length and a mean radius, and from Zc the reactance rate at one frequency.
 */
#include "sweep/model/element_line.h"

#include <cmath>

#include "sweep/numbers/portable_math.h"

namespace hairpin::sweep {
namespace {

constexpr double mu0_c_over_pi = 4e-7 * 299792458.0;
constexpr double pi = 3.141592653589793;

}  // namespace

double element_line_impedance_ohm(double length_m, double tube_m, double feed_m) {
    // sqrt(tube feed) / 2 equals sqrt((tube / 2)(feed / 2)), the geometric mean of the two radii.
    const double radius = std::sqrt(tube_m * feed_m) / 2.0;
    return mu0_c_over_pi * (portable_log(length_m / radius) - 1.0);
}

double element_reactance_rate(double length_m, double tube_m, double feed_m, double frequency_hz) {
    const double k = 2.0 * pi * frequency_hz / 299792458.0;
    // The portable sine takes degrees, so k h in radians is converted first.
    const double sine = portable_sin_cos_degrees(k * length_m / 2.0 * (180.0 / pi)).sine;
    return element_line_impedance_ohm(length_m, tube_m, feed_m) * k / (2.0 * sine * sine);
}

}  // namespace hairpin::sweep
