// The hairpin's loop and the driven element sharing the feed gap: the
// coupling between them, the antenna's input impedance with it, and the
// design that solves the leg and the element together so that the antenna
// as built is matched at F.
//
// The circuit. Across the gap two branches close the feed: the element (Za,
// as a sweep measures it across the gap without the hairpin) and the loop
// (Zh, the loop alone: model/physical_loop.h). They share the connection
// across the gap, and each one's current links the other's flux:
//   Zin = (Za Zh - Zm^2) / (Za + Zh - 2 Zm) = Zm + (Za - Zm) || (Zh - Zm),
// a T network whose common arm Zm is what the branches share.
//
// Zm from partial inductances (every straight piece its own, the loop's
// flux the sum of its pieces'): the feed f across the gap, the element's
// halves e, the bar b (its current against the feed's) and the legs
// (perpendicular to the rest: nothing):
//   Zm = j w (Lff + Mfe + Mfb + Meb) + share Za
// with, for pieces [a1, b1] and [a2, b2] along one axis, D apart,
//   M = (mu0 / 4 pi) [G(b2 - a1) - G(a2 - a1) - G(b2 - b1) + G(a2 - b1)],
//   G(u) = |u| asinh(|u| / D) - sqrt(u^2 + D^2)  (D = 0: |u| ln|u| - |u|),
// a piece's own partial inductance its M with itself at D its radius:
//   Lff = M over the gap g at the wire's radius  (about (mu0 g / 2 pi)(ln(2g/r) - 1))
//   Mfe = 2 M(feed, a half from g/2 out to the element's half-length), D = 0
//   Mfb = -M(feed, bar), D = the leg;  Meb = -2 M(a half, bar), D = the leg.
// Far from the gap the halves couple to the feed and to the bar alike and
// cancel, so only the element within a few legs of the gap counts, where its
// current is the terminal's. `share` (element_share, -0.03) is fitted to
// NEC-2: the junction of the feed, the legs and the halves at each terminal
// moves the element's share of the current by a few per cent (Re Zm is
// -0.01 to -0.03 Ra on the decks of tests/sweep/nec_coupling_check.py with a
// three-segment feed wire, -0.05 Ra with a one-segment one). With it Zm is
// within 0.1 to 1.1 ohms of NEC's at the designed legs, 4 ohms on the 75-ohm
// dipole (its one-segment feed), on legs of 0.14 to 2.5 m (docs/coupling.md).
//
// The design: the element changed by d has Za(d) = Za + d (rR + j rX) (the
// rates per metre of element), the loop of legs L has jXh(L); for each L
// the element's Za that gives Zin = Z0 is closed form (required_element),
// and L is the root of Re Za_required(L) = Ra(d(L)), d(L) from Xa, the
// one nearest the leg without the coupling.
//
// Every function here is IEEE operations and the room's portable maths, so
// each result is the same bits everywhere.
//
// Examples (gap = S = 50 mm, 4 mm wire, element half 5 m, 14.2 MHz):
//   parallel_filaments_h(0, 1, 0, 1, 0.002)              -> 1.1820e-6 H (a 1 m wire of 4 mm)
//   shared_inductance_h({0.05, 0.05, 0.004, 5}, 0.5)     -> 5.5586e-8 H (j 4.96 ohms at 14.2 MHz)
//   two_branch_impedance(za, zh, 0)                      -> za || zh
//   fitted_mutual_impedance(two_branch_impedance(za, zh, zm), za, zh) -> zm
//   design_with_coupling({30.12 - j16.46, 11.0, 127.3 ohm/m, 14.2 MHz, 50 ohms,
//                         {0.004, 0.05}, {0.05, 0.05, 0.004, 5}})
//     -> change -26.2 mm, leg 641.2 mm, Zm -0.89 + j5.77 (NEC-2 builds it to 1.01;
//        the cut list without the coupling, element -64.0 mm and legs 486 mm, to 1.33)
#pragma once

#include <complex>
#include <optional>

#include "sweep/model/physical_loop.h"

namespace hairpin::sweep {

// NEC-2's share of the element's impedance in Zm (see above).
inline constexpr double element_share = -0.03;

struct CouplingGeometry {
    double gap_m = 0.0;           // g, the feed gap (the spacing unless told)
    double spacing_m = 0.0;       // S, the legs centre to centre (the bar's length)
    double wire_m = 0.0;          // the hairpin's wire diameter (the feed connection's)
    double element_half_m = 0.0;  // half the driven element, tip to centre
};

// The partial mutual inductance (H) of two parallel filaments along one
// axis, over [a1, b1] and [a2, b2], `distance_m` apart (0: on one line,
// not overlapping), currents alike.
double parallel_filaments_h(double a1, double b1, double a2, double b2, double distance_m);

// Lff + Mfe + Mfb + Meb (H) for legs `leg_m` long.
double shared_inductance_h(const CouplingGeometry& geometry, double leg_m);

// Zm = j w shared_inductance_h + share Za.
std::complex<double> mutual_impedance(const CouplingGeometry& geometry, double leg_m, double frequency_hz,
                                      std::complex<double> za, double share = element_share);

// (Za Zh - Zm^2) / (Za + Zh - 2 Zm).
std::complex<double> two_branch_impedance(std::complex<double> za, std::complex<double> zh,
                                          std::complex<double> zm);

// The Zm that makes two_branch_impedance(za, zh, Zm) = zin: the root of
// Zm^2 - 2 zin Zm + zin (za + zh) - za zh nearer zero,
// zin -+ sqrt((zin - za)(zin - zh)).
std::complex<double> fitted_mutual_impedance(std::complex<double> zin, std::complex<double> za,
                                             std::complex<double> zh);

// The element's Za for which the loop zh with Zm = zg + share Za gives
// Zin = line_ohm (fixed-point steps on Zm; share is small).
std::complex<double> required_element(std::complex<double> zh, std::complex<double> zg, double line_ohm,
                                      double share = element_share);

struct CoupledDesignInput {
    std::complex<double> za;     // the element's impedance at F as measured
    double rate_r_ohm_per_m = 0.0;  // dRa/dL, per metre of element
    double rate_x_ohm_per_m = 0.0;  // dXa/dL (> 0)
    double frequency_hz = 0.0;   // F
    double line_ohm = 50.0;
    PhysicalLoop loop;           // the hairpin's wire and spacing
    CouplingGeometry geometry;   // element_half_m the element as measured
    double share = element_share;
    // The shared impedance's change with the leg is the geometry's; with a
    // fitted Zm (finishing sweep) it is taken at this leg and moved by the
    // geometry's change: Zm(L) = fitted + j w (M(L) - M(fitted_leg_m)).
    std::optional<std::complex<double>> fitted_zm;
    double fitted_leg_m = 0.0;
};

struct CoupledDesign {
    double change_m = 0.0;     // d: the element's change from the one measured
    double leg_m = 0.0;        // the legs, the bar at their end
    std::complex<double> za;   // the element's impedance after the change
    std::complex<double> zm;   // the shared impedance used
    double loop_ohm = 0.0;     // Xh of the loop alone
};

// The change and the leg that give Zin = line at F; nothing when Ra is not
// between 0 and the line, the rate of Xa not positive, or no leg up to
// 0.9 of a quarter wave solves it.
std::optional<CoupledDesign> design_with_coupling(const CoupledDesignInput& input);

// Zin at F of the antenna with the element changed by `change_m` and legs
// `leg_m` (the design's own model), for the tuning rate and the checks.
std::complex<double> coupled_input_impedance(const CoupledDesignInput& input, double change_m, double leg_m);

// Zin across frequency, for the curves: the element's za_at_f at
// frequency_hz (the sweep moved by the element's change), the loop of legs
// leg_m there, Zm's inductive part growing with the frequency (a fitted Zm
// scaled by f / F as a whole), its element share with za_at_f.
std::complex<double> coupled_impedance_at(const CoupledDesignInput& input, double leg_m, double frequency_hz,
                                          std::complex<double> za_at_f);

// The finishing sweep: a sweep at the feed with the hairpin fitted (legs
// `leg_m`, the bar at their end) after the element was changed by
// `change_m` from the one `first` describes, its Zin at F `zin`. The
// element's Za now is the first one moved by the rates, the loop's Zh its
// model; the Zm that gives zin with them is fitted (it takes up what the
// model misses of all three) and the design solved again with it, moved
// with the geometry as the leg changes. The result's change_m is from the
// element of the first sweep; its zm the fitted one moved to its leg.
// Against NEC-2 one step from either route's first cut gives SWR 1.03 at
// most, a second 1.01 (tests/sweep/nec_coupling_check.py).
std::optional<CoupledDesign> finishing_step(const CoupledDesignInput& first, double change_m, double leg_m,
                                            std::complex<double> zin);

// The loop's reactance as the antenna shows it: the shunt reactance that
// takes the bare element's za to zin, Im 1 / (1 / zin - 1 / za).
double effective_loop_reactance(std::complex<double> zin, std::complex<double> za);

// The tuning rate on the antenna as built (the element changed by change_m,
// legs leg_m): the change of effective_loop_reactance when the bar slides
// `slide_m` toward the feed, the coupling included. On the decks of
// nec_coupling_check.py within 10 % of NEC-2's (or 0.1 ohm where it is near
// zero, legs under 2 S), where the loop alone's change is 20 to 70 % larger
// and, with legs under 2 S, of the other sign.
double loop_change_on_antenna(const CoupledDesignInput& input, double change_m, double leg_m, double slide_m);

}  // namespace hairpin::sweep
