/*
 * Fits R and X near a frequency with least-squares polynomials in a scaled offset u.
 * nearest_points picks the window of points and fit_points fits it; smoothed_impedance chains the
 * two. fit_points scales each offset by the farthest point's distance and factors the powers of u
 * once by QR. That one factorisation is then solved for both R and X. The value at F is the
 * constant term, since u is 0 there. Too few points, a zero reach or a rank-deficient matrix gives
 * nothing instead of a fit.
 */
#include "sweep/analysis/smoothed_impedance.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hairpin::sweep {
namespace {

// One coefficient per power of u from 0 to smooth_order; with order 2, three.
constexpr std::size_t terms = smooth_order + 1;

// Least squares by Householder QR of the columns 1, u, u^2: the
// coefficients for each right-hand side, the columns reduced once.
struct PolynomialFit {
    std::vector<std::array<double, terms>> a;  // the design matrix, reduced in place to R
    // reflectors[k] is the Householder vector for column k, of length m - k and not normalised;
    // solve reapplies them in the same order to each right-hand side.
    std::array<std::vector<double>, terms> reflectors;
    // Cleared when a column has nothing left below its diagonal or a tiny diagonal after
    // reflection; fit_points then returns nothing before any solve.
    bool full_rank = true;

    explicit PolynomialFit(const std::vector<double>& u) : a(u.size()) {
        for (std::size_t i = 0; i < u.size(); ++i) {
            double power = 1.0;
            for (std::size_t k = 0; k < terms; ++k) {
                a[i][k] = power;
                power *= u[i];
            }
        }
        const std::size_t m = u.size();
        for (std::size_t k = 0; k < terms; ++k) {
            double norm = 0.0;
            for (std::size_t i = k; i < m; ++i) norm += a[i][k] * a[i][k];
            norm = std::sqrt(norm);
            // A zero column below the diagonal stops the factorisation, for example when all u are
            // equal so that the powers coincide; the negated test also catches NaN.
            if (!(norm > 0.0)) {
                full_rank = false;
                return;
            }
            // alpha takes the sign opposite to the diagonal, so that v[0] = a[k][k] - alpha adds
            // magnitudes instead of cancelling; the reflection then leaves alpha on the diagonal
            // and zeros below it.
            const double alpha = a[k][k] > 0.0 ? -norm : norm;
            std::vector<double>& v = reflectors[k];
            v.assign(m - k, 0.0);
            for (std::size_t i = k; i < m; ++i) v[i - k] = a[i][k];
            v[0] -= alpha;
            double vv = 0.0;
            for (double x : v) vv += x * x;
            if (!(vv > 0.0)) {
                full_rank = false;
                return;
            }
            // Applies I - 2 v v^T / (v^T v) to columns k onward, rows k onward; earlier columns
            // are already zero there and stay untouched.
            for (std::size_t j = k; j < terms; ++j) {
                double dot = 0.0;
                for (std::size_t i = k; i < m; ++i) dot += v[i - k] * a[i][j];
                const double scale = 2.0 * dot / vv;
                for (std::size_t i = k; i < m; ++i) a[i][j] -= scale * v[i - k];
            }
            if (!(std::abs(a[k][k]) > 1e-12 * norm)) full_rank = false;
        }
    }

    // The coefficients for `y`: Q^T y, then back substitution.
    std::array<double, terms> solve(std::vector<double> y) const {
        // y is a copy, so each call is independent; its size must be the point count the fit was
        // built from, as the reflectors span it.
        const std::size_t m = y.size();
        for (std::size_t k = 0; k < terms; ++k) {
            const std::vector<double>& v = reflectors[k];
            double vv = 0.0, dot = 0.0;
            for (std::size_t i = k; i < m; ++i) {
                vv += v[i - k] * v[i - k];
                dot += v[i - k] * y[i];
            }
            const double scale = 2.0 * dot / vv;
            for (std::size_t i = k; i < m; ++i) y[i] -= scale * v[i - k];
        }
        std::array<double, terms> c{};
        // Back substitution from the last coefficient up, using R in the upper triangle of a.
        for (std::size_t k = terms; k-- > 0;) {
            double sum = y[k];
            for (std::size_t j = k + 1; j < terms; ++j) sum -= a[k][j] * c[j];
            c[k] = sum / a[k][k];
        }
        return c;
    }
};

// Horner's rule from the highest power: c {20, 3, 40} at u 0.5 gives (40 x 0.5 + 3) x 0.5 + 20 =
// 31.5.
double evaluate(const std::array<double, terms>& c, double u) {
    double value = 0.0;
    for (std::size_t k = terms; k-- > 0;) value = value * u + c[k];
    return value;
}

}  // namespace

std::optional<std::size_t> nearest_points(const std::vector<SweepPoint>& points, double frequency_hz,
                                          std::size_t count) {
    // With count from 1 to the sweep's size, the loop below always ends holding exactly count
    // points.
    if (count == 0 || count > points.size()) return std::nullopt;
    // Grow [low, high) from the first point at or above F, taking the nearer
    // of the two candidates each time, the lower on a tie.
    std::size_t high = static_cast<std::size_t>(
        std::lower_bound(points.begin(), points.end(), frequency_hz,
                         [](const SweepPoint& p, double f) { return p.frequency_hz < f; }) -
        points.begin());
    std::size_t low = high;
    // The window [low, high) starts empty at the first point at or above F. For points 14.00 to
    // 14.40 MHz in steps of 0.05, F 14.225 MHz and count 5, it starts at 5 and the tie takes 4.
    // The next steps take 6, 3 (a tie), 7 and 2 (a tie), ending at 2..6, 14.10 to 14.30 MHz.
    while (high - low < count) {
        if (low == 0) {
            ++high;
        } else if (high == points.size()) {
            --low;
        } else {
            const double below = frequency_hz - points[low - 1].frequency_hz;
            const double above = points[high].frequency_hz - frequency_hz;
            if (below <= above) {
                --low;
            } else {
                ++high;
            }
        }
    }
    return low;
}

std::optional<SmoothedImpedance> fit_points(const std::vector<SweepPoint>& points, double frequency_hz,
                                            std::size_t first, std::size_t count) {
    // Written as count > size - first so the sum cannot overflow; at least one point per
    // coefficient is required.
    if (count < terms || first > points.size() || count > points.size() - first) return std::nullopt;
    double reach = 0.0;
    for (std::size_t i = first; i < first + count; ++i) {
        reach = std::max(reach, std::abs(points[i].frequency_hz - frequency_hz));
    }
    // A zero reach means every point sits at F, so u cannot be formed.
    if (!(reach > 0.0) || !std::isfinite(reach)) return std::nullopt;
    std::vector<double> u(count), r(count), x(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SweepPoint& p = points[first + i];
        // Dividing by reach keeps every u within [-1, 1], so the powers of u stay comparable in
        // size.
        u[i] = (p.frequency_hz - frequency_hz) / reach;
        r[i] = p.r_ohm;
        x[i] = p.x_ohm;
    }
    const PolynomialFit fit(u);
    if (!fit.full_rank) return std::nullopt;
    // One factorisation serves both right-hand sides.
    const std::array<double, terms> cr = fit.solve(r), cx = fit.solve(x);
    double r_squares = 0.0, x_squares = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double dr = r[i] - evaluate(cr, u[i]);
        const double dx = x[i] - evaluate(cx, u[i]);
        r_squares += dr * dr;
        x_squares += dx * dx;
    }
    SmoothedImpedance s;
    s.at_f = {cr[0], cx[0]};
    s.first = first;
    s.points = count;
    s.low_hz = points[first].frequency_hz;
    s.high_hz = points[first + count - 1].frequency_hz;
    // RMS over all count points, not divided by count - terms.
    s.r_rms_ohm = std::sqrt(r_squares / static_cast<double>(count));
    s.x_rms_ohm = std::sqrt(x_squares / static_cast<double>(count));
    return s;
}

std::optional<SmoothedImpedance> smoothed_impedance(const std::vector<SweepPoint>& points, double frequency_hz,
                                                    std::size_t count) {
    const std::optional<std::size_t> first = nearest_points(points, frequency_hz, count);
    if (!first) return std::nullopt;
    return fit_points(points, frequency_hz, *first, count);
}

}  // namespace hairpin::sweep
