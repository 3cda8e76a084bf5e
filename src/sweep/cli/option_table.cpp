/*
 * Builds the table of command-line options and the functions that apply each one. A row gives an
 * option's name, value kind, help text, numeric range, the options it needs, and a use function.
 * The use checks the parsed value against options applied before it, writes it into SweepOptions,
 * and returns either a usage message or nothing. The fixed rows come first, in help order, then
 * one path row per output kind. The table is built once, on first call, and kept for the program's
 * life. Lookups go by name, and text_of maps a row to the OptionTexts string it fills.
 */
#include "sweep/cli/option_table.h"

#include <cmath>
#include <utility>
#include <vector>

#include "sweep/analysis/smoothed_impedance.h"
#include "sweep/cli/sweep_options.h"
#include "sweep/numbers/number_text.h"
#include "sweep/numbers/shown_text.h"
#include "sweep/output/outputs.h"

namespace hairpin::sweep {
namespace {

using Use = std::optional<std::string> (*)(const OptionValue&, const OptionTexts&, SweepOptions&);
// Every use returns this when it takes its value; any string it returns instead is the usage
// message shown to the user.
constexpr std::nullopt_t done = std::nullopt;  // no usage error

// Each reads the alternative that its row's kind yields. std::get throws std::bad_variant_access
// on any other alternative, so a row's kind and its use must agree.
double number(const OptionValue& v) { return std::get<double>(v); }
const Length& length(const OptionValue& v) { return std::get<Length>(v); }
const std::string& text(const OptionValue& v) { return std::get<std::string>(v); }

// The uses: what each value sets.
// The design works in single precision, as the dialogue does: a value it
// cannot hold as a normal single (above 3.4e38, or so small it would be 0)
// is refused, rather than taken as 0.
std::optional<float> as_single(const std::string& text) {
    const std::optional<float> single = parse_single(text);
    // std::isnormal is false for zero, subnormal, infinite and NaN floats, so any of those from
    // parse_single is refused along with a failed parse.
    if (!single || !std::isnormal(*single)) return std::nullopt;
    return single;
}

// Builds the refusal message, quoting the user's text as typed and the normal single range rounded
// to two digits.
std::string out_of_single_range(std::string_view option, const std::string& text) {
    return std::string(option) + ": " + quoted(text, shown_value_length) +
           " is out of the design's range (1.2e-38 to 3.4e+38)";
}

// Keeps F three ways: the double in MHz, the Hz value, and the single-precision copy; all three
// are set only after the single check passes.
std::optional<std::string> use_frequency(const OptionValue& v, const OptionTexts& t, SweepOptions& o) {
    const std::optional<float> single = as_single(t.frequency);
    if (!single) return out_of_single_range("--frequency", t.frequency);
    o.frequency_mhz = number(v);
    // Hz comes from the text through parse_scaled when it gives a value, and otherwise from the
    // MHz double times 1e6.
    o.frequency_hz = parse_scaled(t.frequency, 6).value_or(o.frequency_mhz * 1e6);
    // The single copy is kept apart from the double, so later code can read either form.
    o.Freq = *single;
    return done;
}

// Same pattern as use_frequency: refused outside the normal single range, then kept both as a
// double and as a single.
std::optional<std::string> use_line(const OptionValue& v, const OptionTexts& t, SweepOptions& o) {
    const std::optional<float> single = as_single(t.line);
    if (!single) return out_of_single_range("--line", t.line);
    o.line_ohm = number(v);
    o.FLI = *single;
    return done;
}

std::optional<std::string> use_wire(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    // emplace starts a fresh hairpin and drops any earlier spacing or velocity factor. --spacing
    // and --velocity-factor write into this object, so they must run after --wire, as the row
    // order arranges.
    o.hairpin.emplace().wire = length(v);
    return done;
}

constexpr double speed_of_light_m_per_s = 299792458.0;
constexpr double widest_spacing_share = 0.1;

std::optional<std::string> use_spacing(const OptionValue& v, const OptionTexts& t, SweepOptions& o) {
    // Dereferences o.hairpin, so this relies on use_wire having run first.
    o.hairpin->spacing = length(v);
    // Written as !(a > b) so that a NaN also fails the test. A spacing equal to the wire, which
    // means touching wires, is refused as well.
    if (!(to_metres(o.hairpin->spacing) > to_metres(o.hairpin->wire))) {
        return "--spacing must be larger than --wire (centre to centre)";
    }
    // Wires a sizeable part of a wavelength apart are no two-wire line and
    // no small loop: no model here holds (a unit slip, 50m for 50mm).
    const double wavelength_m = speed_of_light_m_per_s / o.frequency_hz;
    // At 14.2 MHz the wavelength is about 21.11 m, so the limit is 2.111 m. A 25 mm spacing
    // passes, while 50 m is about 2.368 wavelengths and is refused. The F > 0 test skips the check
    // when no frequency is set.
    if (o.frequency_hz > 0.0 && !(to_metres(o.hairpin->spacing) < widest_spacing_share * wavelength_m)) {
        return "--spacing " + shown(t.spacing, shown_value_length) + " is " +
               fixed(to_metres(o.hairpin->spacing) / wavelength_m, 3) + " wavelengths at " +
               shown(t.frequency, shown_value_length) +
               " MHz: a hairpin's wires must be far closer than a tenth of a wavelength (" +
               fixed(widest_spacing_share * wavelength_m, 3) + " m); is the unit right?";
    }
    // Giving a spacing selects the coupled model. --model comes later in the rows, so its use can
    // still replace this choice.
    o.model = HairpinModel::coupled;
    return done;
}

std::optional<std::string> use_velocity_factor(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    o.hairpin->velocity_factor = number(v);
    return done;
}

std::optional<std::string> use_model(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    const std::string& name = text(v);
    // Any name other than coupled, loop or stub maps to inductor.
    o.model = name == "coupled" ? HairpinModel::coupled
              : name == "loop"  ? HairpinModel::loop
              : name == "stub"  ? HairpinModel::stub
                                : HairpinModel::inductor;
    // Every model but inductor needs the hairpin's geometry, and only use_wire creates the
    // hairpin.
    if (o.model != HairpinModel::inductor && !o.hairpin) return "--model " + name + " needs --wire and --spacing";
    return done;
}

std::optional<std::string> use_limit(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    o.limit = number(v);
    return done;
}

// A whole count of points within the row's range (the range is checked
// first, by the row).
std::optional<std::string> use_smooth(const OptionValue& v, const OptionTexts& t, SweepOptions& o) {
    const double count = number(v);
    // Comparing with floor refuses 7.5 and takes 7. The row's range has already bounded the count,
    // so the cast to size_t cannot wrap.
    if (count != std::floor(count)) {
        return "--smooth: " + quoted(t.smooth, shown_value_length) + " is not a whole number of points";
    }
    o.smooth_points = static_cast<std::size_t>(count);
    return done;
}

std::optional<std::string> use_through(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    // The feed line starts with the --line impedance and F, which are already set because those
    // rows come earlier. --through-vf, --through-z0 and --through-loss come later and overwrite
    // these fields.
    FeedLine& feed = o.through.emplace();
    feed.length = length(v);
    feed.z0_ohm = o.line_ohm;
    feed.design_hz = o.frequency_hz;
    return done;
}

std::optional<std::string> use_through_vf(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    // Dereferences o.through, which use_through has created because this row needs --through.
    o.through->velocity_factor = number(v);
    return done;
}

std::optional<std::string> use_through_z0(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    o.through->z0_ohm = number(v);
    return done;
}

std::optional<std::string> use_through_loss(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    // The range includes 0, so -0, which compares equal to it, passes the check; adding 0.0 stores
    // it as +0.
    o.through->loss_db = number(v) + 0.0;  // -0 as 0
    return done;
}

std::optional<std::string> use_element_length(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    o.element_length = length(v);
    return done;
}

std::optional<std::string> use_after(const OptionValue& v, const OptionTexts& t, SweepOptions& o) {
    // t.input is FILE's text. Only one of the two inputs can take standard input.
    if (text(v) == "-" && t.input == "-") return "only one of FILE and --after can be - (standard input)";
    o.after = text(v);
    return done;
}

// The change is of the element: it needs the element's length, and is
// shorter than it.
std::optional<std::string> use_changed_by(const OptionValue& v, const OptionTexts& t, SweepOptions& o) {
    // --element-length precedes --changed-by in the rows, so its value is already set when this
    // runs.
    if (!o.element_length) return "--after needs --element-length";
    o.changed_by_m = to_metres(length(v));
    // The magnitude is compared, so with a 3 m element both -3.2 m and +3.2 m are refused, while
    // -50 mm passes. A NaN fails too.
    if (!(std::abs(o.changed_by_m) < to_metres(*o.element_length))) {
        return "--changed-by " + shown(t.changed_by, shown_value_length) +
               " is not shorter than the element (--element-length " + shown(t.element_length, shown_value_length) +
               ")";
    }
    return done;
}

std::optional<std::string> use_gap(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    // Kept in metres; the help gives the spacing as the gap when this is not set.
    o.gap_m = to_metres(length(v));
    return done;
}

std::optional<std::string> use_element_diameter(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    o.element_diameter_m = to_metres(length(v));
    return done;
}

// The finishing sweep is read with the coupled model's design, like FILE
// and --after: an input, never an output.
std::optional<std::string> use_with_hairpin(const OptionValue& v, const OptionTexts& t, SweepOptions& o) {
    // --model comes before --with-hairpin in the rows, so o.model is settled here. A --spacing
    // without --model has already made it coupled.
    if (o.model != HairpinModel::coupled) {
        return "--with-hairpin needs the coupled model (the default with --wire and --spacing)";
    }
    // FILE, --after and --with-hairpin share standard input, so at most one of them can read it.
    if (text(v) == "-" && (t.input == "-" || t.after == "-")) {
        return "only one of FILE, --after and --with-hairpin can be - (standard input)";
    }
    o.with_hairpin = text(v);
    return done;
}

std::optional<std::string> use_leg(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    o.finish_leg_m = to_metres(length(v));
    // Dereferences o.hairpin, since the row needs --wire. A leg equal to the wire's thickness, or
    // a NaN, is refused.
    if (!(o.finish_leg_m > to_metres(o.hairpin->wire))) return "--leg must be longer than the wire is thick";
    return done;
}

std::optional<std::string> use_band(const OptionValue& v, const OptionTexts& t, SweepOptions& o) {
    // Only a given LOW-HIGH range is checked, with both ends inclusive. With F 14.2 MHz, --band
    // 14-14.35 passes and --band 14.3-14.35 is refused. --frequency comes first in the rows, so
    // frequency_hz is already set.
    o.band = std::get<BandRequest>(v);
    if (o.band.choice == WindowChoice::given &&
        !(o.frequency_hz >= o.band.low_hz && o.frequency_hz <= o.band.high_hz)) {
        return "--band " + shown(t.band, shown_value_length) + " does not hold the design frequency " +
               shown(t.frequency, shown_value_length) + " MHz";
    }
    return done;
}

std::optional<std::string> use_source(const OptionValue& v, const OptionTexts&, SweepOptions& o) {
    o.source = std::get<NecSource>(v);
    return done;
}

// Ranges are listed as low bound, whether that bound is included, optional high bound, and the
// unit shown after the low bound. This one excludes 0 and has no upper bound.
constexpr NumberRange above_zero(std::string_view unit) { return {0.0, false, std::nullopt, unit}; }
// Zero excluded and 1 as the upper bound, which number_rule words as "at most": 0 < VF <= 1.
constexpr NumberRange velocity_factor_range{0.0, false, 1.0, ""};

// The options but the outputs, in --help's order; the checks go in this
// order too, so that an option's value is checked after those it builds on
// (--spacing after --wire, --through-vf after --through, --band after
// --frequency).
const OptionRow fixed_rows[] = {
    {.name = "frequency", .kind = ValueKind::number, .value_name = "MHZ", .help = "Design frequency in MHz (required)",
     .text = &OptionTexts::frequency, .required = true, .range = above_zero(" MHz"), .use = use_frequency},
    {.name = "line", .kind = ValueKind::number, .value_name = "OHMS", .help = "Feed line impedance (default 50)",
     .default_text = "50", .text = &OptionTexts::line, .range = above_zero(" ohms"), .use = use_line},
    {.name = "wire", .kind = ValueKind::length, .value_name = "D", .help = "Hairpin wire diameter, with its unit",
     .text = &OptionTexts::wire, .goes_with = "spacing", .use = use_wire},
    {.name = "spacing", .kind = ValueKind::length, .value_name = "S",
     .help = "Hairpin wire spacing, centre to centre, with its unit", .text = &OptionTexts::spacing,
     .use = use_spacing},
    {.name = "velocity-factor", .kind = ValueKind::number, .value_name = "VF",
     .help = "Of the hairpin's two-wire line, 0 < VF <= 1 (default 1)", .default_text = "1",
     .text = &OptionTexts::velocity_factor, .range = velocity_factor_range, .needs = {"wire", "spacing"},
     .use = use_velocity_factor},
    {.name = "model", .kind = ValueKind::choice, .value_name = "coupled|loop|stub|inductor",
     .help = "The hairpin across frequency: coupled (the loop as built and its\n"
             "coupling with the element at the feed gap), loop (the loop as\n"
             "built alone), stub (the ideal line) or inductor\n"
             "(default coupled with --wire and --spacing, inductor otherwise)",
     .default_text = "coupled with --wire and --spacing", .text = &OptionTexts::model,
     .choices = "coupled loop stub inductor", .use = use_model},
    {.name = "gap", .kind = ValueKind::length, .value_name = "LENGTH",
     .help = "The feed gap between the element's terminals, with its unit\n"
             "(default the spacing): the coupled model's shared connection",
     .default_text = "the spacing", .text = &OptionTexts::gap, .needs = {"wire", "spacing"}, .use = use_gap},
    {.name = "element-diameter", .kind = ValueKind::length, .value_name = "D",
     .help = "The driven element's tube diameter at the feed, with its unit\n"
             "(default wavelength / 800, a typical tube): its line's rate for a\n"
             "trim from one sweep",
     .default_text = "wavelength / 800", .text = &OptionTexts::element_diameter, .needs = {"wire", "spacing"},
     .use = use_element_diameter},
    {.name = "limit", .kind = ValueKind::number, .value_name = "SWR",
     .help = "SWR that bounds the reported bandwidth (default 2)", .default_text = "2", .text = &OptionTexts::limit,
     .range = {1.0, false, std::nullopt, ""}, .use = use_limit},
    {.name = "smooth", .kind = ValueKind::number, .value_name = "N",
     .help = "Ra and Xa at F from a least-squares parabola through the N points\n"
             "nearest F, 5 to 201, for a noisy or coarse sweep\n"
             "(default between the two points around F)",
     .default_text = "between the two points around F", .text = &OptionTexts::smooth,
     .range = {static_cast<double>(smooth_fewest_points), true, static_cast<double>(smooth_most_points), ""},
     .use = use_smooth},
    {.name = "through", .kind = ValueKind::length, .value_name = "LENGTH",
     .help = "The sweep was measured through this length of feed line, with its\n"
             "unit: it is moved to the feed point through it",
     .text = &OptionTexts::through, .use = use_through},
    {.name = "through-vf", .kind = ValueKind::number, .value_name = "VF",
     .help = "Velocity factor of that line, 0 < VF <= 1 (default 0.66)", .default_text = "0.66",
     .text = &OptionTexts::through_vf, .range = velocity_factor_range, .needs = {"through"}, .use = use_through_vf},
    {.name = "through-z0", .kind = ValueKind::number, .value_name = "OHMS",
     .help = "Impedance of that line (default the --line impedance)", .default_text = "the --line impedance",
     .text = &OptionTexts::through_z0, .range = above_zero(" ohms"), .needs = {"through"}, .use = use_through_z0},
    {.name = "through-loss", .kind = ValueKind::number, .value_name = "DB",
     .help = "Matched loss of that whole line at the design frequency\n"
             "(default 0); it scales with the square root of frequency",
     .default_text = "0", .text = &OptionTexts::through_loss, .range = {0.0, true, std::nullopt, " dB"},
     .needs = {"through"}, .use = use_through_loss},
    {.name = "element-length", .kind = ValueKind::length, .value_name = "LENGTH",
     .help = "The driven element's length, tip to tip, when FILE was measured, with\n"
             "its unit: the trim is then given as a length too (by frequency scaling\n"
             "of FILE, which in a Yagi falls short of the full change)",
     .text = &OptionTexts::element_length, .use = use_element_length},
    {.name = "after", .kind = ValueKind::path, .value_name = "FILE",
     .help = "A second sweep, taken after the element was changed by --changed-by:\n"
             "the trim from the change between the two sweeps",
     .text = &OptionTexts::after, .needs = {"changed-by"}, .use = use_after},
    {.name = "changed-by", .kind = ValueKind::signed_length, .value_name = "LENGTH",
     .help = "The change of the element between FILE and --after, signed, with its\n"
             "unit (-50mm: 50 mm shorter)",
     .text = &OptionTexts::changed_by, .needs = {"after"}, .use = use_changed_by},
    {.name = "with-hairpin", .kind = ValueKind::path, .value_name = "FILE",
     .help = "A sweep at the feed point with the hairpin fitted (legs --leg long,\n"
             "the bar at their end) after the element was cut as listed: the\n"
             "finishing step, where to put the bar and how much to change the element",
     .text = &OptionTexts::with_hairpin, .needs = {"leg"}, .use = use_with_hairpin},
    {.name = "leg", .kind = ValueKind::length, .value_name = "LENGTH",
     .help = "The legs, feed point to the bar's centre, when --with-hairpin was\n"
             "measured, with its unit",
     .text = &OptionTexts::leg, .needs = {"with-hairpin", "wire"}, .use = use_leg},
    {.name = "band", .kind = ValueKind::band, .value_name = "LOW-HIGH|all",
     .help = "The window reported on: LOW-HIGH in MHz (e.g. 14-14.35), or all for the\n"
             "whole sweep (default F +- 5 %, clipped to the sweep)",
     .default_text = "F +- 5 %, clipped to the sweep", .text = &OptionTexts::band, .use = use_band},
    {.name = "source", .kind = ValueKind::source, .value_name = "TAG:SEG",
     .help = "NEC-2 output with several sources: the one to read, as TAG:SEG of\n"
             "its ANTENNA INPUT PARAMETERS table (e.g. 1:11)",
     .text = &OptionTexts::source, .use = use_source},
    {.name = "quiet", .kind = ValueKind::flag, .help = "Leave the table of points out of the report (the summary stays)",
     .flag = &OptionTexts::quiet},
};

// Copies the fixed rows and appends one path row per output kind, named by the kind's option
// without its first two characters, so "--x" becomes "x". The row's output index ties it to its
// slot in OptionTexts::outputs.
std::vector<OptionRow> all_rows() {
    std::vector<OptionRow> rows(std::begin(fixed_rows), std::end(fixed_rows));
    const auto kinds = output_kinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        OptionRow row{.name = kinds[i].option.substr(2), .kind = ValueKind::path, .value_name = "PATH",
                      .help = kinds[i].help, .output = static_cast<int>(i)};
        // Output kinds marked needs_hairpin require the hairpin's geometry.
        if (kinds[i].needs_hairpin) row.needs = {"wire", "spacing"};
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

// The function-local static is built on the first call; its initialisation is thread-safe under
// the C++ rules. The span, and every row pointer taken from it, stays valid for the rest of the
// program.
std::span<const OptionRow> option_rows() {
    static const std::vector<OptionRow> rows = all_rows();
    return rows;
}

// Linear search on the name without its leading dashes; an unknown name gives nullptr.
const OptionRow* find_option(std::string_view name) {
    for (const OptionRow& row : option_rows()) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

std::string* text_of(OptionTexts& texts, const OptionRow& row) {
    // An output row maps to its slot among the outputs. Any other row goes through its member
    // pointer, and a row without one, such as the quiet flag row that sets only .flag, gives
    // nullptr.
    if (row.output >= 0) return &texts.outputs[static_cast<std::size_t>(row.output)];
    return row.text ? &(texts.*row.text) : nullptr;
}

const std::string* text_of(const OptionTexts& texts, const OptionRow& row) {
    // Shares the non-const lookup; the result goes back out as a pointer to const.
    return text_of(const_cast<OptionTexts&>(texts), row);
}

// Words a row's range for messages: low_included picks "or more" or "above", the unit follows only
// the low bound, and an upper bound adds "and at most".
std::string number_rule(const OptionRow& row) {
    const NumberRange& r = row.range;
    std::string rule = r.low_included ? shortest(r.low) + std::string(r.unit) + " or more"
                                      : "above " + shortest(r.low) + std::string(r.unit);
    if (r.high) rule += " and at most " + shortest(*r.high);
    return rule;
}

}  // namespace hairpin::sweep
