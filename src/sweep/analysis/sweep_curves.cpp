/*
 * Evaluates SWR curves point by point through HairpinReactance and scans frequency/SWR arrays for
 * bands under a bound. CurveCalculator holds the hairpin model, the line impedance and the trim as
 * one complex offset; compute_curves maps it over the sweep. swr_at, band_around and summarise
 * take parallel spans f and s, sorted by increasing frequency. An infinite SWR is treated as a
 * step, never interpolated.
 */
#include "sweep/analysis/sweep_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sweep/model/hairpin_model.h"

namespace hairpin::sweep {

CurveCalculator::CurveCalculator(const HairpinAcross& hairpin, double line_ohm, double trim_ohm, double trim_r_ohm)
    : reactance_(hairpin), line_ohm_(line_ohm), trim_(trim_r_ohm, trim_ohm) {}

CurvePoint CurveCalculator::operator()(const SweepPoint& p) const {
    CurvePoint c;
    c.frequency_hz = p.frequency_hz;
    c.r_ohm = p.r_ohm;
    c.x_ohm = p.x_ohm;
    const std::complex<double> za(p.r_ohm, p.x_ohm);
    // The trim adds trim_r_ohm to R and trim_ohm to X at every frequency alike, before the hairpin
    // is put across.
    const std::complex<double> trimmed(p.r_ohm + trim_.real(), p.x_ohm + trim_.imag());
    const std::complex<double> matched = reactance_.across(za, p.frequency_hz);
    c.gamma_hairpin = reflection(matched, line_ohm_);
    c.swr_antenna = swr(za, line_ohm_);
    c.swr_hairpin = swr(matched, line_ohm_);
    c.swr_trimmed = swr(reactance_.across(trimmed, p.frequency_hz), line_ohm_);
    return c;
}

// Each the same sums as in operator() above.
double CurveCalculator::swr_antenna(const SweepPoint& p) const { return swr({p.r_ohm, p.x_ohm}, line_ohm_); }

double CurveCalculator::swr_hairpin(const SweepPoint& p) const {
    return swr(reactance_.across({p.r_ohm, p.x_ohm}, p.frequency_hz), line_ohm_);
}

double CurveCalculator::swr_trimmed(const SweepPoint& p) const {
    return swr(reactance_.across({p.r_ohm + trim_.real(), p.x_ohm + trim_.imag()}, p.frequency_hz), line_ohm_);
}

std::vector<CurvePoint> compute_curves(const std::vector<SweepPoint>& points, const HairpinAcross& hairpin,
                                       double line_ohm, double trim_ohm, double trim_r_ohm) {
    const CurveCalculator at(hairpin, line_ohm, trim_ohm, trim_r_ohm);
    std::vector<CurvePoint> curves;
    curves.reserve(points.size());
    for (const SweepPoint& p : points) curves.push_back(at(p));
    return curves;
}

namespace {

// Where SWR crosses `limit` between point `outside` (above it) and point
// `inside` (at or below it).
double crossing(std::span<const double> f, std::span<const double> s, std::size_t outside, std::size_t inside,
                double limit) {
    // An infinite SWR outside cannot be interpolated, so the edge falls on the inside point.
    if (std::isinf(s[outside])) return f[inside];
    // Example: SWR 1 inside at 2 MHz, 3 outside at 1 MHz, limit 2: t = 0.5, edge at 1.5 MHz.
    const double t = (limit - s[inside]) / (s[outside] - s[inside]);
    return f[inside] + t * (f[outside] - f[inside]);
}

std::size_t first_at_or_above(std::span<const double> f, double x) {
    return static_cast<std::size_t>(std::lower_bound(f.begin(), f.end(), x) - f.begin());
}

}  // namespace

double swr_at(std::span<const double> f, std::span<const double> s, double x) {
    std::size_t k = first_at_or_above(f, x);
    // Past the last point the last SWR is held; at or below the first point, the first.
    if (k == f.size()) return s.back();
    if (f[k] == x || k == 0) return s[k];
    // Next to an infinite SWR the result is infinite, not the NaN that inf - inf would give.
    if (std::isinf(s[k]) || std::isinf(s[k - 1])) return std::numeric_limits<double>::infinity();
    const double t = (x - f[k - 1]) / (f[k] - f[k - 1]);
    return s[k - 1] + t * (s[k] - s[k - 1]);
}

Band band_around(std::span<const double> f, std::span<const double> s, double x, double limit) {
    Band band;
    // The negated test rejects NaN as well as an SWR over the limit.
    if (f.empty() || !(swr_at(f, s, x) <= limit)) return band;
    band.found = true;
    const std::size_t k = first_at_or_above(f, x);        // first point at or right of x
    // Left: the last point at or left of x, then outwards.
    std::size_t left = (k < f.size() && f[k] == x) ? k : k - 1;
    // The first point above the limit bounds the band, with the edge placed between it and its
    // inner neighbour left + 1; reaching point 0 still within the limit leaves the band open
    // below.
    for (;;) {
        if (!(s[left] <= limit)) {
            band.low_hz = crossing(f, s, left, left + 1, limit);
            break;
        }
        if (left == 0) {
            band.low_hz = f.front();
            band.open_low = true;
            break;
        }
        --left;
    }
    // Starts at the first point at or above x; running off the end leaves the band open above.
    std::size_t right = k;
    for (;;) {
        if (right == f.size()) {
            band.high_hz = f.back();
            band.open_high = true;
            break;
        }
        if (!(s[right] <= limit)) {
            band.high_hz = crossing(f, s, right, right - 1, limit);
            break;
        }
        ++right;
    }
    return band;
}

CurveSummary summarise(std::span<const double> f, std::span<const double> s, double design_hz, double limit) {
    CurveSummary summary;
    if (f.empty()) return summary;
    const auto lowest = std::min_element(s.begin(), s.end());
    summary.lowest_swr = *lowest;
    summary.lowest_at_hz = f[static_cast<std::size_t>(lowest - s.begin())];
    // A minimum on the first or last point may lie where the curve keeps falling beyond the
    // window.
    summary.lowest_at_window_end = lowest == s.begin() || lowest + 1 == s.end();
    const double at_f = swr_at(f, s, design_hz);
    summary.swr_at_design = at_f;
    const auto band = [&](double bound) {
        // Each bound decides separately: a band is centred on F only when SWR at F is within it,
        // otherwise on the lowest point.
        const bool around_f = at_f <= bound;
        Band result = band_around(f, s, around_f ? design_hz : summary.lowest_at_hz, bound);
        result.around_f = around_f;
        return result;
    };
    summary.at_limit = band(limit);
    summary.at_1_5 = band(1.5);
    return summary;
}

}  // namespace hairpin::sweep
