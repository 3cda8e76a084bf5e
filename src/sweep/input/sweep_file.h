// Reading an impedance sweep: a Touchstone 1-port file (version 1.x or 2.0),
// a CSV export or the output of a NEC-2 engine, told apart by content,
// never by the file's name.
//
// Every point comes out as the feed-point impedance Za = R + jX in ohms at a
// frequency in hertz, converted from S, Z or Y data as Touchstone defines
// (S against the reference resistance; Z and Y normalised in version 1.x and
// not in 2.0). Frequencies must increase strictly; every value must be finite.
//
// Examples:
//   "# MHz S RI R 50\n14.0 0.2 -0.1\n"  -> {14e6 Hz, Za = 50 (1+S)/(1-S)}
//   "# Hz Z RI R 50\n1e6 0.5 -0.2\n"    -> {1e6 Hz, Za = 25 - 10j} (v1: Z normalised)
//   "Frequency (MHz),R,X\n14,25,-30\n"  -> {14e6 Hz, Za = 25 - 30j}
//   "frequency,R,X\n14000,25,-30\n14350,26,-20\n" with design_hz 14.2e6
//                                        -> read as kHz, with the warning
//                                           that says so
//   NEC-2 output, a FREQUENCY block "FREQUENCY : 1.4000E+01 MHz" whose
//   ANTENNA INPUT PARAMETERS row "1 11 ... 6.6754E+01 -3.7813E+01 ..."
//                                        -> {14e6 Hz, Za = 66.754 - 37.813j}
// Errors carry the 1-based line they were found on (0 when none applies):
//   "# MHz S RI R 50\n14.0 0.2\n"       -> line 2, "expected 3 numbers, found 2"
//   "# MHz S RI R 50\n14 1 0\n"         -> line 2, "S = 1: an open circuit, whose
//                                           impedance is infinite"
//   "# MHz S RI R 50\n"                  -> line 0, "no data: the sweep is empty"
// Beside those: malformed, infinite or NaN numbers, 2-port data and H or G
// parameters, frequencies that do not increase, a missing or misplaced 2.0
// keyword ([Number of Ports] other than 1, [Number of Frequencies] unlike the
// count, no [End]), a CSV header without a frequency column naming its unit
// (unless the design frequency, given, fits exactly one of Hz, kHz and MHz)
// or without R or X columns, a row with another number of fields, NEC-2
// output without a FREQUENCY block, a block without its ANTENNA INPUT
// PARAMETERS table, two blocks of one frequency, several sources and no
// --source (or one that a block lacks), a line over 1 MiB. Line ends LF, CRLF or CR; a UTF-8 byte-order mark is skipped.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sweep/input/byte_source.h"
#include "sweep/input/read_failure.h"
#include "sweep/numbers/expected.h"

namespace hairpin::sweep {

struct SweepPoint {
    double frequency_hz;
    double r_ohm;  // feed-point resistance
    double x_ohm;  // feed-point reactance
};

// One row each in the table of formats (sweep_file.cpp).
enum class SweepFormat { touchstone_1, touchstone_2, csv, nec_output };
inline constexpr std::size_t sweep_format_count = 4;

// The format's name, as the report, the JSON and the messages give it:
// "Touchstone 1.x", "Touchstone 2.0", "CSV", "NEC-2 output".
std::string_view format_name(SweepFormat format);

// A source of NEC-2 output: its tag and segment as the ANTENNA INPUT
// PARAMETERS table prints them (the segment counted over the whole
// structure, not within its wire).
struct NecSource {
    int tag = 0;
    int segment = 0;
    bool operator==(const NecSource&) const = default;
};

// "1:11" -> {1, 11}; "0:3" -> {0, 3} (tag 0: a wire without a tag);
// "1:0", "1", "a:3", " 1:11", "1:11x" -> nothing.
std::optional<NecSource> parse_nec_source(std::string_view text);
// {2, 32} -> "2:32".
std::string nec_source_text(NecSource source);

// What the reader is told beside the file: the source to read when NEC-2
// output holds several (given for another format: an error); the frequency
// the sweep must hold, by which a CSV frequency column that names no unit
// takes the one of Hz, kHz and MHz that puts it inside the sweep.
struct SweepReadOptions {
    std::optional<NecSource> source;
    std::optional<double> design_hz;
};

struct Sweep {
    SweepFormat format = SweepFormat::touchstone_1;
    double reference_ohm = 50.0;  // the file's reference resistance (CSV: 50)
    std::vector<SweepPoint> points;
    // What the reader took that the file does not say, one sentence each
    // (a CSV frequency column's unit taken from the design frequency).
    std::vector<std::string> warnings;
};

// Reads the whole stream: the sweep, or the error with the line it was
// found on (0 for none) and its message, without file name or line.
// Memory stays within a small multiple of the points' own size, whatever
// the input. A failed read is an error whatever was read before it: line 0,
// "cannot be read: " and the system's message ("cannot be read:
// Input/output error").
using SweepReadResult = Expected<Sweep, ReadFailure>;
SweepReadResult read_sweep(ByteSource& input, const SweepReadOptions& options = {});
SweepReadResult read_sweep(std::istream& input, const SweepReadOptions& options = {});

}  // namespace hairpin::sweep
