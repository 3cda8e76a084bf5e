// Warnings about a sweep that cannot be trusted, or a design that cannot be
// built well: each one sentence for standard error ("hairpin-sweep:
// warning: " before it) and for the JSON's "warnings". The run still
// succeeds. A clean sweep gives none.
//
//   uncalibrated   points with |S| >= 1, that is R <= 0: no passive
//                  antenna gives them ("uncalibrated?"); counted on the
//                  points as the design takes them: with --through, moved
//                  to the feed point (the line as given may be the cause)
//   edge of sweep  F within the outermost 1 % of the sweep
//   sparse at F    the two points around F farther apart than 1 % of F
//   Ra at F        below 5 ohms, or above 90 % of the line's impedance
//   no resonance   the reactance keeps its sign across the window
//   line between   the reactance crosses zero more than twice in the window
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
//     (moved through --through: "2 points ... have |S| >= 1 (R <= 0 ohms) once moved to the feed point through
//      the --through line, which no antenna gives: is the analyzer calibrated, and is the line as long and as
//      lossy as given (--through, --through-vf, --through-loss)?")
//   Ra 3 ohms at F on a 50 ohm line
//     -> "Ra at 14.2 MHz is 3.00 ohms, below 5 ohms: a hairpin there is impractical (small reactance, large losses)"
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
// Xa's change between two sweeps must exceed this many times their scatter.
inline constexpr double change_to_scatter = 10.0;
// The measured rate of Xa against frequency scaling's: within these.
inline constexpr double lowest_rate_share = 1.0 / 3.0;
inline constexpr double highest_rate_share = 3.0;

// From NEC-2 output the points are a model's, not an instrument's: the
// question is then whether the chosen source is the fed element's.
// `moved`: the points were moved through --through's line.
std::optional<std::string> uncalibrated_points_warning(const std::vector<SweepPoint>& points, SweepFormat format,
                                                       bool moved = false);

// The rest, on the result worked out and the sweep it holds (the points the
// design used).
std::vector<std::string> design_warnings(const SweepResult& result);

}  // namespace hairpin::sweep
