// The sweep reader: the lines (sweep_lines), the first that is neither
// blank nor a "!" comment told apart by the table of formats below, then
// read point by point by that format's reader. Only the points are kept.
//
// Decisions taken here and in the readers, beyond the file formats' own
// rules:
// - S = 1 exactly (and Y = 0) is an open circuit, whose impedance is
//   infinite: an error, as is any conversion whose result is not finite
//   (data_pair).
// - A frequency is read in its unit by moving the decimal exponent, so
//   "14.2" MHz is the double nearest 14200000 Hz, not 14.2 * 1e6
//   (sweep_fields).
// - A 1-port data set is a frequency and a pair; the pair may follow on the
//   next line (the formats never split a pair). Any other count is an error
//   (touchstone_data).
// - Touchstone 1.x: data before any option line takes the defaults
//   (GHz S MA R 50); an option line after the data is an error; a second
//   option line before the data is ignored, as the format says.
// - CSV: the header's delimiter is the one of ',' ';' tab it holds most of;
//   every row has as many fields as the header; a decimal comma is malformed.
// - NEC-2 output: one point per FREQUENCY block, from its ANTENNA INPUT
//   PARAMETERS table; a source chosen when the table has several
//   (--source); a source given for another format is an error, not
//   ignored, so that a wrong file is not taken for the one meant.
#include "sweep/input/sweep_file.h"

#include <iterator>
#include <string>

#include "sweep/input/sweep_formats.h"

namespace hairpin::sweep {
namespace {

// The formats, in the order they are tried; Touchstone 1.x takes what the
// others leave.
constexpr SweepFormatEntry formats[] = {
    {SweepFormat::touchstone_2, "Touchstone 2.0", is_touchstone_2, read_touchstone_2},
    {SweepFormat::nec_output, "NEC-2 output", is_nec_output, read_nec_output},
    {SweepFormat::csv, "CSV", is_csv, read_csv},
    {SweepFormat::touchstone_1, "Touchstone 1.x", is_touchstone_1, read_touchstone_1},
};

// Each value of SweepFormat has its row, and one only.
constexpr bool one_row_each() {
    for (std::size_t value = 0; value < sweep_format_count; ++value) {
        std::size_t rows = 0;
        for (const SweepFormatEntry& entry : formats) rows += static_cast<std::size_t>(entry.format) == value;
        if (rows != 1) return false;
    }
    return std::size(formats) == sweep_format_count;
}
static_assert(one_row_each(), "every SweepFormat has one row of the table");

std::optional<ReadFailure> read_lines(SweepLines& lines, const SweepReadOptions& options, Sweep& sweep) {
    std::optional<std::string_view> first;
    while ((first = lines.next())) {
        if (!strip_comment(*first).empty()) break;
    }
    if (!first) {
        if (lines.too_long()) return line_too_long(lines.number());
        return std::nullopt;
    }
    for (const SweepFormatEntry& entry : formats) {
        if (!entry.recognises(*first)) continue;
        sweep.format = entry.format;
        if (options.source && entry.format != SweepFormat::nec_output) {
            return ReadFailure{0, "--source " + nec_source_text(*options.source) +
                                      " chooses a source of NEC-2 output, and this file is " +
                                      std::string(format_name(entry.format))};
        }
        return entry.read(lines, *first, options, sweep);
    }
    return std::nullopt;  // not reached: the last row takes every line
}

}  // namespace

std::string_view format_name(SweepFormat format) {
    for (const SweepFormatEntry& entry : formats) {
        if (entry.format == format) return entry.name;
    }
    return "";
}

SweepReadResult read_sweep(ByteSource& input, const SweepReadOptions& options) {
    Sweep sweep;
    SweepLines lines(input);
    std::optional<ReadFailure> failure = read_lines(lines, options, sweep);
    // A failed read ended the lines early: whatever the reader made of
    // them, the file was not read whole.
    if (!lines.read_failure().empty()) failure = ReadFailure{0, "cannot be read: " + lines.read_failure()};
    if (!failure && sweep.points.empty()) failure = ReadFailure{0, "no data: the sweep is empty"};
    if (failure) return Failure(std::move(*failure));
    return sweep;
}

SweepReadResult read_sweep(std::istream& input, const SweepReadOptions& options) {
    StreamSource source(input);
    return read_sweep(source, options);
}

}  // namespace hairpin::sweep
