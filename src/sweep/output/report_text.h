// The report on standard output: the sweep (and the line it was moved
// through, when it was measured through one), the window, Ra and Xa at F,
// the design in the dialogue's own lines (their texts from
// formulas/design_lines.h, each real a 15-character field of format_real,
// each line starting with a blank), the trim, the loop, the three curves'
// lowest SWR and bands, then the table of points in aligned columns, and
// last, with a leg to cut, the cut list: the legs, the bar, and what
// sliding the bar does (analysis/tuning_rate.h).
//
// Examples of lines:
//   dialogue_line("in ohms, is + ", 50.0f)   -> " in ohms, is +    50.00000    "
//   trim_sentence(5.0)                       -> "Xa must change by +5.00 ohms: lengthen the element"
//   trim_sentence(-12.345)                   -> "Xa must change by -12.35 ohms: shorten the element"
//   band_text({found, 14.0e6, 14.4e6})       -> "14.000 to 14.400 MHz (400 kHz)"
//   band_text with an open lower end         -> "13.500 (open) to 14.400 MHz (900 kHz)"
//   width_text(240000) -> "240 kHz", width_text(2460) -> "2.5 kHz", width_text(700) -> "700 Hz"
//   tuning_sentence({0.01 m, -1.52 ohms, shift +61.3 kHz}, mm)
//     -> "slide the bar 1 cm toward the feed point: the best match moves 61.3 kHz up
//         (its SWR 1.026 to 1.041), the hairpin's reactance falls 1.52 ohms" (one line)
//   through_sentence({1.66 m, VF 0.66, Z0 50, 0 dB, F 70.33 MHz})
//     -> "Moved to the feed point through 1.66 m of line, VF 0.66, Z0 50 ohms, loss 0 dB at 70.33 MHz"
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/analysis/sweep_result.h"

namespace hairpin::sweep {

std::string dialogue_line(std::string_view text, float value);
std::string trim_sentence(double trim_ohm);
std::string band_text(const Band& band);
// A band's width as it is: whole kHz from 10 kHz, a tenth of one from 1 kHz,
// whole Hz below.
std::string width_text(double hz);
// The window and how it was chosen:
//   "13.49 to 14.91 MHz (F +- 5 %, --band to change)", "14 to 14.35 MHz (--band)"
std::string window_text(const BandWindow& window);
// The hairpin's leg in the wire's unit, then in mm and inches:
//   loop_length_text(0.3821, cm) -> "each leg 38.21 cm (382.1 mm, 15.043 in)"
//   loop_length_text(0.3821, in) -> "each leg 15.043 in (382.1 mm)"
std::string loop_length_text(double metres, LengthUnit unit);
// What sliding the bar toward the feed point does; the slide in the wire's
// unit as well when that is inches.
std::string tuning_sentence(const TuningRate& rate, LengthUnit unit);
// The legs as the cut list gives them: the bar's place (feed point to its
// centre; for the element as trimmed where the trim gives one) and, with
// the coupled model, the length to cut them, longer by the bar's travel
// (the coupled design's leg and its allowance, as the JSON's leg_cut_length_m).
// None without a loop to build.
//   coupled, leg 0.4406 m, allowance 0.0529 m -> {0.4406, 0.4934}
//   --model loop, leg 0.4406 m                -> {0.4406, nullopt}
struct LegsToCut {
    double bar_at_m = 0.0;
    std::optional<double> cut_m;
};
std::optional<LegsToCut> legs_to_cut(const SweepResult& result);
// The cut list's lines, without line ends; none without a leg to cut.
std::vector<std::string> cut_list(const SweepResult& result);
// The finishing step's steps of the cut list (with --with-hairpin): where
// to put the bar, what to do to the element; empty without one.
std::vector<std::string> finish_steps(const SweepResult& result);
// What was done to a sweep measured through `line`, as the report's second line.
std::string through_sentence(const FeedLine& line);

// quiet: without the table of points.
void write_report(std::ostream& out, const SweepResult& result, bool quiet = false);

}  // namespace hairpin::sweep
