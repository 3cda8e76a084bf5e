// The driven element's own rate of reactance per length, for a trim from
// one sweep: the element alone as a line opened at its tips (Schelkunoff's
// mean characteristic impedance of a cylindrical antenna):
//   Xa = -Zc cot(k h),  h = L / 2,  Zc = (mu0 c / pi) (ln(2 h / a) - 1),
//   dXa/dL = Zc k / (2 sin^2(k h))   (ohms per metre of the whole element)
// with a the geometric mean of the tube's radius and the element's radius at
// the feed (the current is largest at the feed). Frequency scaling of one
// sweep moves the parasitic elements with the driven one and overstates
// the rate by up to 39 % on a Yagi; this is within 6 % of NEC-2's on the
// decks of tests/sweep/nec_coupling_check.py (a thin section at the feed),
// 5 to 9 % over on uniform tubes (docs/coupling.md). Ra's rate
// is left at 0: scaling's has the wrong sign on those decks (-0.05 ohm/mm
// where NEC's is +0.01), and 0 is nearer.
//
// IEEE operations and the room's portable maths: the same bits everywhere.
//
// Examples (14.2 MHz, an element of 10 m, 20 mm tube, 4 mm at the feed):
//   element_line_impedance_ohm(10, 0.02, 0.004)        -> 119.917 (ln(10 / 0.004472) - 1) = 804.94
//   element_reactance_rate(10, 0.02, 0.004, 14.2e6)     -> 120.60 ohms per metre (NEC-2: 127.3)
#pragma once

namespace hairpin::sweep {

double element_line_impedance_ohm(double length_m, double tube_m, double feed_m);
double element_reactance_rate(double length_m, double tube_m, double feed_m, double frequency_hz);

}  // namespace hairpin::sweep
