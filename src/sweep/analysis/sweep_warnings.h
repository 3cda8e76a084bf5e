// Warnings about a sweep that cannot be trusted, or a design that cannot be
// built well: each one sentence for standard error ("hairpin-sweep:
// warning: " before it) and for the JSON's "warnings". The run still
// succeeds. A clean sweep gives none.
//
//   uncalibrated   points with |S| >= 1, that is R <= 0: no passive
//                  antenna gives them ("uncalibrated?"); counted on the
//                  points as the file gives them
//   edge of sweep  F within the outermost 1 % of the sweep
//   sparse at F    the two points around F farther apart than 1 % of F
//   Ra at F        below 5 ohms, or above 90 % of the line's impedance
//   no resonance   the reactance keeps its sign across the window
//   line between   the reactance crosses zero more than twice in the window
// and where the design's answer hangs on the sampling (fragility):
//   narrow resonance  a zero of the reactance in the window about 2 R / |dX/df|
//                  wide, less than 3 of the sweep's spacings there
//   narrow dip     the antenna's or the hairpin's band around F within the
//                  SWR limit narrower than 3 spacings (closed at both ends)
//   neighbours     the leg (or, without --wire, the hairpin's reactance)
//                  changes by more than 1 % when Ra and Xa at F are carried
//                  to F along the line through the two points below F, or
//                  the two above, instead of between the two around it
//                  (smooth curves: nearly the same; noise or a bend the
//                  points cannot follow: not); with --smooth, from the fit
//                  over the points shifted by one
//   close wires    the spacing below 5 wire diameters (the wires' proximity,
//                  which no model here takes, and a unit slip)
//   short leg      the leg to cut shorter than twice the spacing
// and with two sweeps (--after), on the change of Xa at F between them:
//   wrong way      Xa fell as the element grew, or rose as it shrank
//   too small      the change is within 10 times the sweeps' scatter of X
//                  about a straight line near F (their resolution)
//   far from scaling  the measured rate of Xa per length is below a third
//                  or above 3 times the one frequency scaling gives
//
// Examples:
//   points at 14.0, 14.1, 14.2 MHz with R 20, -1, -3
//     -> "2 points from 14.1 to 14.2 MHz have |S| >= 1 (R <= 0 ohms), which no antenna gives: is the analyzer calibrated?"
//     (from NEC-2 output: "..., which no antenna gives alone: is this source (--source) the driven element's?")
//   Ra 3 ohms at F on a 50 ohm line
//     -> "Ra at 14.2 MHz is 3.00 ohms, below 5 ohms: a hairpin there is impractical (small reactance, large losses)"
//   a magnetic loop's sweep taken every 39.75 kHz
//     -> "the resonance at 14.194743 MHz is about 50 kHz wide (2 R / the slope of X), less than three point spacings (39.8 kHz there): ..."
//   --wire 3mm --spacing 3.1mm
//     -> "the spacing, 3.1 mm, is 1.03 wire diameters (3.0 mm): ..."
//   R jittering by +-0.6 ohms from point to point
//     -> "the leg of 440.6 mm becomes 421.2 mm (-4.39 %) with Ra and Xa at F from the line through the points at 14.17325 and 14.174125 MHz (21.23, 17.18 ohms) instead of between the points around F, more than 1 %: ..."
//   X -30 ... +40 ... -10 ... +5 in the window
//     -> "the reactance crosses zero 3 times from 13.49 to 14.91 MHz: is there a line between the analyzer and the antenna? (--through moves the sweep through it)"
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sweep/analysis/sweep_result.h"
#include "sweep/input/sweep_file.h"

namespace hairpin::sweep {

// The fraction of the sweep at each end that counts as its edge, and of F
// that the points around it may be apart.
inline constexpr double edge_share = 0.01;
inline constexpr double gap_share = 0.01;
// Ra below this, or above this share of the line, makes a poor hairpin.
inline constexpr double lowest_practical_ra_ohm = 5.0;
inline constexpr double highest_practical_ra_share = 0.9;
// What a run that cannot match suggests instead keeps Ra at most this share
// of the impedance the hairpin matches to: clear of the warning above.
inline constexpr double suggested_ra_share = 0.8;
// Xa's change between two sweeps must exceed this many times their scatter.
inline constexpr double change_to_scatter = 10.0;
// A resonance or a dip must span this many of the sweep's spacings.
inline constexpr double fewest_spacings = 3.0;
// The leg from the points around F may differ from the leg from between
// them by this share.
inline constexpr double neighbour_leg_share = 0.01;
// The spacing in wire diameters below which the wires' proximity counts,
// and the leg in spacings below which the bar and the feed are most of it.
inline constexpr double fewest_diameters = 5.0;
inline constexpr double fewest_leg_spacings = 2.0;
// The measured rate of Xa against frequency scaling's: within these.
inline constexpr double lowest_rate_share = 1.0 / 3.0;
inline constexpr double highest_rate_share = 3.0;

// From NEC-2 output the points are a model's, not an instrument's: the
// question is then whether the chosen source is the fed element's.
std::optional<std::string> uncalibrated_points_warning(const std::vector<SweepPoint>& points, SweepFormat format);

// When Ra at F cannot be matched: ", but ..." saying that the sweep is
// too coarse around F to tell (a neighbouring point that could be matched,
// or a resonance there narrower than 3 spacings), or empty.
std::string coarse_sweep_clause(const std::vector<SweepPoint>& points, double frequency_hz, double line_ohm);

// The rest, on the result worked out and the sweep it holds (the points the
// design used).
std::vector<std::string> design_warnings(const SweepResult& result);

}  // namespace hairpin::sweep
