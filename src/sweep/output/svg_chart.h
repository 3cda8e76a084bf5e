// One SVG picture of a run: on the left the SWR against frequency (the
// antenna alone, with the hairpin, and trimmed as an estimate), with lines at
// SWR 1.5 and at the limit, F marked, MHz ticks and a legend that gives each
// curve's band width within the limit as the report's table does ("*":
// around the lowest SWR; "+": running to an end of the sweep); on the right
// a Smith chart normalised to the line with the bare and the matched traces
// and F marked on both, each marker labelled with its trace ("F antenna",
// "F with hairpin"). Every number is written by std::to_chars, so the same
// run gives the same bytes on every system.
//
// A curve stays inside its plot: where it rises above the SWR axis (or its
// SWR is infinite) it is cut at the top edge, and a caret of its colour
// under the edge marks where it leaves or comes back (one caret for
// crossings less than 8 px apart). The legend covers no curve, no caret,
// no F line and no bound line's label: it takes the first free place of the
// plot's corners, the middles of its edges, then every 10 px row by row
// (free of the bound lines too where it can); with none free, it goes below
// the plot and the picture grows to hold it.
//
// Example: a 61-point sweep, 13.5 to 15 MHz, F 14.2 MHz, limit 2
//   -> a 1000 x 470 picture (taller when the legend goes below the plot),
//      MHz ticks every 0.2 MHz from 13.6 to 15.0, SWR axis 1 to 5 with grid
//      lines every 0.5, three SWR paths of 61 points (less what lies above
//      the axis), two Smith traces of 61 points.
// A sweep moved to the feed point through a line says so in the title
// ("... (sweep moved to the feed point)") and names the line in the subtitle
// ("sweep.s1p · through 1.66 m, VF 0.66, Z0 50 Ω, loss 0 dB · line 50 Ω · ...").
// Sweeps of more than 2000 points are thinned to at most 2000 evenly
// spaced points (the first and last always kept) before they are drawn.
#pragma once

#include <ostream>
#include <vector>

#include "sweep/analysis/sweep_result.h"

namespace hairpin::sweep {

// The tick positions of an axis from `low` to `high`: a step of 1, 2 or 5
// times a power of ten giving 4 to 10 ticks, every tick a multiple of it.
// nice_ticks(13.5, 15.0) -> {13.6, 13.8, ..., 15.0} (step 0.2).
struct Ticks {
    double step = 0.0;
    std::vector<double> values;
    int decimals = 0;  // enough to tell the ticks apart
};
Ticks nice_ticks(double low, double high);

void write_svg(std::ostream& out, const SweepResult& result);

}  // namespace hairpin::sweep
