// The SWR the feed line sees across the sweep, with and without the
// hairpin, and the bands where it stays below a bound. All in double.
//
// The hairpin across frequency, from its design at F (reactance XHP):
//   inductor  Xh(f) = XHP f / F
//   stub      Xh(f) = Z0HP tan(atan(XHP / Z0HP) f / F)   (the shorted line)
// The line's view:  Zin = Za jXh / (Za + jXh),  G = (Zin - Z0) / (Zin + Z0),
//   SWR = (1 + |G|) / (1 - |G|), infinite when |G| >= 1.
// Every operation is one IEEE operation or a function of portable_math.h, so
// the curves are the same bits on every system.
// Three curves: the antenna alone (Za), with the hairpin on the antenna as
// measured, and with the hairpin on the antenna trimmed to the required
// reactance at F, estimated as Za(f) + j trim (trim = XaReq - Xa(F)).
//
// Examples:
//   hairpin_reactance({inductor, XHP 50, F 14 MHz}, 28 MHz) -> 100
//   hairpin_reactance({stub, XHP 50, Z0HP 50, F 14 MHz}, 28 MHz) -> 50 tan(pi/2): huge
//   swr({25, 0}, 50) -> 2;  swr({50, 0}, 50) -> 1
//   swr({0, 30}, 50) -> infinity (a pure reactance: |G| = 1)
//
// A band around a frequency x where SWR <= limit: from x outwards to the
// first point above the limit on each side, the edge placed by linear
// interpolation of SWR between that point and its neighbour inside; "open"
// where the band runs to the end of the sweep. SWRs 3, 1, 1, 3 at
// 1, 2, 3, 4 MHz with limit 2 -> 1.5 MHz to 3.5 MHz.
#pragma once

#include <complex>
#include <vector>

#include "sweep/sweep_file.h"

namespace hairpin::sweep {

enum class HairpinModel { inductor, stub };

struct HairpinAcross {
    HairpinModel model = HairpinModel::inductor;
    double xhp_ohm = 0.0;        // reactance at F
    double z0hp_ohm = 0.0;       // the stub's line impedance
    double design_hz = 0.0;      // F
};

double hairpin_reactance(const HairpinAcross& hairpin, double frequency_hz);
// Za in parallel with jXh.
std::complex<double> with_hairpin(std::complex<double> za, double xh_ohm);
// (Z - Z0) / (Z + Z0).
std::complex<double> reflection(std::complex<double> z, double line_ohm);
// The SWR of Z on a line of Z0, from |G|^2 = |Z - Z0|^2 / |Z + Z0|^2, so that
// a pure reactance gives exactly |G| = 1 and an infinite SWR.
double swr(std::complex<double> z, double line_ohm);

struct CurvePoint {
    double frequency_hz = 0.0;
    double r_ohm = 0.0;
    double x_ohm = 0.0;
    std::complex<double> gamma_hairpin;  // with the hairpin, as measured
    double swr_antenna = 0.0, swr_hairpin = 0.0, swr_trimmed = 0.0;
};

std::vector<CurvePoint> compute_curves(const std::vector<SweepPoint>& points, const HairpinAcross& hairpin,
                                       double line_ohm, double trim_ohm);

struct Band {
    bool found = false;          // false: no point at or below the limit
    double low_hz = 0.0, high_hz = 0.0;
    bool open_low = false, open_high = false;
    bool around_f = true;        // around F; else around the lowest SWR
    double width_hz() const { return high_hz - low_hz; }
};

// The band around `around_hz` (inside the sweep); `swrs` pairs with
// `frequencies`. Not found when SWR at `around_hz` is above the limit.
Band band_around(const std::vector<double>& frequencies, const std::vector<double>& swrs, double around_hz,
                 double limit);

// SWR at f by linear interpolation between the neighbouring points.
double swr_at(const std::vector<double>& frequencies, const std::vector<double>& swrs, double frequency_hz);

struct CurveSummary {
    double lowest_swr = 0.0;
    double lowest_at_hz = 0.0;   // the first point with the lowest SWR
    Band at_limit;
    Band at_1_5;
};

// Each band around F when SWR at F is within its bound, else around the
// lowest SWR.
CurveSummary summarise(const std::vector<double>& frequencies, const std::vector<double>& swrs, double design_hz,
                       double limit);

}  // namespace hairpin::sweep
