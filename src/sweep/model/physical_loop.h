// The hairpin as it is built: two legs of round wire (diameter d) at the
// spacing S (centre to centre), shorted at the far end by a bar of the same
// wire, starting at the two feed terminals, which stand S apart. With the
// feed gap, the loop is a rectangle: legs L, bar S, gap S.
//
// Its inductance is that of a rectangle of round wire at high frequency
// (current on the wire's surface, no internal inductance), from its four
// sides' partial inductances (E. B. Rosa, "The self and mutual inductances
// of linear conductors", Bulletin of the Bureau of Standards 4, 1908;
// F. W. Grover, "Inductance Calculations", 1946, the rectangle of round
// wire): with sides h = L, w = S, wire radius a = d / 2 and
//   M(l, D) = (mu0 / 2 pi) [ l asinh(l/D) - sqrt(l^2 + D^2) + D ]
// (two parallel filaments l long, D apart; a straight tube of radius a has
// the partial self-inductance M(l, a)),
//   Lrect(h) = 2 M(h, a) + 2 M(w, a) - 2 M(h, w) - 2 M(w, h).
// Where a is much below h and w this is the handbooks' rectangle formula
//   (mu0/pi) [ h ln(2h/a) + w ln(2w/a) - 2(h + w) + 2g - h asinh(h/w)
//              - w asinh(w/h) ],   g = sqrt(h^2 + w^2);
// the sides' exact M(l, a) keeps it right for thick wire on a short loop (a
// 10 mm wire with 63 mm legs at 50 MHz: 0.3 % from NEC-2, where the
// handbooks' form is 3 % off).
// For long legs Lrect grows as (mu0/pi) ln(S/a) per metre of leg: the
// two-wire line's inductance L' per metre. The bar, the gap and the ends of
// the legs add the rest, so the loop holds as much inductance as an ideal
// shorted line of the effective length Leff = Lrect(L) / L'.
//
// Across frequency the loop is that line: X(f) = Z0 tan(beta Leff), with
// Z0 = L' v and beta = 2 pi f / v, v = VF c (c in vacuum; VF 1 for bare wire,
// below 1 for a dielectric, which adds capacitance but no inductance). At low
// frequency X -> 2 pi f Lrect(L), the lumped loop; at VHF the line's
// distribution raises X by about (beta Leff)^2 / 3 (2 % at beta Leff = 0.25),
// which the tangent gives. Against NEC-2 (nec2c, the loop alone as wires in
// free space; tests/sweep/nec_loop_check.py and its table) the leg this
// gives has the required reactance within 1.3 % over wires of 1 to 10 mm,
// spacings of 25 to 125 mm and 7 to 50 MHz (NEC's a little lower, the more
// the thicker the wire against S), where the ideal line's leg
// (formulas/loop_design.h) is 2 % to 200 % too long: most where the legs
// are little longer than S.
// Left out: the wires' proximity effect (a few % of L' where S < 5 d), and
// everything outside the loop (see the manual page).
//
// Every function here is IEEE operations and the room's portable maths
// (numbers/portable_math.h), so each result is the same bits everywhere.
//
// Examples (d 2 mm, S 50 mm, VF 1):
//   loop_inductance_h(0.3, 0.002, 0.05)               -> 5.2151e-7 H (0.5215 uH)
//   loop_line_inductance_h(0.002, 0.05)               -> 1.5648e-6 H/m (4e-7 ln 50)
//   loop_line({0.002, 0.05, 1}, 0.3)                  -> Z0 469.12 ohms, Leff 0.33328 m
//   physical_loop_reactance({0.002, 0.05, 1}, 0.3, 14.2e6) -> 46.683 ohms
//   leg_length_for(50, 14.2e6, {0.002, 0.05, 1})      -> 0.32347 m
//     (the ideal line's leg for the same 50 ohms: 0.3568 m, 10 % longer)
//   leg_length_for(1, 14.2e6, {0.002, 0.05, 1})       -> nullopt (legs of 2 mm give 1.26 ohms)
//   leg_length_for(1e6, 14.2e6, {0.002, 0.05, 1})     -> 5.2427 m (near a quarter wave, 5.278 m)
#pragma once

#include <optional>

namespace hairpin::sweep {

struct PhysicalLoop {
    double wire_m = 0.0;           // d, the diameter
    double spacing_m = 0.0;        // S, centre to centre (> d)
    double velocity_factor = 1.0;  // of the loop as a line
};

// The rectangle's inductance, legs `leg_m` (> 0), in henries.
double loop_inductance_h(double leg_m, double wire_m, double spacing_m);
// L' = (mu0/pi) ln(2S/d): the inductance per metre of leg, henries/metre.
double loop_line_inductance_h(double wire_m, double spacing_m);

// The loop as a line across frequency, from its legs.
struct LoopLine {
    double z0_ohm = 0.0;        // L' v
    double effective_m = 0.0;   // Leff = Lrect(L) / L'
};
LoopLine loop_line(const PhysicalLoop& loop, double leg_m);

// beta Leff = 2 pi f Leff / v, in radians.
double loop_electrical_length(const PhysicalLoop& loop, const LoopLine& line, double frequency_hz);
// X(f) = Z0 tan(beta Leff).
double physical_loop_reactance(const PhysicalLoop& loop, double leg_m, double frequency_hz);

// The leg L whose loop has the reactance `reactance_ohm` (> 0) at
// `frequency_hz`: Leff from the tangent, then Lrect(L) = L' Leff by bisection
// to the last bit (Lrect rises with L from L = d on). Nothing when the
// reactance is not above the loop's of legs d (too small to build), or
// not finite.
std::optional<double> leg_length_for(double reactance_ohm, double frequency_hz, const PhysicalLoop& loop);

}  // namespace hairpin::sweep
