#include "sweep/analysis/sweep_run.h"

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

#include "sweep/analysis/coupled_cut.h"
#include "sweep/analysis/element_trim.h"
#include "sweep/analysis/smoothed_impedance.h"
#include "sweep/analysis/sweep_warnings.h"
#include "sweep/numbers/number_text.h"
#include "sweep/numbers/shown_text.h"

namespace hairpin::sweep {
namespace {

using Failed = Failure<DataError>;

Failed data_error(const std::string& path, std::string message, std::size_t line = 0) {
    return Failed(DataError{input_name(path), line, std::move(message)});
}

std::string outside_sweep_message(double frequency_mhz, const std::vector<SweepPoint>& points) {
    return "the design frequency " + shortest(frequency_mhz) + " MHz is outside the sweep (" +
           mhz_text(points.front().frequency_hz) + " to " + mhz_text(points.back().frequency_hz) + " MHz)";
}

std::string unmovable_message(const SweepPoint& p, MoveFailure failure) {
    return "at " + mhz_text(p.frequency_hz) + " MHz the measured " + shortest(p.r_ohm) +
           (p.x_ohm < 0.0 ? " - j" : " + j") + shortest(std::abs(p.x_ohm)) +
           " ohms cannot be moved to the feed point: " +
           (failure == MoveFailure::open_circuit ? "Z0 - Zm tanh(gl) is 0 (an open circuit there)"
                                                 : "the result is not a finite number");
}

// A sweep as the design takes it: read from its input, with the read's
// options (--source), and, measured through a feed line, moved to the feed
// point, so that the design, the curves and every output see the feed
// point. The warning on points no antenna gives is added to `warnings`
// before anything moves them.
Expected<Sweep, DataError> feed_point_sweep(const std::string& path, const RunOptions& o, const InputOpener& open,
                                            std::vector<std::string>& warnings, std::string_view warning_lead) {
    Expected<ByteSource*, std::string> input = open(path);
    if (!input) return data_error(path, "cannot be read: " + input.error());
    SweepReadOptions read_options;
    read_options.source = o.source;
    Expected<Sweep, ReadFailure> read = read_sweep(**input, read_options);
    if (!read) return data_error(path, std::move(read.error().message), read.error().line);
    std::vector<SweepPoint>& points = read->points;
    if (points.empty()) return data_error(path, "the sweep holds no points");

    if (std::optional<std::string> warning = uncalibrated_points_warning(points, read->format)) {
        warnings.push_back(std::string(warning_lead) + *warning);
    }
    if (o.through) {
        for (SweepPoint& p : points) {
            const Expected<std::complex<double>, MoveFailure> moved =
                move_to_feed_point(*o.through, p.frequency_hz, {p.r_ohm, p.x_ohm});
            if (!moved) return data_error(path, unmovable_message(p, moved.error()));
            p.r_ohm = moved->real();
            p.x_ohm = moved->imag();
        }
    }
    return std::move(*read);
}

// Why no hairpin matches Ra at F, and, when Ra is above the line's
// impedance, what would: a line above Ra (rounded up to 5 ohms, Ra at most
// suggested_ra_share of it), and the smallest usual impedance transformer
// at the feed point that presents such an impedance on this line.
// Ra 81.9 on 50 ohms -> --line 105, or 1:2.25 (112.5 ohms).
Unmatched unmatched_at(const RunOptions& o, const SweepDesign& d, const std::string& coarse) {
    Unmatched u;
    u.ra_ohm = d.Ra;
    u.reason = "at " + shortest(o.frequency_mhz) + " MHz Ra is " + shortest(d.Ra) +
               " ohms: a hairpin can only match a resistance between 0 and the line's " + shortest(d.FLI) +
               " ohms, so it cannot match this antenna" + coarse;
    // A sweep too coarse to tell gets no line or transformer: its Ra is not the antenna's.
    if (!coarse.empty() || !(d.Ra >= d.FLI) || !std::isfinite(d.Ra)) return u;
    const double needed_ohm = d.Ra / suggested_ra_share;
    u.line_ohm = std::ceil(needed_ohm / 5.0) * 5.0;
    // The line the sweep was moved through keeps its impedance whatever --line says.
    const std::string through_z0 = o.through ? " --through-z0 " + shortest(o.through->z0_ohm) : "";
    u.reason += "; it would on a line above that (--line " + shortest(u.line_ohm) +
                through_z0 + " keeps Ra at " + fixed(100.0 * d.Ra / u.line_ohm, 0) + " % of it)";
    for (const double ratio : {1.5, 2.0, 2.25, 4.0, 6.0, 9.0, 16.0}) {
        if (ratio * o.line_ohm < needed_ohm) continue;
        u.transformer_ratio = ratio;
        u.reason += ", or on this line through a 1:" + shortest(ratio) +
                    " impedance transformer at the feed point, which presents " + shortest(ratio * o.line_ohm) +
                    " ohms to the hairpin (--line " + shortest(ratio * o.line_ohm) + through_z0 + " designs it)";
        break;
    }
    return u;
}

// The design at F, and the hairpin across frequency it gives: `r`'s inputs,
// design and hairpin, or why the sweep cannot be matched.
std::optional<std::string> design(const RunOptions& o, const std::vector<SweepPoint>& points, SweepResult& r) {
    r.inputs.frequency_mhz = o.frequency_mhz;
    r.inputs.frequency_hz = o.frequency_hz;
    r.inputs.line_ohm = o.line_ohm;
    r.inputs.Freq = o.Freq;
    r.inputs.FLI = o.FLI;
    r.inputs.hairpin = o.hairpin;
    std::optional<Impedance> at_f = interpolate_impedance(points, o.frequency_hz);
    if (!at_f) return outside_sweep_message(o.frequency_mhz, points);
    if (o.smooth_points != 0) {
        if (o.smooth_points > points.size()) {
            return "--smooth " + std::to_string(o.smooth_points) + " fits that many points nearest F, but the sweep "
                   "has " + std::to_string(points.size());
        }
        r.smoothing = smoothed_impedance(points, o.frequency_hz, o.smooth_points);
        if (!r.smoothing) return "--smooth " + std::to_string(o.smooth_points) + ": no fit through those points";
        at_f = r.smoothing->at_f;
    }
    r.inputs.at_f = *at_f;
    r.design = design_at(r.inputs);
    const SweepDesign& d = r.design;
    r.hairpin.design_hz = o.frequency_hz;
    if (!(d.Ra > 0.0f) || !(d.Ra < d.FLI)) {
        // Between points far apart, or across a sharp resonance, the
        // interpolated Ra may say nothing of the antenna.
        r.unmatched = unmatched_at(o, d, coarse_sweep_clause(points, o.frequency_hz, d.FLI));
        return r.unmatched->reason;
    }
    if (d.match.failure.failed()) return "the match analysis at " + shortest(o.frequency_mhz) + " MHz has no result";
    if (d.has_loop && d.loop.failure.failed()) {
        return std::string("the loop design has no result (") + d.loop.failure.routine + ")";
    }
    if (d.has_loop && !d.physical_leg_m && (o.model == HairpinModel::loop || o.model == HairpinModel::coupled)) {
        return "the hairpin reactance " + shortest(d.match.XHP) + " ohms at " + shortest(o.frequency_mhz) +
               " MHz is below that of a loop of this wire with legs as short as the wire is thick: "
               "no loop to build (--model stub or inductor gives the ideal line's design)";
    }
    r.hairpin.model = o.model;
    r.hairpin.xhp_ohm = d.match.XHP;
    r.hairpin.z0hp_ohm = d.loop.Z0HP;
    r.hairpin.design_hz = o.frequency_hz;
    r.hairpin.loop_z0_ohm = d.physical_line.z0_ohm;
    if (d.physical_leg_m) r.hairpin.loop_angle_rad = loop_electrical_length(d.physical, d.physical_line, o.frequency_hz);
    return std::nullopt;
}

// The trim as a length: from this sweep, or from it and the one after a
// known change, read by the same rules and moved through the same line.
std::optional<DataError> trim(const RunOptions& o, const std::vector<SweepPoint>& points, const InputOpener& open,
                              SweepResult& r) {
    const double design_hz = o.frequency_hz;
    if (o.after.empty()) {
        r.element_trim = trim_by_scaling(points, design_hz, r.design.FLI, *o.element_length);
    } else {
        Expected<Sweep, DataError> after = feed_point_sweep(o.after, o, open, r.warnings, "in the --after sweep, ");
        if (!after) return std::move(after.error());
        if (!interpolate_impedance(after->points, design_hz)) {
            return data_error(o.after, outside_sweep_message(o.frequency_mhz, after->points)).error;
        }
        r.after_name = o.after;
        r.element_trim =
            trim_by_two_sweeps(points, after->points, design_hz, r.design.FLI, *o.element_length, o.changed_by_m);
    }
    hairpin_after_trim(*r.element_trim, r.inputs);
    return std::nullopt;
}

// The design with the coupling at the feed gap: the leg and the element's
// change together (coupled_cut.h), which the design, the hairpin across
// frequency, the trim and the curves then take; and the finishing step from
// the --with-hairpin sweep.
std::optional<DataError> couple(const RunOptions& o, const InputOpener& open, SweepResult& r) {
    SweepDesign& d = r.design;
    CoupledCutInput in;
    in.za = {r.inputs.at_f.r_ohm, r.inputs.at_f.x_ohm};
    in.frequency_hz = o.frequency_hz;
    in.line_ohm = o.line_ohm;
    in.loop = d.physical;
    in.gap_m = o.gap_m.value_or(d.physical.spacing_m);
    if (o.element_length) in.element_length_m = to_metres(*o.element_length);
    in.element_diameter_m = o.element_diameter_m;
    ElementTrim* t = r.element_trim ? &*r.element_trim : nullptr;
    if (t && t->method == TrimMethod::two_sweeps) {
        in.measured_rates = std::complex<double>(t->measured_rates.r_ohm_per_m, t->measured_rates.x_ohm_per_m);
    }
    std::optional<CoupledCut> cut = coupled_cut(in);
    if (!cut) {
        return data_error(o.input, "with the coupling at the feed gap no leg up to 0.9 of a quarter wave matches "
                                   "this antenna at " + shortest(o.frequency_mhz) +
                                   " MHz (--model loop gives the design without the coupling)")
            .error;
    }
    const CoupledDesign& c = cut->design;
    const double rate_r = cut->input.rate_r_ohm_per_m, rate_x = cut->input.rate_x_ohm_per_m;
    d.physical_leg_m = c.leg_m;
    d.physical_line = loop_line(d.physical, c.leg_m);
    d.trim_ohm = rate_x * c.change_m;
    d.trim_r_ohm = rate_r * c.change_m;
    r.hairpin.loop_z0_ohm = d.physical_line.z0_ohm;
    r.hairpin.loop_angle_rad = loop_electrical_length(d.physical, d.physical_line, o.frequency_hz);
    r.hairpin.share = cut->input.share;
    r.hairpin.shared_ohm = c.zm - cut->input.share * c.za;
    r.hairpin.geometry = cut->input.geometry;
    if (t && cut->rates != CouplingRates::none) {
        if (cut->rates == CouplingRates::element_line) t->method = TrimMethod::element_line;
        t->outcome = TrimOutcome::found;
        t->length_m = to_metres(t->measured) + c.change_m;
        t->change_m = t->length_m - t->present_m;
        t->trimmed = {c.za.real(), c.za.imag()};
        t->hairpin_leg_m = c.leg_m;
    }
    if (!o.with_hairpin.empty()) {
        Expected<Sweep, DataError> fitted =
            feed_point_sweep(o.with_hairpin, o, open, r.warnings, "in the --with-hairpin sweep, ");
        if (!fitted) return std::move(fitted.error());
        const std::optional<Impedance> zin = interpolate_impedance(fitted->points, o.frequency_hz);
        if (!zin) return data_error(o.with_hairpin, outside_sweep_message(o.frequency_mhz, fitted->points)).error;
        cut->finish = finish_cut(*cut, o.finish_leg_m, {zin->r_ohm, zin->x_ohm});
        if (!cut->finish) {
            return data_error(o.with_hairpin, "at " + shortest(o.frequency_mhz) + " MHz Zin " + fixed(zin->r_ohm, 3) +
                                                  (zin->x_ohm < 0.0 ? " - j" : " + j") + fixed(std::abs(zin->x_ohm), 3) +
                                                  " ohms with the hairpin fitted gives no finishing step: no leg "
                                                  "up to 0.9 of a quarter wave matches it")
                .error;
        }
        r.with_hairpin_name = o.with_hairpin;
    }
    r.coupling = std::move(cut);
    return std::nullopt;
}

}  // namespace

std::string DataError::text() const {
    // The path whole, its control bytes escaped.
    const std::string name = shown(file, file.size());
    return (line != 0 ? name + ":" + std::to_string(line) : name) + ": " + message;
}

std::string input_name(const std::string& path) { return path == "-" ? "(standard input)" : path; }

Expected<SweepResult, DataError> run_analysis(const RunOptions& o, const InputOpener& open) {
    std::vector<std::string> warnings;
    Expected<Sweep, DataError> sweep = feed_point_sweep(o.input, o, open, warnings, "");
    if (!sweep) return Failed(std::move(sweep.error()));
    std::vector<SweepPoint>& points = sweep->points;

    SweepResult r;
    r.input_name = o.input;
    r.format = sweep->format;
    r.sweep_points = points.size();
    r.sweep_low_hz = points.front().frequency_hz;
    r.sweep_high_hz = points.back().frequency_hz;
    r.warnings = std::move(warnings);
    r.limit = o.limit;
    r.through = o.through;
    std::optional<std::string> failed = design(o, points, r);
    if (failed && !r.unmatched) return data_error(o.input, std::move(*failed));
    Expected<BandWindow, std::string> window = choose_window(o.band, r.sweep_low_hz, r.sweep_high_hz, o.frequency_hz);
    if (!window) return data_error(o.input, std::move(window.error()));
    r.window = *window;
    if (r.unmatched) {
        // No hairpin: the antenna's own curves over the window, for the
        // outputs that show it alone; no trim, no coupling, no tuning.
        r.design = SweepDesign{};
        r.hairpin.model = o.model;
        r.hairpin.xhp_ohm = 0.0;
        compute_result(std::move(points), r);
        r.tuning.reset();
        return r;
    }
    if (o.element_length) {
        if (std::optional<DataError> error = trim(o, points, open, r)) return Failed(std::move(*error));
    }
    if (o.model == HairpinModel::coupled && r.design.has_loop) {
        if (std::optional<DataError> error = couple(o, open, r)) return Failed(std::move(*error));
    }
    // The result takes the points: the curves are worked out from them as
    // each output takes them, nothing per point held beside them.
    compute_result(std::move(points), r);
    for (std::string& warning : design_warnings(r)) r.warnings.push_back(std::move(warning));
    return r;
}

}  // namespace hairpin::sweep
