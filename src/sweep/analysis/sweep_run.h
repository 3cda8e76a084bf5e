// One run of hairpin-sweep's analysis, from checked settings to the result
// every output takes: the sweep read (and, measured through a feed line,
// moved to the feed point), the design at F, the window, the trim as a
// length (from this sweep, or from it and the --after sweep), with the
// coupled model the cut list with the coupling at the feed gap (and the
// finishing step from the --with-hairpin sweep), the curves and the
// warnings. Every input (FILE, --after, --with-hairpin) is opened by
// `open` and only read. The front end (cli/) checks the options, gives the way
// to open an input, and writes the outputs; nothing here writes anything.
//
// A data error names its file as the messages give it ("(standard input)"
// for "-"), the line where there is one (0: none) and what is wrong.
//
// Examples (`open` opens files of the current directory):
//   run_analysis({input "s.s1p", frequency 14.2 MHz, line 50}, open)
//       -> the result: the design, the window F +- 5 %, the curves
//   run_analysis({input "bad_count.s1p", ...}, open)
//       -> DataError {"bad_count.s1p", 8, "expected 3 numbers, found 2"}
//   run_analysis({input "s.s1p", frequency 7 MHz, ...}, open)
//       -> DataError {"s.s1p", 0, "the design frequency 7 MHz is outside the sweep (13.8 to 14.6 MHz)"}
//   run_analysis({input "-", ...}, open) with nothing on standard input
//       -> DataError {"(standard input)", 0, "no data: the sweep is empty"}
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "sweep/analysis/band_window.h"
#include "sweep/analysis/sweep_result.h"
#include "sweep/input/sweep_file.h"
#include "sweep/model/feed_line.h"
#include "sweep/model/hairpin_model.h"
#include "sweep/model/lengths.h"
#include "sweep/numbers/expected.h"

namespace hairpin::sweep {

// The run's settings, checked (cli/sweep_options.h makes them).
struct RunOptions {
    std::string input;                 // "-": standard input
    double frequency_mhz = 0.0;
    double frequency_hz = 0.0;         // the decimal times 10^6, rounded once
    float Freq = 0.0f;                 // the decimal as the dialogue reads it
    double line_ohm = 50.0;
    float FLI = 50.0f;
    std::optional<Hairpin> hairpin;    // --wire, --spacing, --velocity-factor
    HairpinModel model = HairpinModel::inductor;
    std::optional<FeedLine> through;   // --through, --through-vf, --through-z0, --through-loss
    std::optional<Length> element_length;  // --element-length: the trim as a length too
    std::string after;                 // --after: empty, a path or "-"
    double changed_by_m = 0.0;         // --changed-by (with --after), signed, not 0
    double limit = 2.0;
    // --smooth: Ra and Xa at F from a fit over this many points nearest F
    // (smoothed_impedance.h); 0: interpolated between the two around F.
    std::size_t smooth_points = 0;
    BandRequest band;                  // --band: the window reported on
    std::optional<NecSource> source;   // --source: which source of NEC-2 output is read
    // The coupling at the feed gap (model coupled): the gap (default the
    // spacing), the element's diameter at the feed (default typical), and
    // the finishing sweep with the hairpin fitted, its legs.
    std::optional<double> gap_m;             // --gap
    std::optional<double> element_diameter_m;  // --element-diameter
    std::string with_hairpin;                // --with-hairpin: empty, a path or "-"
    double finish_leg_m = 0.0;               // --leg
};

struct DataError {
    std::string file;      // as the messages name it: input_name()
    std::size_t line = 0;  // 1-based; 0 for none
    std::string message;   // one sentence, without the file or the line
    // "FILE:LINE: message", or "FILE: message" without a line.
    std::string text() const;
};

// The name of an input in messages: the path, or "(standard input)" for "-".
std::string input_name(const std::string& path);

// Opens the input `path` ("-": standard input) for reading: its bytes,
// kept open by the opener until the run ends, or the reason it cannot be
// read (the system's message).
using InputOpener = std::function<Expected<ByteSource*, std::string>(const std::string& path)>;

Expected<SweepResult, DataError> run_analysis(const RunOptions& options, const InputOpener& open);

}  // namespace hairpin::sweep
