#include "sweep/numbers/portable_math.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/extended_math.h"

namespace hairpin::sweep {

namespace {

// x = k pi/2 + y with |y| <= pi/4, and sin y, cos y by their series: pi/2
// in two parts, the first of 33 bits so that k * part is exact for
// |k| < 2^20; the series nested from the 12th term inwards, the first
// neglected term below 2^-80 of the result.
struct QuarterTurns {
    double k;
    double sine, cosine;  // of y
};

QuarterTurns reduce_quarter_turns(double x) {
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
    return {k, y * s, c};
}

}  // namespace

double portable_tan(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    const QuarterTurns q = reduce_quarter_turns(x);
    // k is odd (fmod(k, 2) != 0) only below 2^53, where it is an exact
    // integer; the parity of its integer is much cheaper than fmod.
    const bool odd = std::abs(q.k) < 0x1p53 && (static_cast<std::int64_t>(q.k) & 1) != 0;
    return odd ? -q.cosine / q.sine : q.sine / q.cosine;
}

double portable_atan(double x) { return round_to_double(extended_atan(x)); }

namespace {

// A value as high + low, the low part below half an ulp of the high one:
// twice the double's precision, from IEEE operations alone.
struct Pair {
    double high;
    double low;
};

// a + b exactly, when |a| >= |b| or a is 0.
Pair fast_two_sum(double a, double b) {
    const double sum = a + b;
    return {sum, b - (sum - a)};
}

// a + b exactly, whatever their sizes (Knuth's sum).
Pair two_sum(double a, double b) {
    const double sum = a + b;
    const double b_part = sum - a;
    return {sum, (a - (sum - b_part)) + (b - b_part)};
}

// a as two halves of at most 26 bits each (Veltkamp's split); |a| < 2^995.
Pair split(double a) {
    constexpr double factor = 134217729.0;  // 2^27 + 1
    const double c = factor * a;
    const double high = c - (c - a);
    return {high, a - high};
}

// a * b exactly (Dekker's product), barring overflow and underflow.
Pair two_product(double a, double b) {
    const double product = a * b;
    const Pair x = split(a);
    const Pair y = split(b);
    const double error = ((x.high * y.high - product) + x.high * y.low + x.low * y.high) + x.low * y.low;
    return {product, error};
}

// x * (high + low), the constant given in two parts, as a pair.
Pair times_constant(double x, double high, double low) {
    const Pair product = two_product(x, high);
    return fast_two_sum(product.high, product.low + x * low);
}

// sin and cos of x = high + low radians, |x| <= pi/4 (a little more is
// fine). Each is a leading part that is exact, or nearly, plus a small
// tail, summed in the last operation:
//   sin x = x + x^3 S(x^2),            cos x = (1 - x^2/2) + x^4 C(x^2),
// with the series S and C nested from their 9th term (the first neglected
// is below 2^-70 of the result); the low part of x enters at first order.
SineCosine sin_cos_reduced(Pair x) {
    const double h = x.high;
    const Pair square = two_product(h, h);
    const double z = square.high;
    // sin: x (1 - z/6 (1 - z/20 (1 - ...))) = h - h z t / 6 + low (1 - z/2).
    double t = 1.0;
    for (int n = 9; n >= 2; --n) t = 1.0 - z / ((2.0 * n) * (2.0 * n + 1.0)) * t;
    const double sine_tail = x.low * (1.0 - 0.5 * z) - (h * z) * t / 6.0;
    // cos: 1 - z/2 (1 - z/12 (1 - z/30 (...))) = (1 - z/2) + z^2 u / 24 - low h.
    double u = 1.0;
    for (int n = 9; n >= 3; --n) u = 1.0 - z / ((2.0 * n - 1.0) * (2.0 * n)) * u;
    const Pair lead = fast_two_sum(1.0, -0.5 * square.high);  // 1 - z/2, exactly
    const double cosine_tail = lead.low - 0.5 * square.low + (z * z) * u / 24.0 - x.low * h;
    return {h + sine_tail, lead.high + cosine_tail};
}

// 2^n for -1022 <= n <= 1023, from its bits.
double power_of_two(int n) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

// e^t for t = high + low with |t| below about 745 (the caller bounds it):
// t = k ln 2 + r with |r| <= ln(2)/2; k ln2_high is exact (ln2_high has 32
// bits, |k| < 1100) and so is t - k ln2_high (the two are within a factor 2
// of each other); the low parts, up to 2^-22 with k ln2_low, may outweigh it.
double exp_of_pair(Pair t) {
    constexpr double inverse_ln2 = 0x1.71547652b82fep+0;
    constexpr double ln2_high = 0x1.62e42fee00000p-1;  // ln 2 = high + low
    constexpr double ln2_low = 0x1.a39ef35793c76p-33;
    const double k = std::nearbyint(t.high * inverse_ln2);
    const Pair r = two_sum(t.high - k * ln2_high, t.low - k * ln2_low);
    // e^r = 1 + r + r^2/2 (1 + r/3 (1 + r/4 (...))), nested from the 15th
    // term (the first neglected is below 2^-70); 1 + r exactly as a pair,
    // the low part of r at first order.
    double e = 1.0;
    for (int n = 15; n >= 3; --n) e = 1.0 + r.high / n * e;
    const Pair lead = fast_two_sum(1.0, r.high);
    const double mantissa = lead.high + (lead.low + (r.high * r.high) * 0.5 * e + r.low * (1.0 + r.high));
    // Times 2^k in two exact steps of at most 2^549 each; only the last
    // may round (to a subnormal) or overflow.
    const int half = static_cast<int>(k) / 2;
    return mantissa * power_of_two(half) * power_of_two(static_cast<int>(k) - half);
}

}  // namespace

SineCosine portable_sin_cos_degrees(double degrees) {
    if (!std::isfinite(degrees)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    // |degrees| = 360 m + 90 k + y with |y| <= 45: the remainder of the turn
    // is exact, and so is y (turn and 90 k are multiples of turn's ulp, and
    // y is no larger than turn).
    const double turn = std::fmod(std::fabs(degrees), 360.0);
    const double k = std::nearbyint(turn / 90.0);
    const double y = turn - k * 90.0;
    constexpr double radian_high = 0x1.1df46a2529d39p-6;  // pi/180 = high + low
    constexpr double radian_low = 0x1.5c1d8becdd291p-62;
    const SineCosine reduced = sin_cos_reduced(times_constant(y, radian_high, radian_low));
    // Quadrant k: sin(90k + y) and cos(90k + y) from sin y and cos y; the
    // zeros of the multiples of 90 degrees made +0 (y is +0 there).
    SineCosine result{};
    switch (static_cast<int>(k) % 4) {
        case 0: result = {reduced.sine, reduced.cosine}; break;
        case 1: result = {reduced.cosine, -reduced.sine + 0.0}; break;
        case 2: result = {-reduced.sine + 0.0, -reduced.cosine}; break;
        default: result = {-reduced.cosine, reduced.sine}; break;
    }
    // The sine is odd: a negative angle (-0 too) turns its sign.
    if (std::signbit(degrees)) result.sine = -result.sine;
    return result;
}

double portable_db_magnitude(double db) {
    if (std::isnan(db)) return db;
    // 10^n for a whole n, as a decimal would give it: 10^n exact up to
    // 10^22, 10^-n one correctly rounded division.
    const double tenth_power = db / 20.0;
    if (tenth_power * 20.0 == db && tenth_power == std::nearbyint(tenth_power) && std::fabs(tenth_power) <= 22.0) {
        double exact = 1.0;
        for (int i = 0; i < static_cast<int>(std::fabs(tenth_power)); ++i) exact *= 10.0;
        return tenth_power < 0.0 ? 1.0 / exact : exact;
    }
    // Beyond these the result is infinite or zero (10^(6200/20) > 2^1024,
    // 10^(-6600/20) < 2^-1075).
    if (db > 6200.0) return std::numeric_limits<double>::infinity();
    if (db < -6600.0) return 0.0;
    // 10^(db/20) = e^t, t = db ln(10)/20 in two parts.
    constexpr double ln10_20_high = 0x1.d791c5f888822p-4;  // ln(10)/20 = high + low
    constexpr double ln10_20_low = 0x1.abeeabde89357p-58;
    return exp_of_pair(times_constant(db, ln10_20_high, ln10_20_low));
}

double portable_log(double x) {
    if (!(x > 0.0)) return std::numeric_limits<double>::quiet_NaN();
    return round_to_double(extended_log(x));
}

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
    return exp_of_pair({x, 0.0});
}

SineCosine portable_sine_cosine(double x) {
    if (!std::isfinite(x)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    const QuarterTurns q = reduce_quarter_turns(x);
    const double k = q.k, sine = q.sine, c = q.cosine;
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
