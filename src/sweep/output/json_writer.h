// The run as JSON: the inputs, the feed line the sweep was moved through
// (only when it was: no "through" key otherwise), Ra and Xa at F, the design
// values (each the shortest decimal that reads back to the same single, as
// the dialogue holds it), the trim, each curve's lowest SWR and bands, and
// the points, with null for an infinite SWR.
//
// Shape (abridged):
//   {"program": "hairpin-sweep", "version": "1.0.0",
//    "inputs": {"file": "sweep.s1p", "format": "Touchstone 1.x", "points": 61,
//               "frequency_mhz": 14.2, "line_ohm": 50, "model": "stub",
//               "limit": 2, "velocity_factor": 1,
//               "wire": {"value": 2, "unit": "mm"}, "spacing": {...}},
//    "through": {"length_m": 1.66, "velocity_factor": 0.66, "z0_ohm": 50,
//                "loss_db": 0},    (with --through only)
//    "at_frequency": {"r_ohm": 25.0, "x_ohm": -30.0},
//    "design": {"Freq": 14.2, "FLI": 50, "Ra": 25, "Xa": -30, "XaReq": -25,
//               "XHP": 50, "L_uH": 0.5604047, "SWR": 1.220998,
//               "d": 0.1, "S": 1, "Z0HP": 276.0977, "loop_length_in": 18.30965},
//    "loop": {"leg_length_m": 0.3235, "line_model_leg_length_m": 0.3568,
//             "bar_length_m": 0.05, "line_z0_ohm": 469.0696, "loop_z0_ohm": 469.118,
//             "loop_effective_length_m": 0.3569},   (with --wire only; leg_length_m,
//             the leg to cut, is null where no loop of the wire is short enough)
//    "tuning": {"bar_slide_m": 0.01, "best_match_hz": 14049871.2,
//               "best_match_shift_hz": 61342.7, "reactance_change_ohm": -1.52},
//               (with a leg to cut; the shift null where a best match is at an
//               end of the window)
//    "trim": {"ohm": 5, "action": "lengthen"},
//    "hairpin_across": {"model": "stub", "xhp_ohm": 50, "z0hp_ohm": 276.09765625,
//                       "design_hz": 14200000, "trim_ohm": 5},
//                       (the values the curves use: the singles exactly)
//    "curves": {"antenna": {"lowest_swr": ..., "lowest_at_hz": ...,
//               "bands": [{"swr": 2, "found": true, "low_hz": ..., "high_hz": ...,
//                          "width_hz": ..., "open_low": false, "open_high": false,
//                          "around": "design"}, {"swr": 1.5, ...}]},
//               "hairpin": {...}, "trimmed": {...}},
//    "points": [{"frequency_hz": 13500000, "r_ohm": ..., "x_ohm": ...,
//                "swr_antenna": ..., "swr_hairpin": ..., "swr_trimmed": null}, ...]}
// When no hairpin can match (Ra at F not between 0 and the line's
// impedance) there is no "design", "loop", "tuning", "coupling", "finish"
// or "trim", the curves and points hold the antenna's keys alone, and
//    "unmatched": {"reason": "at 30.2 MHz Ra is 81.9 ohms: ...", "ra_ohm": 81.9,
//                  "suggested_line_ohm": 105, "transformer_ratio": 2.25}
// says why and what would match (both null when Ra is not above the line's).
#pragma once

#include <ostream>
#include <string_view>

#include "sweep/analysis/sweep_result.h"

namespace hairpin::sweep {

void write_json(std::ostream& out, const SweepResult& result, std::string_view version);

}  // namespace hairpin::sweep
