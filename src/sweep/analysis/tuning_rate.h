// The tuning rate of the hairpin as built: what sliding the shorting bar
// toward the feed point does. The bar slid by s shortens each leg by s; the
// hairpin is then worked out again with the run's model and its curve "with
// hairpin" (on the antenna as measured) taken over the same window:
//   reactance change  Xh'(F) - Xh(F)  (negative: a shorter loop is less
//                     inductance)
//   best-match shift  f' - f, each the frequency of the lowest SWR of its
//                     curve, found between the curve points too
// How each model shortens (s the slide, v = VF c):
//   loop      the legs L - s: Z0 and beta Leff of the shorter rectangle
//             (model/physical_loop.h)
//   stub      the ideal line's electrical length at F, less 2 pi F s / v
//   inductor  XHP less 2 pi F (Lrect(L) - Lrect(L - s)), the inductance the
//             rectangle loses
// The lowest SWR between points: the curve point with the lowest SWR, then
// the two intervals beside it, Za linear along each (as the sweep is
// interpolated everywhere else), searched by golden section for the least
// |G|^2. A best match at an end of the window may lie beyond it: the shift
// is then not known. This one search gives every lowest SWR the run
// reports: the tuning's, and each curve's in the summaries (sweep_result.h:
// best_match for the curves with the hairpin, antenna_best_match for the
// antenna alone).
//   points 14.0, 14.1, 14.2 MHz with SWR 1.5, 1.2, 1.4 (the antenna alone)
//     -> below 1.2, between 14.05 and 14.15 MHz; at_window_end false
//   SWR falling to the last point -> that point, at_window_end true
//
// Examples (the 20 m fixture s_ri_mhz_r50.s1p, F 14.2 MHz, 2 mm wire, 25 mm
// spacing, loop model, legs 368.8 mm):
//   shortened_hairpin(...)          -> the loop of legs 358.8 mm
//   tuning_rate(...)->reactance_change_ohm   -> about -1.5 ohms per cm
//   tuning_rate(...)->best_match_shift_hz    -> positive: the match moves up
// The best match's frequency is set mostly by the element's reactance, so
// it moves little; its SWR is what the slide mostly changes.
// With the coupling (model coupled) the rate is on the antenna as it will
// be: the element trimmed (`trim` added to every Za), the shared arm moved
// with the bar (model/coupling.h), and the reactance change that of the
// loop as the antenna shows it (effective_loop_reactance: the shunt that
// takes the trimmed element to Zin at F), 6 to 70 % below the loop alone's
// (against NEC-2 within 10 %: tests/sweep/nec_coupling_check.py).
//   legs no longer than the slide and the wire -> nullopt
#pragma once

#include <complex>
#include <optional>

#include "sweep/analysis/sweep_curves.h"
#include "sweep/analysis/sweep_design.h"
#include "sweep/analysis/window_curves.h"
#include "sweep/model/hairpin_model.h"

namespace hairpin::sweep {

inline constexpr double bar_slide_m = 0.01;  // the rate is given per centimetre

struct TuningRate {
    double bar_slide_m = 0.0;           // toward the feed point
    bool on_antenna = false;            // the coupling included, the element trimmed
    double reactance_ohm = 0.0;         // Xh(F) as designed
    double reactance_change_ohm = 0.0;  // Xh'(F) - Xh(F)
    double best_match_hz = 0.0;         // the lowest SWR "with hairpin", as designed
    double moved_best_match_hz = 0.0;   // the same with the bar slid
    bool shift_known = false;           // false: a best match at an end of the window
    bool best_at_window_end = false;    // the best match as designed lies at an end
    bool moved_best_at_window_end = false;
    double best_swr = 0.0;              // the lowest SWR, as designed
    double moved_best_swr = 0.0;        // and with the bar slid
    double best_match_shift_hz() const { return moved_best_match_hz - best_match_hz; }
};

// The hairpin with its legs `slide_m` shorter, in the hairpin's own model;
// nothing without a leg to cut, or when the legs would be no longer than
// the wire is thick.
std::optional<HairpinAcross> shortened_hairpin(const HairpinAcross& hairpin, const SweepDesign& design,
                                               double slide_m);

struct BestMatch {
    double frequency_hz = 0.0;
    double swr = 0.0;
    bool at_window_end = false;
};
// The frequency of the least SWR over `curves` with `hairpin` across the
// antenna as measured plus `trim`, on a line of `line_ohm`.
BestMatch best_match(const WindowCurves& curves, const HairpinAcross& hairpin, double line_ohm,
                     std::complex<double> trim = {});
// The same search on the antenna alone (Za on the line, no hairpin).
BestMatch antenna_best_match(const WindowCurves& curves, double line_ohm);

// The rate over the run's window; nothing where shortened_hairpin gives
// nothing or the window is empty.
std::optional<TuningRate> tuning_rate(const WindowCurves& curves, const HairpinAcross& hairpin,
                                      const SweepDesign& design, double line_ohm,
                                      std::complex<double> trim = {}, double slide_m = bar_slide_m);

}  // namespace hairpin::sweep
