#include "sweep/output/json_writer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sweep/numbers/number_text.h"

namespace hairpin::sweep {
namespace {

using Json = nlohmann::ordered_json;

// The double nearest the shortest decimal of `value`: the JSON writer,
// which writes the shortest decimal of a double, then writes that decimal.
Json single_value(float value) {
    if (!std::isfinite(value)) return nullptr;
    return *parse_number(shortest(value));
}

Json double_value(double value) {
    if (!std::isfinite(value)) return nullptr;
    return value;
}

Json band_json(const Band& band, double bound) {
    Json j;
    j["limit_swr"] = bound;
    j["found"] = band.found;
    if (band.found) {
        j["low_hz"] = double_value(band.low_hz);
        j["high_hz"] = double_value(band.high_hz);
        j["width_hz"] = double_value(band.width_hz());
        j["open_low"] = band.open_low;
        j["open_high"] = band.open_high;
        j["around"] = band.around_f ? "design" : "lowest";
    }
    return j;
}

Json curve_json(const CurveSummary& s, double limit) {
    Json j;
    j["lowest_swr"] = double_value(s.lowest_swr);
    j["lowest_at_hz"] = double_value(s.lowest_at_hz);
    j["bands"] = Json::array({band_json(s.at_limit, limit), band_json(s.at_1_5, 1.5)});
    return j;
}

std::string_view window_name(WindowChoice choice) {
    switch (choice) {
        case WindowChoice::around_f: return "around_f";
        case WindowChoice::given: return "given";
        case WindowChoice::all: return "all";
    }
    return "";
}

// The trim as a length (with --element-length): null where there is none.
Json element_trim_json(const ElementTrim& t, const SweepResult& r) {
    const bool found = t.outcome == TrimOutcome::found;
    const auto when_found = [found](double value) { return found ? double_value(value) : Json(nullptr); };
    Json j;
    j["method"] = t.method == TrimMethod::two_sweeps     ? "two_sweeps"
                  : t.method == TrimMethod::element_line ? "element_line"
                                                         : "frequency_scaling";
    j["measured_length_m"] = to_metres(t.measured);
    j["present_length_m"] = t.present_m;
    j["element_length_m"] = when_found(t.length_m);
    j["element_change_m"] = when_found(t.change_m);
    j["trimmed_r_ohm"] = when_found(t.trimmed.r_ohm);
    j["trimmed_x_ohm"] = when_found(t.trimmed.x_ohm);
    j["hairpin_leg_length_m"] = t.hairpin_leg_m ? double_value(*t.hairpin_leg_m) : Json(nullptr);
    j["no_length_reason"] = found ? Json(nullptr) : Json(no_length_reason(t, r.sweep_low_hz, r.sweep_high_hz));
    j["scaled_frequency_hz"] = t.scaled_hz ? double_value(*t.scaled_hz) : Json(nullptr);
    j["scaling_r_rate_ohm_per_m"] = double_value(t.scaling.r_ohm_per_m);
    j["scaling_x_rate_ohm_per_m"] = double_value(t.scaling.x_ohm_per_m);
    if (t.method == TrimMethod::two_sweeps) {
        j["after_file"] = r.after_name;
        j["changed_by_m"] = t.changed_by_m;
        j["after_r_ohm"] = double_value(t.second.r_ohm);
        j["after_x_ohm"] = double_value(t.second.x_ohm);
        j["measured_r_rate_ohm_per_m"] = double_value(t.measured_rates.r_ohm_per_m);
        j["measured_x_rate_ohm_per_m"] = double_value(t.measured_rates.x_ohm_per_m);
    }
    return j;
}

std::string_view rates_name(CouplingRates rates) {
    switch (rates) {
        case CouplingRates::two_sweeps: return "two_sweeps";
        case CouplingRates::element_line: return "element_line";
        case CouplingRates::none: break;
    }
    return "none";
}

// The coupled model's design: the coupling used at the cut's legs, the
// rates, the legs cut long and where the bar goes first; changes of the
// element in metres from the element of the first sweep (null without
// --element-length, when only its reactance is known).
Json coupling_json(const CoupledCut& c) {
    const bool metres = c.rates != CouplingRates::none;
    const CoupledDesign& d = c.design;
    Json j;
    j["gap_m"] = c.input.geometry.gap_m;
    j["element_half_length_m"] = c.input.geometry.element_half_m;
    j["element_diameter_m"] = c.element_diameter_m;
    j["element_diameter_typical"] = c.diameter_typical;
    j["rates"] = rates_name(c.rates);
    j["rate_r_ohm_per_m"] = metres ? double_value(c.input.rate_r_ohm_per_m) : Json(nullptr);
    j["rate_x_ohm_per_m"] = metres ? double_value(c.input.rate_x_ohm_per_m) : Json(nullptr);
    j["mutual_r_ohm"] = double_value(d.zm.real());
    j["mutual_x_ohm"] = double_value(d.zm.imag());
    j["loop_reactance_ohm"] = double_value(d.loop_ohm);
    j["large"] = coupling_is_large(c);
    j["element_r_ohm"] = double_value(d.za.real());
    j["element_x_ohm"] = double_value(d.za.imag());
    j["element_change_m"] = metres ? double_value(d.change_m) : Json(nullptr);
    j["leg_length_m"] = double_value(d.leg_m);
    j["leg_cut_length_m"] = double_value(c.leg_cut_m());
    j["bar_allowance_m"] = double_value(c.allowance_m);
    return j;
}

Json finish_json(const CoupledCut& c, const SweepResult& r) {
    const FinishingStep& f = *c.finish;
    const bool metres = c.rates != CouplingRates::none;
    Json j;
    j["file"] = r.with_hairpin_name;
    j["measured_leg_length_m"] = f.leg_m;
    j["zin_r_ohm"] = double_value(f.zin.real());
    j["zin_x_ohm"] = double_value(f.zin.imag());
    j["swr_measured"] = double_value(f.swr_measured);
    j["fitted_mutual_r_ohm"] = double_value(f.step.zm.real());
    j["fitted_mutual_x_ohm"] = double_value(f.step.zm.imag());
    j["leg_length_m"] = double_value(f.step.leg_m);
    j["bar_move_m"] = double_value(f.step.leg_m - f.leg_m);
    j["element_change_m"] = metres ? double_value(f.element_change_m) : Json(nullptr);
    j["element_reactance_change_ohm"] = double_value(f.element_change_m * c.input.rate_x_ohm_per_m);
    j["swr_expected"] = double_value(f.swr_expected);
    return j;
}

// What the run was given: the sweep, the settings, the window and the line
// the sweep was moved through (absent when it was measured at the feed
// point), and Za at F.
void inputs_json(Json& j, const SweepResult& r) {
    Json& in = j["inputs"];
    in["file"] = r.input_name;
    in["format"] = format_name(r.format);
    in["points"] = r.sweep_points;
    in["low_hz"] = r.sweep_low_hz;
    in["high_hz"] = r.sweep_high_hz;
    in["frequency_hz"] = r.hairpin.design_hz;
    in["line_ohm"] = r.inputs.line_ohm;
    in["model"] = model_name(r.hairpin.model);
    in["limit_swr"] = r.limit;
    if (r.inputs.hairpin) {
        in["wire_diameter_m"] = to_metres(r.inputs.hairpin->wire);
        in["spacing_m"] = to_metres(r.inputs.hairpin->spacing);
        in["velocity_factor"] = r.inputs.hairpin->velocity_factor;
    }
    j["window"] = {{"choice", window_name(r.window.choice)},
                   {"low_hz", r.window.low_hz},
                   {"high_hz", r.window.high_hz}};
    if (r.through) {
        j["through"] = {{"length_m", to_metres(r.through->length)},
                        {"velocity_factor", r.through->velocity_factor},
                        {"z0_ohm", r.through->z0_ohm},
                        {"loss_db", r.through->loss_db}};
    }
    j["at_frequency"] = {{"r_ohm", r.inputs.at_f.r_ohm}, {"x_ohm", r.inputs.at_f.x_ohm}};
    if (r.smoothing) {
        const SmoothedImpedance& s = *r.smoothing;
        j["smoothing"] = {{"points", s.points},         {"order", smooth_order},         {"low_hz", s.low_hz},
                          {"high_hz", s.high_hz},       {"r_rms_ohm", s.r_rms_ohm}, {"x_rms_ohm", s.x_rms_ohm}};
    }
}

// The design values as the dialogue holds them (singles, each the shortest
// decimal that reads back to the same single), the loop, the tuning rate
// and the trim.
void design_json(Json& j, const SweepResult& r) {
    const SweepDesign& d = r.design;
    Json& design = j["design"];
    design["ra_ohm"] = single_value(d.Ra);
    design["xa_ohm"] = single_value(d.Xa);
    design["xa_required_ohm"] = single_value(d.match.XaReq);
    design["hairpin_reactance_ohm"] = single_value(d.match.XHP);
    design["inductance_uh"] = single_value(d.match.L);
    design["swr_available"] = single_value(d.match.SWR);
    if (d.has_loop) {
        // leg_length_m: the loop as built (the length to cut), null where no
        // loop of this wire is short enough; line_model_leg_length_m: the
        // ideal line's.
        j["loop"] = {{"leg_length_m", d.physical_leg_m ? Json(double_value(*d.physical_leg_m)) : Json(nullptr)},
                     {"line_model_leg_length_m", double_value(d.loop_length_m)},
                     {"bar_length_m", to_metres(r.inputs.hairpin->spacing)},
                     {"line_z0_ohm", single_value(d.loop.Z0HP)},
                     {"loop_z0_ohm", double_value(d.physical_line.z0_ohm)},
                     {"loop_effective_length_m", double_value(d.physical_line.effective_m)}};
    }
    // What sliding the bar toward the feed point does (with a leg to cut).
    if (r.tuning) {
        const TuningRate& t = *r.tuning;
        j["tuning"] = {{"bar_slide_m", t.bar_slide_m},
                       {"best_match_hz", double_value(t.best_match_hz)},
                       {"best_match_shift_hz", t.shift_known ? double_value(t.best_match_shift_hz()) : Json(nullptr)},
                       {"best_match_swr", double_value(t.best_swr)},
                       {"moved_best_match_swr", double_value(t.moved_best_swr)},
                       {"reactance_change_ohm", double_value(t.reactance_change_ohm)},
                       {"on_antenna", t.on_antenna}};
    }
    if (r.coupling) {
        j["coupling"] = coupling_json(*r.coupling);
        if (r.coupling->finish) j["finish"] = finish_json(*r.coupling, r);
    }
    j["trim"] = {{"reactance_change_ohm", double_value(d.trim_ohm)},
                 {"action", d.trim_ohm > 0.0 ? "lengthen" : d.trim_ohm < 0.0 ? "shorten" : "none"}};
    if (r.element_trim) j["trim"].update(element_trim_json(*r.element_trim, r));
}

// The points, which may be a million, streamed one object a line in the
// library's notation: a JSON number is the shortest decimal of the double;
// an infinite SWR is null. Each line is put together in place, nothing
// allocated.
void write_points(std::ostream& out, const SweepResult& r) {
    // Without a hairpin, the antenna's keys alone.
    const std::size_t keys = r.unmatched ? 4 : 6;
    out << ",\n  \"points\": [";
    static constexpr std::string_view names[6] = {"{\"frequency_hz\":", ",\"r_ohm\":",       ",\"x_ohm\":",
                                                  ",\"swr_antenna\":",  ",\"swr_hairpin\":", ",\"swr_trimmed\":"};
    char line[8 + 6 * (16 + 32) + 1];
    std::string_view lead = "\n    ";
    for (const CurvePoint& p : r.curves) {
        if (!p.measured) continue;
        char* end = std::copy(lead.begin(), lead.end(), line);
        const double values[6] = {p.frequency_hz, p.r_ohm, p.x_ohm, p.swr_antenna, p.swr_hairpin, p.swr_trimmed};
        for (std::size_t k = 0; k < keys; ++k) {
            end = std::copy(names[k].begin(), names[k].end(), end);
            if (std::isfinite(values[k])) {
                end = write_shortest(end, values[k]);
            } else {
                end = std::copy_n("null", 4, end);
            }
        }
        *end++ = '}';
        out.write(line, end - line);
        lead = ",\n    ";
    }
    out << "\n  ]";
}

}  // namespace

void write_json(std::ostream& out, const SweepResult& r, std::string_view version) {
    Json j;
    j["program"] = "hairpin-sweep";
    j["version"] = version;
    inputs_json(j, r);
    if (r.unmatched) {
        // No hairpin can match: why and what would, instead of the design;
        // the antenna's curve alone.
        const Unmatched& u = *r.unmatched;
        j["unmatched"] = {{"reason", u.reason},
                          {"ra_ohm", single_value(static_cast<float>(u.ra_ohm))},
                          {"suggested_line_ohm", u.line_ohm > 0.0 ? Json(u.line_ohm) : Json(nullptr)},
                          {"transformer_ratio", u.transformer_ratio > 0.0 ? Json(u.transformer_ratio) : Json(nullptr)}};
        j["curves"] = {{"antenna", curve_json(r.antenna, r.limit)}};
    } else {
        design_json(j, r);
        j["curves"] = {{"antenna", curve_json(r.antenna, r.limit)},
                       {"hairpin", curve_json(r.matched, r.limit)},
                       {"trimmed", curve_json(r.trimmed, r.limit)}};
    }
    j["warnings"] = r.warnings;

    // Everything but the points through the library, the points after it.
    std::string head = j.dump(2);
    head.pop_back();  // the closing brace
    while (!head.empty() && (head.back() == '\n' || head.back() == ' ')) head.pop_back();
    out << head;
    write_points(out, r);
    out << "\n}\n";
}

}  // namespace hairpin::sweep
