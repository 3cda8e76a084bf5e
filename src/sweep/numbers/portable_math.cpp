#include "sweep/numbers/portable_math.h"

#include <cmath>
#include <limits>

#include "numeric/extended_math.h"

namespace hairpin::sweep {

double portable_tan(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    // x = k pi/2 + y with |y| <= pi/4; pi/2 in two parts, the first of 33
    // bits so that k * part is exact for |k| < 2^20.
    constexpr double two_over_pi = 6.36619772367581382433e-01;
    constexpr double pio2_high = 1.57079632673412561417e+00;
    constexpr double pio2_low = 6.07710050650619224932e-11;
    const double k = std::nearbyint(x * two_over_pi);
    const double y = (x - k * pio2_high) - k * pio2_low;
    // sin y and cos y by their series, nested from the 12th term inwards;
    // the first neglected term is below 2^-80 of the result.
    const double y2 = y * y;
    double s = 1.0;
    double c = 1.0;
    for (int n = 12; n >= 1; --n) {
        s = 1.0 - y2 / ((2.0 * n) * (2.0 * n + 1.0)) * s;
        c = 1.0 - y2 / ((2.0 * n - 1.0) * (2.0 * n)) * c;
    }
    const double sine = y * s;
    const bool odd = std::fmod(k, 2.0) != 0.0;
    return odd ? -c / sine : sine / c;
}

double portable_atan(double x) { return round_to_double(extended_atan(x)); }

double magnitude(std::complex<double> z) { return std::sqrt(z.real() * z.real() + z.imag() * z.imag()); }

std::complex<double> divide(std::complex<double> n, std::complex<double> d) {
    const double a = n.real(), b = n.imag(), c = d.real(), e = d.imag();
    const double denominator = c * c + e * e;
    return {(a * c + b * e) / denominator, (b * c - a * e) / denominator};
}

}  // namespace hairpin::sweep
