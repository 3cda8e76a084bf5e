// The designed hairpin as NEC-2 cards: a whole deck of the hairpin alone,
// fed across the element's feed gap, whose wires are to be pasted into the
// user's model of the antenna. Every card at most 80 columns, its fields
// blank-separated (free format, as nec2c and most NEC-2 programs read it):
// integers in 4 columns, reals in 10; lengths in metres. The tags above 99
// do not fit the I3 field of NEC-2's fixed columns.
//
// The geometry: the element along y, split at its feed; its feed terminals
// at x = 0, z = 0, y = -S/2 and +S/2 (the ends of the feed wire across the
// gap). The legs run along -x from the terminals to the bar at x = -L:
//   GW 900  the feed wire across the gap, for this deck alone (the user's
//           own feed wire, with the source, takes its place)
//   GW 901  leg from (0, -S/2, 0) to (-L, -S/2, 0)
//   GW 902  the bar from (-L, -S/2, 0) to (-L, +S/2, 0)
//   GW 903  leg from (-L, +S/2, 0) back to (0, +S/2, 0)
// The legs are the cut list's (with the coupling: for the element as
// trimmed, the bar where it is clamped first), or the finishing step's with
// --with-hairpin. The feed wire spans the gap (--gap, the spacing unless
// told); with a gap other than the spacing the terminals stand at +-g/2,
// the legs start |g - S| / 2 back from them, and GW 905 and 906 join them
// at 45 degrees.
// Tags from 900 up, clear of the low tags a model numbers its elements with. The wire radius is d/2; the
// bar and the feed wire have 3 segments where S/3 is at least 8 radii (as
// NEC-2's thin-wire kernel needs), else 1; the legs' segments about as long,
// and at least 8 radii long.
//
// The ideal line (the stub model) is given too, as a TL card from the feed
// wire's source segment to a dummy wire (GW 904, 2 cm long, 1 km away) whose
// far end a shunt admittance of 1E10 S shorts: NEC then prints the antenna
// in parallel with the shorted line at the source. NEC-2 takes no comment
// below its CE card (nec2c skips lines that start with '#', other NEC-2
// programs stop there), so those two cards stand in the CM header (fields
// one blank apart, to fit a comment card's 77 columns; the TL card's last
// admittance, 0, left to the reader's default), with the
// instruction: in place of GW 901 to 903, the GW 904 card to the geometry,
// the TL card after GE, with the user's feed tag and source segment in place
// of 900 and its middle segment. The TL's Z0 is the ideal line's (Z0HP);
// its length the line's electrical length atan(XHP / Z0HP) at F, in metres
// at the speed of light (NEC's TL has no velocity factor: the legs of a line
// with VF are VF times as long).
// Without a leg to cut (no loop of the wire is short enough) the deck holds
// the ideal line alone: the GW 904 and TL cards are cards, not comments.
//
// Example (F 14.2 MHz, d 2 mm, S 25 mm, leg 0.368812 m; abridged):
//   CM hairpin-sweep 1.0.0: the hairpin for 14.2 MHz, as NEC-2 cards
//   ...
//   CM TL 900 2 904 1 385.80524 0.384315 0.000000 0.000000 1.0E+10
//   CE
//   GW 900   3  0.000000 -0.012500  0.000000  0.000000  0.012500  0.000000  0.001000
//   GW 901  44  0.000000 -0.012500  0.000000 -0.368812 -0.012500  0.000000  0.001000
//   ...
//   GE   0
//   EX   0 900   2   0  1.000000  0.000000
//   FR   0   1   0   0 14.200000  0.000000
//   XQ
//   EN
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "sweep/analysis/sweep_result.h"

namespace hairpin::sweep {

// One F10 field: the value right-aligned in 10 columns, with as many
// decimals (at most 6) as leave a blank before it.
//   nec_field(-0.368812)  -> " -0.368812";  nec_field(385.76797) -> " 385.76797"
//   nec_field(1e10)       -> "   1.0E+10" (10^n from 10^8 up)
std::string nec_field(double value);

void write_nec(std::ostream& out, const SweepResult& result, std::string_view version);

}  // namespace hairpin::sweep
