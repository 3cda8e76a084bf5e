/*
 * Turns the option texts into the run's settings, one row of the table at a time. check_options
 * walks option_rows() in order, skipping the output rows, and check_row takes each row through its
 * pairing with goes_with, the required rule, check_value (one helper per ValueKind), the row's
 * needs and finally the row's use, which writes the setting into the SweepOptions. The outputs are
 * checked afterwards as a group by check_outputs. The first failure ends the check, and its
 * sentence is the usage error, so a row earlier in the table reports first.
 */
#include "sweep/cli/sweep_options.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "sweep/cli/option_table.h"
#include "sweep/numbers/number_text.h"
#include "sweep/numbers/shown_text.h"

namespace hairpin::sweep {
namespace {

using Checked = Expected<OptionValue, std::string>;
using Usage = Failure<std::string>;

std::string option_name(std::string_view name) { return "--" + std::string(name); }

// A range's unit without its leading blank: " MHz" -> "MHz".
std::string_view trim_unit(std::string_view unit) {
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    return unit;
}

// "--line: 'x' is not a number": the value quoted after the option's name
// (shown_text.h: at most 80 characters, control bytes escaped).
Usage refused(const OptionRow& row, const std::string& text, std::string_view what) {
    return Usage(option_name(row.name) + ": " + quoted(text, shown_value_length) + " " + std::string(what));
}

// "loop stub inductor" -> "loop, stub and inductor".
std::string listed(std::string_view choices) {
    std::vector<std::string_view> words;
    // The bound is <= so that the last word, after the last blank, is also taken: "loop stub
    // inductor" (18 characters) finds blanks at 4 and 9, takes "loop", "stub", then "inductor" up
    // to 18, and stops when start reaches 19.
    for (std::size_t start = 0; start <= choices.size();) {
        const std::size_t blank = std::min(choices.find(' ', start), choices.size());
        words.push_back(choices.substr(start, blank - start));
        start = blank + 1;
    }
    std::string list;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // ", " goes between words and " and " before the last one; a single choice gets no
        // separator.
        if (i > 0) list += i + 1 == words.size() ? " and " : ", ";
        list += words[i];
    }
    return list;
}

bool is_choice(std::string_view choices, std::string_view text) {
    while (!choices.empty()) {
        // substr(0, npos) takes the rest of the list as the last word; only an exact word matches,
        // so "lo" is not "loop".
        const std::size_t blank = choices.find(' ');
        if (choices.substr(0, blank) == text) return true;
        if (blank == std::string_view::npos) break;
        choices.remove_prefix(blank + 1);
    }
    return false;
}

// One helper per kind of value: the text as its kind reads it, or why not.
Checked check_number(const OptionRow& row, const std::string& text) {
    const std::optional<double> value = parse_number(text);
    if (!value) return refused(row, text, "is not a number");
    const NumberRange& r = row.range;
    // Either branch is false for a NaN, and the high bound is also written as a negated <=, so any
    // value that fails a comparison is refused. For example, a range of (0, 1] takes 1 and refuses
    // 0.
    const bool above = r.low_included ? *value >= r.low : *value > r.low;
    if (!above || (r.high && !(*value <= *r.high))) {
        return Usage(option_name(row.name) + " must be " + number_rule(row));
    }
    return *value;
}

// A length below a micrometre is no length the design can work with: its
// arithmetic would lose it (a subnormal or zero number of metres).
constexpr double shortest_length_m = 1e-6;

Checked check_length(const OptionRow& row, const std::string& text) {
    const std::optional<Length> length = parse_length(text);
    if (!length) return refused(row, text, "is not a positive length with its unit (mm, cm, m or in, e.g. 2mm)");
    // Written negated so that a NaN number of metres is refused too; "0.0005mm" is 5e-7 m and is
    // refused.
    if (!(to_metres(*length) >= shortest_length_m)) return refused(row, text, "is shorter than 0.001 mm");
    return *length;
}

Checked check_signed_length(const OptionRow& row, const std::string& text) {
    const std::optional<Length> length = parse_signed_length(text);
    if (!length) return refused(row, text, "is not a length with its sign and unit (e.g. -50mm: 50 mm shorter)");
    // The size is checked without the sign: "-50mm" is 0.05 m and passes.
    if (!(std::abs(to_metres(*length)) >= shortest_length_m)) return refused(row, text, "is shorter than 0.001 mm");
    return *length;
}

Checked check_choice(const OptionRow& row, const std::string& text) {
    if (!is_choice(row.choices, text)) return refused(row, text, "is none of " + listed(row.choices));
    return text;
}

Checked check_band(const OptionRow& row, const std::string& text) {
    const std::optional<BandRequest> request = parse_band(text);
    if (!request) return refused(row, text, "is neither LOW-HIGH in MHz (LOW below HIGH, e.g. 14-14.35) nor all");
    return *request;
}

Checked check_source(const OptionRow& row, const std::string& text) {
    const std::optional<NecSource> source = parse_nec_source(text);
    if (!source) {
        return refused(row, text,
                       "is not TAG:SEG, a source's tag and segment numbers as NEC-2's ANTENNA INPUT PARAMETERS "
                       "table prints them (e.g. 1:11)");
    }
    return *source;
}

Checked check_value(const OptionRow& row, const std::string& text) {
    switch (row.kind) {
        case ValueKind::number: return check_number(row, text);
        case ValueKind::length: return check_length(row, text);
        case ValueKind::signed_length: return check_signed_length(row, text);
        case ValueKind::choice: return check_choice(row, text);
        case ValueKind::band: return check_band(row, text);
        case ValueKind::source: return check_source(row, text);
        // A path is kept as given. A flag row never gets here, because check_row stops first when
        // text_of gives nullptr.
        case ValueKind::path:
        case ValueKind::flag: break;
    }
    return text;
}

bool given(const OptionTexts& t, std::string_view name) {
    // find_option is dereferenced, so the name must be a row of the table; an empty text counts as
    // not given.
    const std::string* text = text_of(t, *find_option(name));
    return text && !text->empty();
}

// "--velocity-factor needs --wire and --spacing", when one of those is not
// given.
std::optional<std::string> missing_needs(const OptionTexts& t, const OptionRow& row) {
    std::string needed;
    bool missing = false;
    // Every need is named in the message, even if only one is missing: with only --wire given,
    // "--velocity-factor needs --wire and --spacing".
    for (const std::string_view need : row.needs) {
        if (need.empty()) continue;
        needed += (needed.empty() ? "" : " and ") + option_name(need);
        missing = missing || !given(t, need);
    }
    if (!missing) return std::nullopt;
    return option_name(row.name) + " needs " + needed;
}

// A row given: its pairing, its value by its kind, its needs, its use.
std::optional<std::string> check_row(const OptionRow& row, const OptionTexts& t, SweepOptions& o) {
    // Checked even when this row is not given, so --spacing alone is refused at --wire's row.
    // Neither given is equal and passes.
    if (!row.goes_with.empty() && given(t, row.name) != given(t, row.goes_with)) {
        return option_name(row.name) + " and " + option_name(row.goes_with) + " go together: give both or neither";
    }
    const std::string* text = text_of(t, row);
    // An option not given runs neither its needs nor its use; only the required rule applies.
    if (!text || text->empty()) {
        if (row.required) {
            // With the unit the number is read in: "--frequency (MHz) is required".
            const std::string_view unit = trim_unit(row.range.unit);
            return option_name(row.name) + (unit.empty() ? "" : " (" + std::string(unit) + ")") + " is required";
        }
        return std::nullopt;
    }
    Checked value = check_value(row, *text);
    if (!value) return std::move(value.error());
    if (std::optional<std::string> missing = missing_needs(t, row)) return missing;
    // The use sees the checked value and all the texts, so it can refuse a combination of options
    // that no single row describes.
    return row.use ? row.use(*value, t, o) : std::nullopt;
}

// At most one output on standard output; no two outputs on one file; "-"
// only for those that may go to standard output; each output's needs.
std::optional<std::string> check_outputs(const OptionTexts& t) {
    const auto kinds = output_kinds();
    const OutputPaths& paths = t.outputs;
    // The pairs are taken with i below j, so each pair of outputs is compared once, in
    // output_kinds() order.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        for (std::size_t j = i + 1; j < kinds.size(); ++j) {
            if (paths[i] == "-" && paths[j] == "-" && kinds[i].to_stdout && kinds[j].to_stdout) {
                return "only one of " + std::string(kinds[i].option) + " and " + std::string(kinds[j].option) +
                       " can be - (standard output)";
            }
        }
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        for (std::size_t j = i + 1; j < kinds.size(); ++j) {
            // The paths are compared as text: two spellings of one file pass here. Empty and "-"
            // are left out, since neither names a file.
            if (!paths[i].empty() && paths[i] != "-" && paths[i] == paths[j]) {
                return std::string(kinds[i].option) + " and " + std::string(kinds[j].option) + " name the same file " +
                       quoted(paths[i], shown_value_length);
            }
        }
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (paths[i] == "-" && !kinds[i].to_stdout) return std::string(kinds[i].option) + " needs a file name";
    }
    for (const OptionRow& row : option_rows()) {
        // Only the outputs that were given have their needs checked; a row's output field is its
        // index into paths.
        if (row.output < 0 || paths[static_cast<std::size_t>(row.output)].empty()) continue;
        if (std::optional<std::string> missing = missing_needs(t, row)) return missing;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Length> parse_length(std::string_view text) {
    // The unit is the end of the text; "mm" and "cm" are tried before "m".
    static constexpr std::pair<std::string_view, LengthUnit> units[] = {
        {"mm", LengthUnit::mm}, {"cm", LengthUnit::cm}, {"m", LengthUnit::m}, {"in", LengthUnit::in}};
    for (const auto& [name, unit] : units) {
        // The first unit that ends the text decides. "2mm" also ends in "m", so mm and cm come
        // first. A text of the unit alone ("m") is skipped by the size test.
        if (text.size() <= name.size() || text.substr(text.size() - name.size()) != name) continue;
        std::string_view number = text.substr(0, text.size() - name.size());
        while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
        const std::optional<double> value = parse_number(number);
        // No other unit is tried after a failed number: "2xm" ends in "m", "2x" is not a number,
        // and the result is nullopt. Zero, negative and NaN values fail the > 0 test.
        if (!value || !(*value > 0.0)) return std::nullopt;
        return Length{*value, unit};
    }
    return std::nullopt;
}

std::optional<Length> parse_signed_length(std::string_view text) {
    // The sign is noted before it is removed and applied only after parse_length succeeds, so
    // "-0mm" still fails as a zero length.
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    // A second sign is refused: "--5mm" and "+-2in" give nullopt.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    std::optional<Length> length = parse_length(text);
    if (length && negative) length->value = -length->value;
    return length;
}

std::string empty_value(std::string_view name) {
    const OptionRow* row = find_option(name);
    // A name missing from the table gets "needs a value".
    const bool path = row && row->kind == ValueKind::path;
    return option_name(name) + (path ? " needs a file name" : " needs a value");
}

Expected<SweepOptions, std::string> check_options(const OptionTexts& t) {
    // The command line's parser says the same before it gets here.
    if (t.input.empty()) return Usage("FILE is required");
    SweepOptions o;
    o.input = t.input;
    for (const OptionRow& row : option_rows()) {
        // Output rows have no use here; they are checked together in check_outputs, after every
        // other row.
        if (row.output >= 0) continue;
        if (std::optional<std::string> error = check_row(row, t, o)) return Usage(std::move(*error));
    }
    if (std::optional<std::string> error = check_outputs(t)) return Usage(std::move(*error));
    // The output paths and quiet are copied only after all the checks pass.
    o.outputs = t.outputs;
    o.quiet = t.quiet;
    return o;
}

}  // namespace hairpin::sweep
