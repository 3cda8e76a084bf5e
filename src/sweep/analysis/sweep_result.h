// Everything one run of hairpin-sweep works out, as the writers take it.
// With `through`, the sweep was moved to the feed point through that line
// before anything else (model/feed_line.h): every impedance here, the design
// and the curves are the feed point's.
//
// Example: a 61-point sweep of 13.5 to 15 MHz (every 25 kHz) designed at
// 14.2 MHz on a 50 ohm line: the window is 13.5 to 14.91 MHz (F +- 5 %,
// clipped to the sweep), the curves take its 57 points and one evaluated at
// its upper end, 14.91 MHz (13.5 and 14.2 MHz are points of the sweep); the
// design at F and three summaries (the antenna alone, with the hairpin, and
// trimmed) over those 58, and, with a leg to cut, the tuning rate of the
// bar (tuning_rate.h). The result holds the sweep's points and works out
// each curve point when it is taken (window_curves.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sweep/analysis/band_window.h"
#include "sweep/analysis/coupled_cut.h"
#include "sweep/analysis/element_trim.h"
#include "sweep/analysis/smoothed_impedance.h"
#include "sweep/analysis/sweep_curves.h"
#include "sweep/analysis/sweep_design.h"
#include "sweep/analysis/tuning_rate.h"
#include "sweep/analysis/window_curves.h"
#include "sweep/input/sweep_file.h"
#include "sweep/model/feed_line.h"

namespace hairpin::sweep {

// Why no hairpin can match the antenna at F (Ra not between 0 and the
// line's impedance), and what would: a line whose impedance Ra stays below,
// or an impedance transformer at the feed point that presents one on this
// line (both 0 when Ra is not above the line's: nothing would).
struct Unmatched {
    std::string reason;               // one sentence, the suggestion included
    double ra_ohm = 0.0;              // Ra at F as the design holds it
    double line_ohm = 0.0;            // a line impedance that would match, with a margin
    double transformer_ratio = 0.0;   // 1:n in impedance, the line's side first
};

struct SweepResult {
    std::string input_name;          // as given on the command line ("-": standard input)
    SweepFormat format = SweepFormat::touchstone_1;
    std::size_t sweep_points = 0;    // in the file
    double sweep_low_hz = 0.0, sweep_high_hz = 0.0;
    BandWindow window;
    DesignInputs inputs;
    std::optional<FeedLine> through;  // the line the sweep was measured through
    double limit = 2.0;
    SweepDesign design;
    HairpinAcross hairpin;
    WindowCurves curves;              // over the window; holds the whole sweep
    CurveSummary antenna, matched, trimmed;
    // With --element-length: the trim as a length (and with --after, the
    // second sweep's name as given).
    std::optional<ElementTrim> element_trim;
    std::string after_name;
    // The coupled model: the cut list with the coupling at the feed gap
    // (its leg is design.physical_leg_m and, with a length, the trim's),
    // and with --with-hairpin that sweep's name as given and the finishing
    // step in coupling->finish.
    std::optional<CoupledCut> coupling;
    std::string with_hairpin_name;
    std::optional<TuningRate> tuning;  // with a leg to cut: the bar slid 1 cm
    // With --smooth: the fit that gave Ra and Xa at F (inputs.at_f).
    std::optional<SmoothedImpedance> smoothing;
    std::vector<std::string> warnings;  // each one sentence, without "warning: "
    // When no hairpin can match: why and what would. The design, the
    // hairpin, the trim and the coupling are then empty, and of the curves
    // only the antenna's means anything (the writers give it alone).
    std::optional<Unmatched> unmatched;
};

// Sets up the curves over `points` (the whole sweep, kept in `result`) and
// works out their summaries and the tuning rate, with the design, the hairpin across frequency
// and the window already in `result`: the points inside the window, and the
// window's ends and F evaluated as well where the sweep has no point, Za
// interpolated linearly there.
void compute_result(std::vector<SweepPoint> points, SweepResult& result);

}  // namespace hairpin::sweep
