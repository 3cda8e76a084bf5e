// The formats the sweep reader knows, each a recogniser and a reader in a
// file of its own (touchstone_1.cpp, touchstone_2.cpp, csv_sweep.cpp,
// nec_output.cpp), and the one table of them in sweep_file.cpp. The first
// line that is neither blank nor a "!" comment tells the format; the first
// row whose recogniser takes that line reads the file:
//   "[Version] 2.0"           -> Touchstone 2.0 (a keyword: '[' first)
//   "______________"          -> NEC-2 output (the rule over its banner, or
//   "NUMERICAL ELECTROMAGNETICS CODE"  the banner itself)
//   "Frequency (MHz),R,X"     -> CSV (a ',' or ';', or a tab and letters,
//                                 never in Touchstone)
//   "# MHz S RI R 50"         -> Touchstone 1.x (anything else)
// A new format is a file with its two functions, declared here, its value
// of SweepFormat (sweep_file.h) and a row of the table, which holds its name
// too (the build checks that each value has one row).
//
// A reader gets the lines with that first line already taken (it is handed
// over as `first`, lines.number() being its number), and the options of
// the read; it reads to the end or to its failure, and fills the sweep's
// reference and points (the table sets its format). Only the NEC-2 reader
// looks at the options: the table refuses them for the other formats.
#pragma once

#include <optional>
#include <string_view>

#include "sweep/input/read_failure.h"
#include "sweep/input/sweep_file.h"
#include "sweep/input/sweep_lines.h"

namespace hairpin::sweep {

using FormatRecogniser = bool (*)(std::string_view first);
using FormatReader = std::optional<ReadFailure> (*)(SweepLines& lines, std::string_view first,
                                                  const SweepReadOptions& options, Sweep& sweep);

struct SweepFormatEntry {
    SweepFormat format;     // what the sweep says it was read from
    std::string_view name;  // format_name()
    FormatRecogniser recognises;
    FormatReader read;
};

bool is_touchstone_1(std::string_view first);
std::optional<ReadFailure> read_touchstone_1(SweepLines& lines, std::string_view first, const SweepReadOptions& options,
                                      Sweep& sweep);

bool is_touchstone_2(std::string_view first);
std::optional<ReadFailure> read_touchstone_2(SweepLines& lines, std::string_view first, const SweepReadOptions& options,
                                      Sweep& sweep);

bool is_csv(std::string_view first);
std::optional<ReadFailure> read_csv(SweepLines& lines, std::string_view first, const SweepReadOptions& options,
                                      Sweep& sweep);

bool is_nec_output(std::string_view first);
std::optional<ReadFailure> read_nec_output(SweepLines& lines, std::string_view first, const SweepReadOptions& options,
                                           Sweep& sweep);

}  // namespace hairpin::sweep
