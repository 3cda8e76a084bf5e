// The points as CSV: the header
//   frequency_hz,r_ohm,x_ohm,swr_antenna,swr_hairpin,swr_trimmed
// then one row per measured point, every number the shortest decimal that
// reads back to the same double, an infinite SWR as "inf". Lines end in LF.
// Without a hairpin (no hairpin can match the antenna) the header is the
// same and the hairpin's and the trimmed SWR are empty fields.
//
// Example row: {14.2e6 Hz, 25 - 30j, SWR 2.5, 1.2, inf}
//   -> "14200000,25,-30,2.5,1.2,inf"; without a hairpin "14200000,25,-30,2.5,,"
#pragma once

#include <ostream>

#include "sweep/analysis/window_curves.h"

namespace hairpin::sweep {

void write_csv(std::ostream& out, const WindowCurves& curves, bool with_hairpin = true);

}  // namespace hairpin::sweep
