// The driven element's trim as a length: how much to shorten or lengthen it
// so that Xa at F becomes the reactance a perfect match needs, with Ra
// following the change (the required reactance is the one for the new Ra:
// required_reactance of formulas/match.h, the dialogue's own formula).
//
// From one sweep, by frequency scaling. An element k times as long behaves
// at F as the element measured behaves at F / k, so the element of length
// L' has at F the impedance the sweep shows at f' = F L' / L. The search
// walks out from F along the sweep (Za interpolated linearly), no farther
// than F +- 20 % (a change of a fifth of the element is no trim), to the
// nearest f' where X(f') = XaReq(R(f')), closed in by bisection (Ra taken
// at f' at every step), and L' = L f' / F. In a Yagi the parasitic
// elements do not change with the driven one, so the scaling overstates
// the reactance's change per millimetre: the length it gives falls short of
// the full change and never overshoots it. No crossing inside the sweep
// gives no length (outcome outside_sweep; `beyond` says on which side).
//
// From two sweeps, the second taken after the element was changed by a
// known length (signed): the rates of Ra and Xa per metre at F are measured
// between them, and Xa(F) + rX d = XaReq(Ra(F) + rR d) is solved for the
// change d from the first sweep's element, the root nearest 0 within half
// the element, on a grid closed in by bisection. Xa alike in both sweeps
// gives no length (outcome unchanged).
//
// Examples (F 14.2 MHz, line 50 ohms, an element of 10 m; a sweep of
// 13.8 to 14.6 MHz with R 25 ohms everywhere and
// X = -20 + 1000 (f / F - 1) ohms, whose required reactance is -25 ohms):
//   trim_by_scaling(...)  -> found, f' 14.129 MHz (X -25 there), length
//                            9.95 m, change -0.05 m; scaling rates R 0,
//                            X (F / L) dX/df = 100 ohms per metre
//   trim_by_two_sweeps with the second sweep Z(f x 9.98 / 10) (the element
//   2 cm shorter: X -22 at F) and changed_by -0.02 m
//                         -> found, the same 9.95 m, change -0.03 m from the
//                            9.98 m it is now; measured X rate 100 ohms/m
//   the sweep from 14.15 MHz up -> outside_sweep, beyond -1 (f' below it)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sweep/analysis/sweep_design.h"
#include "sweep/input/sweep_file.h"
#include "sweep/model/lengths.h"

namespace hairpin::sweep {

// element_line: one sweep with the coupling (the run's coupled model), the
// rate of Xa from the element's line (coupled_cut.h); the frequency
// scaling's figures stay for comparison.
enum class TrimMethod { frequency_scaling, two_sweeps, element_line };
enum class TrimOutcome {
    found,
    outside_sweep,  // frequency scaling: X never meets XaReq inside the sweep
    unchanged,      // two sweeps: Xa at F the same in both
    no_solution,    // two sweeps: no change within half the element meets it
};

// The change of Ra and Xa at F per metre of element; NaN when unknown.
struct TrimRates {
    double r_ohm_per_m = 0.0;
    double x_ohm_per_m = 0.0;
};

struct ElementTrim {
    TrimMethod method = TrimMethod::frequency_scaling;
    TrimOutcome outcome = TrimOutcome::found;
    Length measured;                // --element-length as given: the element of the first sweep
    double present_m = 0.0;         // the element now: the first sweep's, or after changed_by
    double required_now_ohm = 0.0;  // XaReq for Ra at F as measured first
    // Found: the length to make the element, the change from present_m, and
    // Ra, Xa at F then (Xa the reactance required for that Ra).
    double length_m = 0.0;
    double change_m = 0.0;
    Impedance trimmed;
    // With a loop to build: its leg for the element as trimmed (the hairpin
    // reactance a perfect match needs with the trimmed Ra), which the cut
    // list gives, since the element is cut first; none when no loop of the
    // wire has that little reactance. Set by the run (hairpin_after_trim).
    std::optional<double> hairpin_leg_m;
    // Frequency scaling of the first sweep, with either method: f' where it
    // meets the required reactance (none outside the sweep; beyond is then
    // -1 below it, +1 above it, 0 when not known) and its rates at F.
    std::optional<double> scaled_hz;
    int beyond = 0;
    double search_low_hz = 0.0, search_high_hz = 0.0;  // where f' was looked for
    TrimRates scaling;
    // Two sweeps: the change between them, Za at F in the second, the
    // rates measured, and the scatter of the reactance about a straight line
    // near F (both sweeps together, ohms), against which the change is told.
    double changed_by_m = 0.0;
    Impedance second;
    TrimRates measured_rates;
    double x_scatter_ohm = 0.0;
};

// The rates of Ra and Xa at F per metre of an element of `length_m` that
// frequency scaling gives: (F / L) dZ/df, dZ/df taken across F +- 0.5 %
// (clipped to the sweep); NaN for a sweep of one frequency.
TrimRates scaling_rates(const std::vector<SweepPoint>& points, double design_hz, double length_m);

// The scatter of X about the straight line through each point's neighbours,
// over the 21 points around F: sqrt(mean(e^2) / 1.5), which is the noise of
// one point for independent noise; 0 for fewer than 3 points.
double reactance_scatter(const std::vector<SweepPoint>& points, double design_hz);

// `points` in increasing frequency, holding F; FLI the line as the design
// holds it.
ElementTrim trim_by_scaling(const std::vector<SweepPoint>& points, double design_hz, float FLI, Length element);

// The same, with the second sweep (holding F) of the element changed by
// changed_by_m (signed, metres; not 0).
ElementTrim trim_by_two_sweeps(const std::vector<SweepPoint>& points, const std::vector<SweepPoint>& second,
                               double design_hz, float FLI, Length element, double changed_by_m);

// The design for the element as trimmed (`inputs` with Za at F the trimmed
// one): its leg into trim.hairpin_leg_m, when the trim was found and
// `inputs` has a hairpin.
void hairpin_after_trim(ElementTrim& trim, const DesignInputs& inputs);

// The unit changes and rates are told in: inches for an element given in
// inches, millimetres for one given in mm, cm or m.
LengthUnit change_unit(const ElementTrim& trim);

// Why there is no length, as one sentence for the report and the JSON;
// empty when found.
std::string no_length_reason(const ElementTrim& trim, double sweep_low_hz, double sweep_high_hz);

}  // namespace hairpin::sweep
