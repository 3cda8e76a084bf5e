// The matched feed point as the line sees it (the hairpin across the antenna
// as measured), as a Touchstone 1.x one-port: "# Hz S RI R <line>", then
// frequency, Re S11, Im S11 per line, each the shortest decimal that reads
// back to the same double. Comment lines start with "!"; a sweep moved to
// the feed point through a line has one more that says so ("! Moved to the
// feed point through 1.66 m of line, ..."). Lines end in LF. When no
// hairpin can match, the antenna alone (as moved, with a line), as the line
// sees it.
//
// Example: line 50, a point at 14.2 MHz where Zin = 50 ohms
//   -> "# Hz S RI R 50" ... "14200000 0 0"
#pragma once

#include <ostream>

#include "sweep/analysis/sweep_result.h"

namespace hairpin::sweep {

void write_s1p(std::ostream& out, const SweepResult& result, std::string_view version);

}  // namespace hairpin::sweep
