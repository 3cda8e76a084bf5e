#include "sweep/numbers/portable_math.h"

#include <cmath>
#include <cstdint>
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
    // k is odd (fmod(k, 2) != 0) only below 2^53, where it is an exact
    // integer; the parity of its integer is much cheaper than fmod.
    const bool odd = std::abs(k) < 0x1p53 && (static_cast<std::int64_t>(k) & 1) != 0;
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

// --- exp, sine and cosine of radians, tanh of a complex (the feed line) ---

namespace hairpin::sweep {

double portable_exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.8) return std::numeric_limits<double>::infinity();
    if (x < -745.2) return 0.0;
    // x = k ln 2 + r with |r| <= ln 2 / 2; ln 2 in two parts, the first of
    // 32 bits so that k * part is exact for |k| < 2^21, and x - k * part is
    // exact too (the two are within a factor of 2 of each other).
    constexpr double one_over_ln2 = 1.4426950408889634;
    constexpr double ln2_high = 6.93147180369123816490e-01;  // 0x1.62e42feep-1
    constexpr double ln2_low = 1.9082149292705877e-10;
    const double k = std::nearbyint(x * one_over_ln2);
    const double r = (x - k * ln2_high) - k * ln2_low;
    // e^r by its series, nested from the 17th term inwards; the first
    // neglected term is below 2^-80 of the result.
    double s = 1.0;
    for (int n = 17; n >= 1; --n) s = 1.0 + r / n * s;
    // Times 2^k in two exact powers of two (each within the normal range),
    // so that a result near the ends rounds once, as IEEE multiplication does.
    // (2^e for a normal e is exact from ldexp on every system.)
    const auto power_of_two = [](int e) { return std::ldexp(1.0, e); };
    const int whole = static_cast<int>(k);
    const int half = whole / 2;
    return s * power_of_two(half) * power_of_two(whole - half);
}

SineCosine portable_sine_cosine(double x) {
    if (!std::isfinite(x)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    // The reduction of portable_tan: x = k pi/2 + y with |y| <= pi/4.
    constexpr double two_over_pi = 6.36619772367581382433e-01;
    constexpr double pio2_high = 1.57079632673412561417e+00;
    constexpr double pio2_low = 6.07710050650619224932e-11;
    const double k = std::nearbyint(x * two_over_pi);
    const double y = (x - k * pio2_high) - k * pio2_low;
    const double y2 = y * y;
    double s = 1.0;
    double c = 1.0;
    for (int n = 12; n >= 1; --n) {
        s = 1.0 - y2 / ((2.0 * n) * (2.0 * n + 1.0)) * s;
        c = 1.0 - y2 / ((2.0 * n - 1.0) * (2.0 * n)) * c;
    }
    const double sine = y * s;
    // sin and cos of k pi/2 + y by the quadrant, k mod 4.
    double quadrant = std::fmod(k, 4.0);
    if (quadrant < 0.0) quadrant += 4.0;
    if (quadrant == 0.0) return {sine, c};
    if (quadrant == 1.0) return {c, -sine};
    if (quadrant == 2.0) return {-sine, -c};
    return {-c, sine};
}

std::complex<double> portable_tanh(std::complex<double> z) {
    const double a = z.real();
    const SineCosine b = portable_sine_cosine(z.imag());
    const double magnitude_a = std::fabs(a);
    if (magnitude_a >= 20.0) {
        // tanh a and coth a both round to 1 here; sinh^2 a + cos^2 b is
        // e^2|a| / 4 to far below an ulp.
        const double small = portable_exp(-magnitude_a);
        return {std::copysign(1.0, a), 4.0 * (b.sine * b.cosine) * small * small};
    }
    double sinh_a = 0.0;
    double cosh_a = 1.0;
    if (magnitude_a < 1.0) {
        // Both by their series, nested from the 12th term inwards (the first
        // neglected term is below 2^-70 of the result): no cancellation for
        // a small a, as e^a - e^-a would have.
        const double a2 = a * a;
        double s = 1.0;
        double c = 1.0;
        for (int n = 12; n >= 1; --n) {
            s = 1.0 + a2 / ((2.0 * n) * (2.0 * n + 1.0)) * s;
            c = 1.0 + a2 / ((2.0 * n - 1.0) * (2.0 * n)) * c;
        }
        sinh_a = a * s;
        cosh_a = c;
    } else {
        // e^-|a| is at most e^-1 of e^|a|: the difference loses under a bit.
        const double e = portable_exp(magnitude_a);
        const double inverse = 1.0 / e;
        sinh_a = std::copysign((e - inverse) / 2.0, a);
        cosh_a = (e + inverse) / 2.0;
    }
    const double denominator = sinh_a * sinh_a + b.cosine * b.cosine;
    return {sinh_a * cosh_a / denominator, b.sine * b.cosine / denominator};
}

}  // namespace hairpin::sweep
