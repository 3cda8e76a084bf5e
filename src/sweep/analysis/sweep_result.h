// Everything one run of hairpin-sweep works out, as the writers take it.
// With `through`, the sweep was moved to the feed point through that line
// before anything else (model/feed_line.h): every impedance here, the design
// and the curves are the feed point's.
//
// Example: a 61-point sweep of 13.5 to 15 MHz designed at 14.2 MHz on a
// 50 ohm line gives 61 curve points, the design at F and three summaries
// (the antenna alone, with the hairpin, and trimmed).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sweep/analysis/sweep_curves.h"
#include "sweep/analysis/sweep_design.h"
#include "sweep/input/sweep_file.h"
#include "sweep/model/feed_line.h"

namespace hairpin::sweep {

struct SweepResult {
    std::string input_name;          // as given on the command line ("-": standard input)
    SweepFormat format = SweepFormat::touchstone_1;
    DesignInputs inputs;
    std::optional<FeedLine> through;  // the line the sweep was measured through
    double limit = 2.0;
    SweepDesign design;
    HairpinAcross hairpin;
    std::vector<CurvePoint> curves;
    CurveSummary antenna, matched, trimmed;
};

std::string_view format_name(SweepFormat format);

// Works out the curves and their summaries from `points`, with the design
// (and the hairpin across frequency) already in `result`.
void compute_result(const std::vector<SweepPoint>& points, SweepResult& result);

}  // namespace hairpin::sweep
