#include "sweep/output/json_writer.h"

#include <cmath>
#include <string>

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
    j["swr"] = bound;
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

Json length_json(const Length& length) { return {{"value", length.value}, {"unit", unit_name(length.unit)}}; }

}  // namespace

void write_json(std::ostream& out, const SweepResult& r, std::string_view version) {
    Json j;
    j["program"] = "hairpin-sweep";
    j["version"] = version;
    Json& in = j["inputs"];
    in["file"] = r.input_name;
    in["format"] = format_name(r.format);
    in["points"] = r.curves.size();
    in["frequency_mhz"] = r.inputs.frequency_mhz;
    in["line_ohm"] = r.inputs.line_ohm;
    in["model"] = model_name(r.hairpin.model);
    in["limit"] = r.limit;
    if (r.inputs.hairpin) {
        in["velocity_factor"] = r.inputs.hairpin->velocity_factor;
        in["wire"] = length_json(r.inputs.hairpin->wire);
        in["spacing"] = length_json(r.inputs.hairpin->spacing);
    }
    // The line the sweep was moved through; absent when it was measured at
    // the feed point.
    if (r.through) {
        j["through"] = {{"length_m", to_metres(r.through->length)},
                        {"velocity_factor", r.through->velocity_factor},
                        {"z0_ohm", r.through->z0_ohm},
                        {"loss_db", r.through->loss_db}};
    }
    j["at_frequency"] = {{"r_ohm", r.inputs.at_f.r_ohm}, {"x_ohm", r.inputs.at_f.x_ohm}};

    const SweepDesign& d = r.design;
    Json& design = j["design"];
    design["Freq"] = single_value(d.Freq);
    design["FLI"] = single_value(d.FLI);
    design["Ra"] = single_value(d.Ra);
    design["Xa"] = single_value(d.Xa);
    design["XaReq"] = single_value(d.match.XaReq);
    design["XHP"] = single_value(d.match.XHP);
    design["L_uH"] = single_value(d.match.L);
    design["SWR"] = single_value(d.match.SWR);
    if (d.has_loop) {
        design["d"] = single_value(d.d);
        design["S"] = single_value(d.S);
        design["Z0HP"] = single_value(d.loop.Z0HP);
        design["LoopLen_in"] = single_value(d.loop.LoopLen);
        design["loop_length_in"] = single_value(d.loop_length_in);
        design["loop_length_m"] = double_value(d.loop_length_m);
    }
    j["trim"] = {{"ohm", double_value(d.trim_ohm)},
                 {"action", d.trim_ohm > 0.0 ? "lengthen" : d.trim_ohm < 0.0 ? "shorten" : "none"}};
    // The hairpin across frequency as the curves take it: the design's
    // singles exactly, as doubles.
    j["hairpin_across"] = {{"model", model_name(r.hairpin.model)},
                           {"xhp_ohm", double_value(r.hairpin.xhp_ohm)},
                           {"z0hp_ohm", double_value(r.hairpin.z0hp_ohm)},
                           {"design_hz", double_value(r.hairpin.design_hz)},
                           {"trim_ohm", double_value(d.trim_ohm)}};
    j["curves"] = {{"antenna", curve_json(r.antenna, r.limit)},
                   {"hairpin", curve_json(r.matched, r.limit)},
                   {"trimmed", curve_json(r.trimmed, r.limit)}};

    // Everything but the points through the library; the points, which may
    // be a million, are streamed one object a line in the same notation.
    std::string head = j.dump(2);
    head.pop_back();  // the closing brace
    while (!head.empty() && (head.back() == '\n' || head.back() == ' ')) head.pop_back();
    out << head << ",\n  \"points\": [";
    // A JSON number is the shortest decimal of the double; an infinite SWR
    // is null.
    const auto number = [](double value) { return std::isfinite(value) ? shortest(value) : std::string("null"); };
    std::string line;
    bool first = true;
    for (const CurvePoint& p : r.curves) {
        line = first ? "\n    " : ",\n    ";
        line += "{\"frequency_hz\":" + number(p.frequency_hz) + ",\"r_ohm\":" + number(p.r_ohm) +
                ",\"x_ohm\":" + number(p.x_ohm) + ",\"swr_antenna\":" + number(p.swr_antenna) +
                ",\"swr_hairpin\":" + number(p.swr_hairpin) + ",\"swr_trimmed\":" + number(p.swr_trimmed) + "}";
        out << line;
        first = false;
    }
    out << "\n  ]\n}\n";
}

}  // namespace hairpin::sweep
