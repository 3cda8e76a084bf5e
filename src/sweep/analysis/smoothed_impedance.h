// Ra and Xa at F from a least-squares fit over the points nearest F
// (--smooth N), for a sweep whose points jitter or lie far apart: the
// design then takes the fit's value at F instead of the straight line
// between the two points around it.
//
// The points: the N nearest F by frequency (a tie goes to the lower point),
// which in a sorted sweep are N consecutive ones. R and X are each fitted by
// a polynomial of degree `smooth_order` (2: a parabola, which follows the
// bend of a resonance over a few points without following the noise) in
// u = (f - F) / (the farthest point's distance from F), solved by
// Householder QR; the value at F is the constant term. The residual is
// the RMS of the points' departures from the fit, for R and X apart.
// N runs from `smooth_fewest_points` (two more than the parabola's three
// coefficients, so that the residual says something) to
// `smooth_most_points`, and must not exceed the sweep.
//
// Examples (points at 14.00, 14.05, ..., 14.40 MHz):
//   R = 20 + 3 (f - 14.2 MHz)/MHz + 40 ((f - 14.2 MHz)/MHz)^2, X = 5 - 100 (f - 14.2 MHz)/MHz:
//     smoothed_impedance(points, 14.2e6, 5) -> at F {20, 5}, the 5 points
//        14.10 to 14.30 MHz, residuals 0 (to rounding)
//   the same N at 14.225 MHz -> the points 14.10 to 14.30 MHz (14.10 and
//        14.35 MHz are equally near it: the tie goes to the lower)
//   smoothed_impedance(points, 14.2e6, 10) -> nothing (9 points)
//   nearest_points(points, 14.2e6, 5) -> 2 (the points 2 to 6)
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "sweep/analysis/sweep_design.h"
#include "sweep/input/sweep_file.h"

namespace hairpin::sweep {

inline constexpr int smooth_order = 2;
inline constexpr std::size_t smooth_fewest_points = 5;
inline constexpr std::size_t smooth_most_points = 201;

struct SmoothedImpedance {
    Impedance at_f;                  // the fit's values at F
    std::size_t first = 0;           // the first of the points, in the sweep
    std::size_t points = 0;          // how many
    double low_hz = 0.0, high_hz = 0.0;  // the first and last point's frequencies
    double r_rms_ohm = 0.0;          // the points' RMS departure from the fit of R
    double x_rms_ohm = 0.0;          // and of X
};

// The index of the first of the `count` points nearest `frequency_hz`;
// nothing when the sweep has fewer.
std::optional<std::size_t> nearest_points(const std::vector<SweepPoint>& points, double frequency_hz,
                                          std::size_t count);

// The fit over `count` points from `first`, evaluated at `frequency_hz`;
// nothing when they run past the sweep's end, are fewer than 3, or are not
// apart in frequency.
std::optional<SmoothedImpedance> fit_points(const std::vector<SweepPoint>& points, double frequency_hz,
                                            std::size_t first, std::size_t count);

// The fit over the `count` points nearest F.
std::optional<SmoothedImpedance> smoothed_impedance(const std::vector<SweepPoint>& points, double frequency_hz,
                                                    std::size_t count);

}  // namespace hairpin::sweep
