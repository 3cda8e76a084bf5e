// The cut list with the coupling at the feed gap (model/coupling.h): the
// leg and the element's change solved together so that the antenna as
// built, the loop and the element sharing the gap, is matched at F; the
// legs cut long for the bar's travel; and, from a sweep measured with the
// hairpin fitted, the finishing step.
//
// The rates of Ra and Xa per metre of element: from two sweeps the ones
// measured between them (when Xa's is positive); from one sweep Xa's from
// the element's own line (model/element_line.h, its diameter at the feed
// given or a typical lambda / 800) and Ra's 0, which NEC-2 shows nearer than
// frequency scaling's; without the element's length none: the design then
// gives the element's reactance to reach (change_m holds ohms of Xa, at a
// rate of 1 ohm per "metre"), and the element's half-length taken for the
// geometry is 0.95 of a quarter wave (the coupling hardly depends on it).
//
// The legs are cut long by allowance_m (12 % of the leg, at least the
// spacing): NEC-2's best legs on the decks of docs/coupling.md lie within
// -8 to +3 % of the model's (+11 % on a 75-ohm dipole's flat valley), so
// the bar, clamped first at leg_m, can reach them.
//
// Example (docs/coupling.md's 20 m Yagi: Za 30.12 - j16.46 at 14.2 MHz, an
// element of 10.0 m, 4 mm wire at 50 mm, gap the spacing, element 8.9 mm at
// the feed): one sweep -> the line's rate 0.12 ohm/mm, change about -26 mm,
// leg about 641 mm, Zm -0.89 + j5.8; legs cut 718 mm, the bar at 641 mm.
// A finishing sweep with legs 641 mm showing Zin 52 + j3 -> Zm fitted, the
// bar moved a few mm, the element left.
#pragma once

#include <complex>
#include <optional>
#include <string>

#include "sweep/analysis/sweep_design.h"
#include "sweep/model/coupling.h"

namespace hairpin::sweep {

// lambda / 800: the element's diameter at the feed when not given.
double typical_element_diameter_m(double frequency_hz);

struct CoupledCutInput {
    std::complex<double> za;                 // at F, as first measured
    double frequency_hz = 0.0;
    double line_ohm = 50.0;
    PhysicalLoop loop;
    double gap_m = 0.0;                      // the feed gap
    std::optional<double> element_length_m;  // the element of the first sweep
    std::optional<double> element_diameter_m;  // at the feed; empty: typical
    // From two sweeps: the rates measured (per metre), used when Xa's is positive.
    std::optional<std::complex<double>> measured_rates;
};

struct FinishingStep {
    double leg_m = 0.0;            // the legs when the finishing sweep was measured (--leg)
    std::complex<double> zin;      // its Zin at F
    double swr_measured = 0.0;     // its SWR at F
    CoupledDesign step;            // change_m from the element of the first sweep
    double element_change_m = 0.0;  // from the element as cut
    double swr_expected = 0.0;     // the model's at F after the step
};

enum class CouplingRates { two_sweeps, element_line, none };

struct CoupledCut {
    CoupledDesignInput input;
    CoupledDesign design;          // change_m from the element of the first sweep
    CouplingRates rates = CouplingRates::none;
    double element_diameter_m = 0.0;
    bool diameter_typical = false;  // not given: typical_element_diameter_m
    double allowance_m = 0.0;      // the legs cut this much longer than leg_m
    std::optional<FinishingStep> finish;
    double leg_cut_m() const { return design.leg_m + allowance_m; }
};

// The design; nothing where design_with_coupling finds none.
std::optional<CoupledCut> coupled_cut(const CoupledCutInput& in);

// The finishing step from `zin` at F measured with legs `leg_m` after the
// element was cut as `cut` says; nothing where no design is found.
std::optional<FinishingStep> finish_cut(const CoupledCut& cut, double leg_m, std::complex<double> zin);

// |Xm| above a third of the loop's reactance: the model is least sure
// (short loops).
bool coupling_is_large(const CoupledCut& cut);

}  // namespace hairpin::sweep
