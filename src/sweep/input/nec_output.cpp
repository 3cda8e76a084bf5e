// The output of a NEC-2 engine (nec2c and its kin): the feed-point impedance
// of a modelled antenna at each frequency the deck's FR cards name. It opens
// with a banner (a rule of '_' over "NUMERICAL ELECTROMAGNETICS CODE"); each
// frequency is a block of its own, opened by a heading, whose ANTENNA INPUT
// PARAMETERS table gives the impedance of every source:
//
//                                --------- FREQUENCY --------
//                                 FREQUENCY : 1.4200E+01 MHz
//   ...
//                         --------- ANTENNA INPUT PARAMETERS ---------
//   TAG   SEG       VOLTAGE (VOLTS)   ...   IMPEDANCE (OHMS)   ...   POWER
//   No:   No:     REAL      IMAGINARY ...   REAL  IMAGINARY    ...  (WATTS)
//     1    11  1.0000E+00  0.0000E+00  1.3148E-02  4.2391E-03  6.8895E+01 -2.2212E+01  ...
//
// -> one point {14.2e6 Hz, 68.895 - 22.212j}. A heading is its title between
// dashes ("- - - FREQUENCY - - -" as well); the frequency line may read
// "FREQUENCY= 1.4200E+01 MHZ". A row is TAG, SEG and nine numbers (voltage,
// current, impedance, admittance, each real and imaginary, and power); the
// table ends at a blank line or a line that is no row. The frequency is
// read as printed (5 digits), moved to hertz once.
//
// One point per block: a block without the table fails, as does a second
// table in one block (a second XQ at the same frequency), and two blocks of
// one frequency, naming both lines:
//   blocks of 14.2 MHz on lines 89 and 173 -> fails on line 173:
//     "frequency 14.2 MHz printed twice, on lines 89 and 173: one point per frequency"
// The source is the table's only row, or the one --source TAG:SEG names
// (SEG as the table prints it, counted over the whole structure):
//   rows 1:11 and 2:32, no --source -> fails on the table's heading line:
//     "2 sources in the ANTENNA INPUT PARAMETERS table (TAG:SEG 1:11, 2:32): choose one with --source TAG:SEG"
// The reference resistance is 50 ohms, as for CSV.
#include <array>
#include <charconv>
#include <string>
#include <system_error>

#include "sweep/input/sweep_fields.h"
#include "sweep/input/sweep_formats.h"
#include "sweep/numbers/number_text.h"

namespace hairpin::sweep {
namespace {

constexpr std::string_view banner = "NUMERICAL ELECTROMAGNETICS CODE";
constexpr std::string_view frequency_title = "FREQUENCY";
constexpr std::string_view table_title = "ANTENNA INPUT PARAMETERS";

// A row: TAG, SEG, then voltage, current, impedance and admittance (real and
// imaginary) and power.
constexpr std::size_t row_fields = 11;
constexpr std::size_t impedance_real = 6;
constexpr std::size_t impedance_imaginary = 7;

// The lines of column heads over the rows ("TAG SEG ...", "No: No: ...").
constexpr std::size_t max_column_heads = 2;

// The sources a message lists at most.
constexpr std::size_t listed_sources = 8;

bool is_heading_dash(char c) { return c == '-' || is_blank_character(c); }

// "--------- FREQUENCY --------", "- - - FREQUENCY - - -": the title between
// dashes on both sides.
bool is_heading(std::string_view line, std::string_view title) {
    std::size_t begin = 0, end = line.size();
    bool dash_before = false, dash_after = false;
    while (begin < end && is_heading_dash(line[begin])) dash_before |= line[begin++] == '-';
    while (end > begin && is_heading_dash(line[end - 1])) dash_after |= line[--end] == '-';
    return dash_before && dash_after && line.substr(begin, end - begin) == title;
}

// A whole number of the table's TAG and SEG columns: digits alone.
std::optional<int> whole_number(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "-1", "-12": a whole number below 0, which no tag or segment is.
bool is_negative_whole(std::string_view text) {
    return text.size() > 1 && text.front() == '-' && whole_number(text.substr(1)).has_value();
}

// The highest frequency a block may have: 1 THz, beyond any antenna a
// NEC-2 engine models (its printed frequencies have four decimals).
constexpr double highest_frequency_hz = 1e12;

std::string frequency_text(double frequency_hz) { return mhz_text(frequency_hz) + " MHz"; }

// "FREQUENCY : 1.4200E+01 MHz" or "FREQUENCY= 1.4200E+01 MHZ" -> the number's
// text; nothing for any other line.
std::optional<std::string_view> frequency_number(std::string_view line) {
    std::string_view text = trim(line);
    if (text.substr(0, frequency_title.size()) != frequency_title) return std::nullopt;
    text = trim(text.substr(frequency_title.size()));
    if (text.empty() || (text.front() != ':' && text.front() != '=')) return std::nullopt;
    std::array<std::string_view, 2> tokens;
    if (split_blanks(text.substr(1), tokens) != 2 || lowered(tokens[1]) != "mhz") return std::nullopt;
    return tokens[0];
}

// The table's sources as a message lists them: "1:11, 2:32".
struct SourceList {
    std::size_t count = 0;
    std::string text;

    void add(NecSource source) {
        ++count;
        if (count > listed_sources) {
            if (count == listed_sources + 1) text += ", ...";
            return;
        }
        if (count > 1) text += ", ";
        text += nec_source_text(source);
    }
};

class NecReader {
public:
    NecReader(SweepLines& lines, const SweepReadOptions& options, Sweep& sweep)
        : lines_(lines), options_(options), sweep_(sweep) {}

    std::optional<ReadFailure> read() {
        for (std::optional<std::string_view> line = take(); line; line = take()) {
            if (is_heading(*line, frequency_title)) {
                if (auto failure = open_block()) return failure;
            } else if (is_heading(*line, table_title)) {
                if (auto failure = read_table()) return failure;
            } else if (!trim(*line).empty()) {
                last_text_.assign(trim(*line).substr(0, 80));
            }
        }
        if (lines_.too_long()) return line_too_long(lines_.number());
        if (auto failure = close_block(0)) return failure;
        if (!block_seen_) {
            return ReadFailure{0, "no FREQUENCY block: the run ended before its first frequency" +
                                      (last_text_.empty() ? std::string()
                                                          : " (its last line: " + quoted_field(last_text_) + ")")};
        }
        return std::nullopt;
    }

private:
    struct Block {
        std::size_t line = 0;        // its frequency line
        double frequency_hz = 0.0;
        std::size_t table_line = 0;  // its table's heading; 0 before
    };

    // The line that ended a table, looked at again as any other (it may
    // open the next block); else the next line. The view lasts until the
    // next call.
    std::optional<std::string_view> take() {
        if (ended_table_) {
            std::optional<std::string_view> line = ended_table_;
            ended_table_.reset();
            return line;
        }
        return lines_.next();
    }

    // The heading was the line last taken: its frequency line follows.
    std::optional<ReadFailure> open_block() {
        const std::size_t heading_line = lines_.number();
        if (auto failure = close_block(heading_line)) return failure;
        std::optional<std::string_view> line = lines_.next();
        while (line && trim(*line).empty()) line = lines_.next();
        if (!line) {
            if (lines_.too_long()) return line_too_long(lines_.number());
            return ReadFailure{heading_line, "the FREQUENCY heading ends the file: its frequency is missing"};
        }
        const std::size_t number = lines_.number();
        const std::optional<std::string_view> field = frequency_number(*line);
        if (!field) {
            return ReadFailure{number, "expected 'FREQUENCY : <number> MHz' under the FREQUENCY heading, found " +
                                           quoted_field(trim(*line))};
        }
        std::string message;
        const std::optional<double> hertz = frequency_field(*field, 6, message);
        if (!hertz) return ReadFailure{number, message};
        // An engine prints what its FR card asked for: a frequency no
        // antenna has is a damaged file, not a point.
        if (!(*hertz > 0.0) || *hertz > highest_frequency_hz) {
            return ReadFailure{number, "frequency " + quoted_field(*field) +
                                           " MHz is none an antenna is modelled at (above 0, at most 1000000 MHz)"};
        }
        if (!sweep_.points.empty() && *hertz == sweep_.points.back().frequency_hz) {
            return ReadFailure{number, "frequency " + frequency_text(*hertz) + " printed twice, on lines " +
                                           std::to_string(last_point_line_) + " and " + std::to_string(number) +
                                           ": one point per frequency"};
        }
        block_ = Block{number, *hertz, 0};
        block_seen_ = true;
        return std::nullopt;
    }

    // The open block ends (at the heading on `next_heading`, 0: at the end
    // of the file); it must have held its table.
    std::optional<ReadFailure> close_block(std::size_t next_heading) {
        if (!block_ || block_->table_line != 0) return std::nullopt;
        const std::string head =
            "the FREQUENCY block of " + frequency_text(block_->frequency_hz) + " has no ANTENNA INPUT PARAMETERS table";
        if (next_heading != 0) {
            return ReadFailure{block_->line, head + " before the next block (line " + std::to_string(next_heading) + ")"};
        }
        return ReadFailure{block_->line, head + ": the output ends first (cut short, or the run failed)"};
    }

    // The heading was the line last taken: at most two lines of column
    // heads (blank lines about them), then the rows, to a blank line or a
    // line that is no row (kept for take()).
    std::optional<ReadFailure> read_table() {
        const std::size_t heading_line = lines_.number();
        if (!block_) return ReadFailure{heading_line, "an ANTENNA INPUT PARAMETERS table before any FREQUENCY block"};
        if (block_->table_line != 0) {
            return ReadFailure{heading_line, "a second ANTENNA INPUT PARAMETERS table at " +
                                                 frequency_text(block_->frequency_hz) + " (the first on line " +
                                                 std::to_string(block_->table_line) + "): one point per frequency"};
        }
        block_->table_line = heading_line;
        SourceList sources;
        std::optional<SweepPoint> chosen;
        std::optional<NecSource> only;
        std::size_t chosen_line = 0;
        std::size_t column_heads = 0;
        for (std::optional<std::string_view> line = lines_.next(); line; line = lines_.next()) {
            std::array<std::string_view, row_fields> fields;
            const std::size_t count = split_blanks(*line, fields);
            if (count == 0) {
                if (sources.count == 0) continue;  // before the column heads or between them and the rows
                break;
            }
            const std::optional<int> tag = whole_number(fields[0]);
            if (!tag && count == row_fields && is_negative_whole(fields[0])) {
                // A row, by its shape, whose tag no wire has.
                return ReadFailure{lines_.number(), "tag " + std::string(fields[0]) +
                                                        " in a row of the ANTENNA INPUT PARAMETERS table: a tag is 0 "
                                                        "(a wire without one) or more"};
            }
            if (!tag) {
                if (sources.count == 0 && ++column_heads <= max_column_heads) continue;
                ended_table_ = *line;
                break;
            }
            const std::size_t number = lines_.number();
            if (count != row_fields) {
                return ReadFailure{number, "expected " + std::to_string(row_fields) +
                                               " fields in a row of the ANTENNA INPUT PARAMETERS table (TAG, SEG, "
                                               "voltage, current, impedance, admittance, power), found " +
                                               std::to_string(count)};
            }
            const std::optional<int> segment = whole_number(fields[1]);
            if (!segment) return ReadFailure{number, "malformed segment number " + quoted_field(fields[1])};
            std::array<double, row_fields> values{};
            for (std::size_t i = 2; i < row_fields; ++i) {
                std::string message;
                const std::optional<double> value = number_field(fields[i], message);
                if (!value) return ReadFailure{number, message};
                values[i] = *value;
            }
            const NecSource source{*tag, *segment};
            sources.add(source);
            only = source;
            if (!options_.source || *options_.source == source) {
                chosen = SweepPoint{block_->frequency_hz, values[impedance_real], values[impedance_imaginary]};
                chosen_line = number;
            }
        }
        if (lines_.too_long()) return line_too_long(lines_.number());
        if (sources.count == 0) return ReadFailure{heading_line, "the ANTENNA INPUT PARAMETERS table has no row"};
        if (options_.source && !chosen) {
            return ReadFailure{heading_line, "no source " + nec_source_text(*options_.source) +
                                                 " in the ANTENNA INPUT PARAMETERS table at " +
                                                 frequency_text(block_->frequency_hz) + " (TAG:SEG " + sources.text +
                                                 ")"};
        }
        if (!options_.source && sources.count > 1) {
            return ReadFailure{heading_line, std::to_string(sources.count) +
                                                 " sources in the ANTENNA INPUT PARAMETERS table (TAG:SEG " +
                                                 sources.text + "): choose one with --source TAG:SEG"};
        }
        if (!options_.source) {
            // One source, and the same in every block: a later XQ with
            // another source would join two antennas' points.
            if (first_source_ && !(*first_source_ == *only)) {
                return ReadFailure{chosen_line, "the source is " + nec_source_text(*only) + " here and " +
                                                    nec_source_text(*first_source_) +
                                                    " in the blocks before: one source's points make a sweep"};
            }
            first_source_ = only;
        }
        std::string message;
        if (!append_point(sweep_, *chosen, message)) return ReadFailure{block_->line, message};
        last_point_line_ = block_->line;
        return std::nullopt;
    }

    SweepLines& lines_;
    const SweepReadOptions& options_;
    Sweep& sweep_;
    std::optional<Block> block_;
    bool block_seen_ = false;
    std::size_t last_point_line_ = 0;             // the frequency line of the last point
    std::optional<NecSource> first_source_;       // without --source: the first block's
    std::optional<std::string_view> ended_table_;  // the line that ended a table, not yet looked at
    std::string last_text_;                       // the last line that was not blank, cut
};

bool is_rule(std::string_view line) {
    return line.size() >= 10 && line.find_first_not_of('_') == std::string_view::npos;
}

}  // namespace

std::optional<NecSource> parse_nec_source(std::string_view text) {
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<int> tag = whole_number(text.substr(0, colon));
    const std::optional<int> segment = whole_number(text.substr(colon + 1));
    if (!tag || !segment || *segment < 1) return std::nullopt;
    return NecSource{*tag, *segment};
}

std::string nec_source_text(NecSource source) {
    return std::to_string(source.tag) + ":" + std::to_string(source.segment);
}

bool is_nec_output(std::string_view first) {
    const std::string_view line = trim(first);
    return is_rule(line) || line.find(banner) != std::string_view::npos;
}

std::optional<ReadFailure> read_nec_output(SweepLines& lines, std::string_view, const SweepReadOptions& options,
                                           Sweep& sweep) {
    sweep.reference_ohm = 50.0;
    return NecReader(lines, options, sweep).read();
}

}  // namespace hairpin::sweep
