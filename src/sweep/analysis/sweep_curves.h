// The SWR the feed line sees across the sweep, with and without the
// hairpin, and the bands where it stays below a bound. All in double.
//
// The curves go through the model (model/hairpin_model.h): the hairpin's
// reactance Xh(f), the antenna in parallel with it, and the SWR on the line.
// Three curves: the antenna alone (Za), with the hairpin on the antenna as
// measured, and with the hairpin on the antenna trimmed to the required
// reactance at F, estimated as Za(f) + j trim (trim = XaReq - Xa(F); with
// the coupling, the element's change times its rates of Ra and Xa, the
// first as trim_r).
// The hairpin across the antenna is the model's (HairpinReactance::across:
// in parallel, or the two-branch circuit with the coupling).
//
// A band around a frequency x where SWR <= limit: from x outwards to the
// first point above the limit on each side, the edge placed by linear
// interpolation of SWR between that point and its neighbour inside; "open"
// where the band runs to the end of the sweep. SWRs 3, 1, 1, 3 at
// 1, 2, 3, 4 MHz with limit 2 -> 1.5 MHz to 3.5 MHz.
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "sweep/input/sweep_file.h"
#include "sweep/model/hairpin_model.h"

namespace hairpin::sweep {

struct CurvePoint {
    double frequency_hz = 0.0;
    double r_ohm = 0.0;
    double x_ohm = 0.0;
    std::complex<double> gamma_hairpin;  // with the hairpin, as measured
    double swr_antenna = 0.0, swr_hairpin = 0.0, swr_trimmed = 0.0;
    // False for a point evaluated where the sweep has none (at F or at an
    // end of the window, Za interpolated): the summaries and the picture
    // take it, the tables of points (report, CSV, JSON, S1P) do not.
    bool measured = true;
};

// The three curves at one point: the hairpin's model set up once. Each SWR
// alone is also given, the very bits operator() gives, for what needs one
// curve only.
class CurveCalculator {
public:
    // trim_r_ohm: Ra's change with the trim (0 but with the coupling from two sweeps).
    CurveCalculator(const HairpinAcross& hairpin, double line_ohm, double trim_ohm, double trim_r_ohm = 0.0);
    CurvePoint operator()(const SweepPoint& point) const;
    double swr_antenna(const SweepPoint& point) const;
    double swr_hairpin(const SweepPoint& point) const;
    double swr_trimmed(const SweepPoint& point) const;

private:
    HairpinReactance reactance_;
    double line_ohm_;
    std::complex<double> trim_;
};

std::vector<CurvePoint> compute_curves(const std::vector<SweepPoint>& points, const HairpinAcross& hairpin,
                                       double line_ohm, double trim_ohm, double trim_r_ohm = 0.0);

struct Band {
    bool found = false;          // false: no point at or below the limit
    double low_hz = 0.0, high_hz = 0.0;
    bool open_low = false, open_high = false;
    bool around_f = true;        // around F; else around the lowest SWR
    double width_hz() const { return high_hz - low_hz; }
};

// The band around `around_hz` (inside the sweep); `swrs` pairs with
// `frequencies`. Not found when SWR at `around_hz` is above the limit.
Band band_around(std::span<const double> frequencies, std::span<const double> swrs, double around_hz,
                 double limit);

// SWR at f by linear interpolation between the neighbouring points.
double swr_at(std::span<const double> frequencies, std::span<const double> swrs, double frequency_hz);

struct CurveSummary {
    // summarise: the first point with the lowest SWR. A run's summaries
    // (compute_result) hold the curve's minimum found between the points
    // instead (tuning_rate.h's search), and whether it is at an end of the
    // window, where the curve may fall further beyond it.
    double lowest_swr = 0.0;
    double lowest_at_hz = 0.0;
    bool lowest_at_window_end = false;
    double swr_at_design = 0.0;  // the curve's SWR at F
    Band at_limit;
    Band at_1_5;
};

// Each band around F when SWR at F is within its bound, else around the
// point of lowest SWR.
CurveSummary summarise(std::span<const double> frequencies, std::span<const double> swrs, double design_hz,
                       double limit);

}  // namespace hairpin::sweep
