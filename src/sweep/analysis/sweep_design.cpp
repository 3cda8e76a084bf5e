/*
 * Turns the impedance at F into a SweepDesign: Ra and Xa in float for analyse_match, the trim
 * reactance, and with a hairpin the loop. The loop is designed twice, in inches through
 * design_loop and in metres through leg_length_for's physical model. interpolate_impedance
 * supplies Za at F linearly from a sorted sweep.
 */
#include "sweep/analysis/sweep_design.h"

#include <algorithm>

namespace hairpin::sweep {

std::optional<Impedance> interpolate_impedance(const std::vector<SweepPoint>& points, double frequency_hz) {
    // An empty sweep, a frequency outside it or a NaN frequency gives nothing; the negated
    // comparisons catch NaN.
    if (points.empty() || !(frequency_hz >= points.front().frequency_hz) ||
        !(frequency_hz <= points.back().frequency_hz)) {
        return std::nullopt;
    }
    // The first point at or above F.
    const auto above = std::lower_bound(points.begin(), points.end(), frequency_hz,
                                        [](const SweepPoint& p, double f) { return p.frequency_hz < f; });
    // An exact hit returns the point itself, which also keeps above - 1 from being read when F is
    // the first frequency.
    if (above->frequency_hz == frequency_hz) return Impedance{above->r_ohm, above->x_ohm};
    const SweepPoint& high = *above;
    const SweepPoint& low = *(above - 1);
    // t is 0 at the lower point and 1 at the upper; R and X are each interpolated by it.
    const double t = (frequency_hz - low.frequency_hz) / (high.frequency_hz - low.frequency_hz);
    return Impedance{low.r_ohm + t * (high.r_ohm - low.r_ohm), low.x_ohm + t * (high.x_ohm - low.x_ohm)};
}

SweepDesign design_at(const DesignInputs& inputs) {
    SweepDesign design;
    design.Freq = inputs.Freq;
    design.FLI = inputs.FLI;
    design.Ra = static_cast<float>(inputs.at_f.r_ohm);
    design.Xa = static_cast<float>(inputs.at_f.x_ohm);
    design.wavelength = compute_wavelength(design.Freq);
    design.match = analyse_match(design.Freq, design.FLI, design.Ra, design.Xa);
    // Positive when Xa must rise to reach XaReq; the curves' trimmed case adds it to X.
    design.trim_ohm = static_cast<double>(design.match.XaReq) - inputs.at_f.x_ohm;
    if (inputs.hairpin) {
        const Hairpin& hairpin = *inputs.hairpin;
        const LengthUnit unit = hairpin.wire.unit;
        design.has_loop = true;
        design.d = static_cast<float>(hairpin.wire.value);
        // The spacing is put in the wire's unit, so d and S reach design_loop in one unit.
        design.S = static_cast<float>(hairpin.spacing.unit == unit
                                          ? hairpin.spacing.value
                                          : from_metres(to_metres(hairpin.spacing), unit));
        design.loop = design_loop(design.d, design.S, design.match.XHP, design.wavelength.WLin);
        // LoopLen scaled by the velocity factor, kept both in inches and in metres.
        const double inches = static_cast<double>(design.loop.LoopLen) * hairpin.velocity_factor;
        design.loop_length_in = static_cast<float>(inches);
        design.loop_length_m = to_metres({inches, LengthUnit::in});
        design.physical = {to_metres(hairpin.wire), to_metres(hairpin.spacing), hairpin.velocity_factor};
        design.physical_leg_m =
            leg_length_for(static_cast<double>(design.match.XHP), inputs.frequency_hz, design.physical);
        // leg_length_for may find no leg; loop_line is built only when it does.
        if (design.physical_leg_m) design.physical_line = loop_line(design.physical, *design.physical_leg_m);
    }
    return design;
}

}  // namespace hairpin::sweep
