// hairpin-sweep's options: the texts as given, and the one function that
// checks them and turns them into the run's settings. The command line
// (options.cpp, through CLI11) and the JSON entry (web_options.cpp) fill the
// texts and call check_options, so that every rule and every message is in
// one place: the table of options (option_table.h) and the helpers here,
// one per kind of value. No exception is thrown here.
//
// An empty text means "not given". Lengths carry their unit.
//
// Examples:
//   {input "s.s1p", frequency "14.2"}                  -> options; inductor model, line 50
//   {input "s", frequency "14.2", wire "2mm", spacing "5 cm"}
//                                                      -> options; coupled model (the loop and
//                                                         the coupling at a feed gap of S),
//                                                         d 2 mm, S 5 cm
//   {..., wire "2mm", spacing "5 cm", model "loop"}    -> options; the loop without the coupling
//   {..., spacing "5 cm", with_hairpin "h.s1p", leg "320mm"}
//                                                      -> options; the finishing step from h.s1p
//   {input "s", frequency "14", wire "2mm"}            -> error "--wire and --spacing go together: ..."
//   {input "s", frequency "70.33", through "1.66m"}    -> options; moved through 1.66 m of line,
//                                                         VF 0.66, Z0 the --line impedance, no loss
//   {input "s", frequency "14", through_vf "0.8"}      -> error "--through-vf needs --through"
//   {input "s", frequency "14.2", element_length "10.2m"}
//                                                      -> options; the trim as a length, by
//                                                         frequency scaling
//   {..., element_length "10.2m", after "t.s1p", changed_by "-50mm"}
//                                                      -> options; the trim from both sweeps
//   {input "s", frequency "14", after "t.s1p"}         -> error "--after needs --changed-by"
//   {input "run.out", frequency "14.2", source "2:32"} -> options; NEC-2 output's source of tag 2,
//                                                         segment 32
//   {input "s", frequency "14.2", source "2"}          -> error "--source: '2' is not TAG:SEG, ..."
//   parse_length("0.125in") -> {0.125, in};  parse_length("2") -> nullopt (no unit)
//   parse_signed_length("-50mm") -> {-50, mm};  parse_signed_length("0mm") -> nullopt
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sweep/analysis/sweep_run.h"
#include "sweep/model/lengths.h"
#include "sweep/numbers/expected.h"
#include "sweep/output/outputs.h"

namespace hairpin::sweep {

// What the user gave, as text; each field is named after its option.
struct OptionTexts {
    std::string input;                 // FILE; "-" is standard input
    std::string frequency;             // --frequency, MHz
    std::string line;                  // --line
    std::string wire;                  // --wire
    std::string spacing;               // --spacing
    std::string velocity_factor;       // --velocity-factor
    std::string model;                 // --model
    std::string limit;                 // --limit
    std::string smooth;                // --smooth, a count of points
    std::string band;                  // --band
    std::string through;               // --through
    std::string through_vf;            // --through-vf
    std::string through_z0;            // --through-z0
    std::string through_loss;          // --through-loss
    std::string element_length;        // --element-length
    std::string after;                 // --after FILE; "-" is standard input
    std::string changed_by;            // --changed-by, signed
    std::string source;                // --source, TAG:SEG
    std::string gap;                   // --gap
    std::string element_diameter;      // --element-diameter
    std::string with_hairpin;          // --with-hairpin FILE; "-" is standard input
    std::string leg;                   // --leg
    bool quiet = false;                // --quiet
    OutputPaths outputs;               // by output_kinds(): empty, a path or "-"
};

// The run's settings, checked: the run's own (analysis/sweep_run.h) and
// what the front end does with its result.
struct SweepOptions : RunOptions {
    bool quiet = false;                // --quiet: no table of points
    OutputPaths outputs;               // by output_kinds(): empty, a path or "-"
};

// The settings, or the usage error: one sentence, without the program's
// name and without a line end. Every text is checked by its row of the
// table of options (option_table.h), in the table's order.
Expected<SweepOptions, std::string> check_options(const OptionTexts& t);

// An option given with an empty text, which would otherwise read as not
// given: "--csv needs a file name", "--wire needs a value". Both front ends
// refuse it with this message.
std::string empty_value(std::string_view name);

// A positive length with its unit: "2mm", "0.125in", "1.5 cm", "0.01m".
std::optional<Length> parse_length(std::string_view text);
// A length as above after a sign ("-50mm", "+2in", "3cm"), not 0: its value
// carries the sign.
std::optional<Length> parse_signed_length(std::string_view text);

}  // namespace hairpin::sweep
