// Arbitrary bytes as NEC-2 output, read by read_sweep without --source and,
// when the first line is a TAG:SEG, with that --source on the rest (the
// seeds in fuzz/corpus/nec_output/ are the project's NEC-2 fixtures cut to
// what the reader looks at: fuzz/corpus/make_nec_seeds.py).
//
// Checked on every input, beside what sweep_checks.h checks of every read:
// - with --source, a success is NEC-2 output, and read again without
//   --source it either gives the same points (that source is the only one)
//   or fails;
// - --source given for another format fails, on no line;
// - the same bytes with every LF made a bare CR (inputs without a CR) read
//   the same: the lone-CR path of the lines gives the same lines.
#include <cstdint>
#include <optional>
#include <string>

#include "sweep/input/sweep_file.h"
#include "sweep_checks.h"

namespace {

using hairpin::sweep::SweepFormat;
using hairpin::sweep::SweepReadOptions;
using hairpin::sweep::SweepReadResult;
using sweep_fuzz::check;
using sweep_fuzz::read_text;
using sweep_fuzz::require;

void read_both_ends(const std::string& text, const SweepReadOptions& options) {
    const SweepReadResult result = read_text(text, options);
    check(result, text);
    if (text.find('\r') != std::string::npos) return;
    std::string cr = text;
    for (char& c : cr) c = c == '\n' ? '\r' : c;
    sweep_fuzz::require_same(read_text(cr, options), result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    read_both_ends(input, {});

    const std::size_t end = input.find('\n');
    if (end == std::string::npos) return 0;
    const std::optional<hairpin::sweep::NecSource> source = hairpin::sweep::parse_nec_source(input.substr(0, end));
    if (!source) return 0;
    const std::string text = input.substr(end + 1);
    SweepReadOptions options;
    options.source = source;
    read_both_ends(text, options);
    const SweepReadResult chosen = read_text(text, options);
    if (chosen.has_value()) {
        require(chosen->format == SweepFormat::nec_output);
        const SweepReadResult plain = read_text(text);
        if (plain.has_value()) sweep_fuzz::require_same(plain, chosen);
    } else if (chosen.error().message.rfind("--source ", 0) == 0) {
        require(chosen.error().line == 0);
    }
    return 0;
}
