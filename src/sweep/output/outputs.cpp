/*
 * Holds the single table of outputs. Each row has an option, its help text, three flags and a
 * writer adapted to one shared signature (stream, result, version). output_kinds hands the table
 * out as a span of fixed length.
 */
#include "sweep/output/outputs.h"

#include <iterator>

#include "sweep/output/csv_writer.h"
#include "sweep/output/json_writer.h"
#include "sweep/output/nec_cards.h"
#include "sweep/output/s1p_writer.h"
#include "sweep/output/svg_chart.h"

namespace hairpin::sweep {
namespace {

// The three flags are, in order, to_stdout, needs_hairpin and without_match. The CSV writer gets
// !r.unmatched as its third argument; the CSV and SVG writers ignore the version.
constexpr OutputKind kinds[] = {
    {"--csv", "Write the points as CSV (- for standard output)", true, false, true,
     [](std::ostream& out, const SweepResult& r, std::string_view) { write_csv(out, r.curves, !r.unmatched); }},
    {"--json", "Write the design and the points as JSON (- for standard output)", true, false, true,
     [](std::ostream& out, const SweepResult& r, std::string_view version) { write_json(out, r, version); }},
    {"--svg", "Write the SWR chart and the Smith chart as SVG", false, false, true,
     [](std::ostream& out, const SweepResult& r, std::string_view) { write_svg(out, r); }},
    {"--s1p", "Write the matched feed point as a Touchstone one-port", false, false, true,
     [](std::ostream& out, const SweepResult& r, std::string_view version) { write_s1p(out, r, version); }},
    {"--nec", "Write the hairpin as NEC-2 cards (needs --wire and --spacing; - for standard output)", true, true, false,
     [](std::ostream& out, const SweepResult& r, std::string_view version) { write_nec(out, r, version); }},
};
// A row added without raising output_count, or the reverse, stops the build here.
static_assert(std::size(kinds) == output_count, "output_count is the number of rows of the table");

}  // namespace

std::span<const OutputKind, output_count> output_kinds() { return std::span<const OutputKind, output_count>(kinds); }

}  // namespace hairpin::sweep
