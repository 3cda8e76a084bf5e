// The outputs of hairpin-sweep, one row each: its option, its help text,
// whether "-" may name standard output (where it then takes the report's
// place), whether it needs the hairpin's wire (--wire and --spacing),
// whether it is written when no hairpin can match (the antenna alone), and
// its writer. A new output is one writer file, one row here and the count
// below (checked against the rows when compiled); the table of options
// (cli/option_table.h), the command line, the JSON entry, the checks
// between outputs and the run all go through this table.
//
// Examples:
//   output_kinds()[0]            -> {"--csv", ..., to_stdout true, needs_hairpin false, without_match true, write_csv}
//   output_kinds()[2].to_stdout  -> false: "--svg -" is a usage error
//   output_kinds()[4]            -> {"--nec", ..., needs_hairpin true, without_match false}
#pragma once

#include <array>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "sweep/analysis/sweep_result.h"

namespace hairpin::sweep {

struct OutputKind {
    std::string_view option;   // "--csv"
    std::string_view help;     // for --help
    bool to_stdout;            // "-" writes it to standard output
    bool needs_hairpin;        // only with --wire and --spacing
    bool without_match;        // written (the antenna alone) when no hairpin can match
    void (*write)(std::ostream& out, const SweepResult& result, std::string_view version);
};

// The number of rows of the table (outputs.cpp checks it).
inline constexpr std::size_t output_count = 5;

// In the order the outputs are written (and their options listed).
std::span<const OutputKind, output_count> output_kinds();

// One path per output, in the table's order: empty when not asked for, "-"
// for standard output.
using OutputPaths = std::array<std::string, output_count>;

}  // namespace hairpin::sweep
