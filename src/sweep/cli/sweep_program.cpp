#include "sweep/cli/sweep_program.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sweep/output/file_kind.h"
#include "sweep/numbers/number_text.h"
#include "sweep/output/output_clash.h"
#include "sweep/output/output_files.h"
#include "sweep/output/outputs.h"
#include "sweep/output/report_text.h"
#include "sweep/input/sweep_file.h"
#include "sweep/input/system_input.h"
#include "sweep/analysis/element_trim.h"
#include "sweep/analysis/sweep_result.h"
#include "sweep/analysis/sweep_warnings.h"

namespace hairpin::sweep {
namespace {

constexpr std::string_view program = "hairpin-sweep: ";

int data_error(std::ostream& err, const std::string& name, const std::string& message) {
    err << program << name << ": " << message << '\n';
    return 1;
}

// A sweep as the design takes it: read from its file (or `in` for "-"),
// with the read's options (--source), and, measured through a feed line,
// moved to the feed point. Nothing, with the data error written on `err`,
// when it cannot be; the warning on points no antenna gives added to
// `warnings`, before anything moves them.
std::optional<Sweep> feed_point_sweep(const std::string& path, const SweepReadOptions& read_options,
                                      const std::optional<FeedLine>& through, std::istream& in, std::ostream& err,
                                      std::vector<std::string>& warnings, std::string_view warning_lead) {
    const std::string name = path == "-" ? "(standard input)" : path;
    // Read through the system, so that a failed read is an error with its
    // cause, never an early end (a directory reads as "Is a directory").
    SystemInput file;
    if (path != "-" && !file.open(path)) {
        data_error(err, name, "cannot be read: " + file.failure());
        return std::nullopt;
    }
    const std::unique_ptr<ByteSource> standard_input = path == "-" ? standard_input_source(in) : nullptr;
    SweepReadResult read = read_sweep(path == "-" ? *standard_input : file, read_options);
    if (!read.ok) {
        data_error(err, read.line != 0 ? name + ":" + std::to_string(read.line) : name, read.message);
        return std::nullopt;
    }
    std::vector<SweepPoint>& points = read.sweep.points;
    if (points.empty()) {
        data_error(err, name, "the sweep holds no points");
        return std::nullopt;
    }

    // Before anything moves the points: what the instrument wrote.
    if (std::optional<std::string> warning = uncalibrated_points_warning(points, read.sweep.format)) {
        warnings.push_back(std::string(warning_lead) + *warning);
    }

    // Measured through a feed line: every point moved to the feed point
    // first, so that the design, the curves and every output see it.
    if (through) {
        for (SweepPoint& p : points) {
            const MovedImpedance moved = move_to_feed_point(*through, p.frequency_hz, {p.r_ohm, p.x_ohm});
            if (moved.failure != MoveFailure::none) {
                data_error(err, name,
                           "at " + mhz_text(p.frequency_hz) + " MHz the measured " + shortest(p.r_ohm) +
                               (p.x_ohm < 0.0 ? " - j" : " + j") + shortest(std::abs(p.x_ohm)) +
                               " ohms cannot be moved to the feed point: " +
                               (moved.failure == MoveFailure::open_circuit
                                    ? "Z0 - Zm tanh(gl) is 0 (an open circuit there)"
                                    : "the result is not a finite number"));
                return std::nullopt;
            }
            p.r_ohm = moved.impedance.real();
            p.x_ohm = moved.impedance.imag();
        }
    }
    return std::move(read.sweep);
}

std::string outside_sweep_message(double frequency_mhz, const std::vector<SweepPoint>& points) {
    return "the design frequency " + shortest(frequency_mhz) + " MHz is outside the sweep (" +
           mhz_text(points.front().frequency_hz) + " to " + mhz_text(points.back().frequency_hz) + " MHz)";
}

// An output that is an input, another output or standard output's file:
// the usage error, found before anything is read or written.
std::string output_clash(const SweepOptions& o) {
    std::vector<NamedPath> inputs{{"FILE", o.input}}, outputs;
    if (!o.after.empty()) inputs.push_back({"--after", o.after});
    for (std::size_t i = 0; i < output_count; ++i) {
        if (!o.outputs[i].empty()) outputs.push_back({std::string(output_kinds()[i].option), o.outputs[i]});
    }
    return find_output_clash(inputs, outputs);
}

}  // namespace

int run_sweep(const SweepOptions& o, std::istream& in, std::ostream& out, std::ostream& err,
              std::string_view version) {
    const std::string name = o.input == "-" ? "(standard input)" : o.input;
    if (const std::string clash = output_clash(o); !clash.empty()) {
        err << program << clash << '\n';
        return 2;
    }

    // The sweep.
    std::vector<std::string> warnings;
    SweepReadOptions read_options;
    read_options.source = o.source;
    std::optional<Sweep> sweep = feed_point_sweep(o.input, read_options, o.through, in, err, warnings, "");
    if (!sweep) return 1;
    std::vector<SweepPoint>& points = sweep->points;

    // Ra and Xa at F, and the design.
    SweepResult r;
    r.input_name = o.input;
    r.format = sweep->format;
    r.sweep_points = points.size();
    r.sweep_low_hz = points.front().frequency_hz;
    r.sweep_high_hz = points.back().frequency_hz;
    r.warnings = std::move(warnings);
    r.limit = o.limit;
    r.through = o.through;
    r.inputs.frequency_mhz = o.frequency_mhz;
    r.inputs.frequency_hz = o.frequency_hz;
    r.inputs.line_ohm = o.line_ohm;
    r.inputs.Freq = o.Freq;
    r.inputs.FLI = o.FLI;
    r.inputs.hairpin = o.hairpin;
    const double design_hz = o.frequency_hz;
    const std::optional<Impedance> at_f = interpolate_impedance(points, design_hz);
    if (!at_f) return data_error(err, name, outside_sweep_message(o.frequency_mhz, points));
    r.inputs.at_f = *at_f;
    r.design = design_at(r.inputs);
    const SweepDesign& d = r.design;
    if (!(d.Ra > 0.0f) || !(d.Ra < d.FLI)) {
        return data_error(err, name,
                          "at " + shortest(o.frequency_mhz) + " MHz Ra is " + shortest(d.Ra) +
                              " ohms: a hairpin can only match a resistance between 0 and the line's " +
                              shortest(d.FLI) + " ohms, so it cannot match this antenna");
    }
    if (d.match.failure.failed()) {
        return data_error(err, name, "the match analysis at " + shortest(o.frequency_mhz) + " MHz has no result");
    }
    if (d.has_loop && d.loop.failure.failed()) {
        return data_error(err, name, std::string("the loop design has no result (") + d.loop.failure.routine + ")");
    }
    if (d.has_loop && !d.physical_leg_m && o.model == HairpinModel::loop) {
        return data_error(err, name,
                          "the hairpin reactance " + shortest(d.match.XHP) + " ohms at " + shortest(o.frequency_mhz) +
                              " MHz is below that of a loop of this wire with legs as short as the wire is thick: "
                              "no loop to build (--model stub or inductor gives the ideal line's design)");
    }
    r.hairpin.model = o.model;
    r.hairpin.xhp_ohm = d.match.XHP;
    r.hairpin.z0hp_ohm = d.loop.Z0HP;
    r.hairpin.design_hz = design_hz;
    r.hairpin.loop_z0_ohm = d.physical_line.z0_ohm;
    if (d.physical_leg_m) r.hairpin.loop_angle_rad = loop_electrical_length(d.physical, d.physical_line, design_hz);
    const WindowChoiceResult window = choose_window(o.band, r.sweep_low_hz, r.sweep_high_hz, design_hz);
    if (!window.window) return data_error(err, name, window.error);
    r.window = *window.window;
    // The trim as a length: from this sweep, or from it and the one after a
    // known change, read by the same rules and moved through the same line.
    if (o.element_length) {
        if (o.after.empty()) {
            r.element_trim = trim_by_scaling(points, design_hz, d.FLI, *o.element_length);
        } else {
            const std::string after_name = o.after == "-" ? "(standard input)" : o.after;
            const std::optional<Sweep> after =
                feed_point_sweep(o.after, read_options, o.through, in, err, r.warnings, "in the --after sweep, ");
            if (!after) return 1;
            if (!interpolate_impedance(after->points, design_hz)) {
                return data_error(err, after_name, outside_sweep_message(o.frequency_mhz, after->points));
            }
            r.after_name = o.after;
            r.element_trim =
                trim_by_two_sweeps(points, after->points, design_hz, d.FLI, *o.element_length, o.changed_by_m);
        }
        hairpin_after_trim(*r.element_trim, r.inputs);
    }
    // The result takes the points: the curves are worked out from them as
    // each output takes them, nothing per point held beside them.
    compute_result(std::move(points), r);
    for (std::string& warning : design_warnings(r)) r.warnings.push_back(std::move(warning));
    for (const std::string& warning : r.warnings) err << program << "warning: " << warning << '\n';

    // The outputs, whole or not at all, each streamed to its file by
    // write() and put in place by publish().
    PendingOutputs outputs;
    const OutputKind* to_stdout = nullptr;
    bool opened = true;
    for (std::size_t i = 0; i < output_count; ++i) {
        const OutputKind& kind = output_kinds()[i];
        const std::string& path = o.outputs[i];
        if (path.empty()) continue;
        if (path == "-") {
            to_stdout = &kind;
            continue;
        }
        if (!outputs.add(path, [&r, &kind, version](std::ostream& out) { kind.write(out, r, version); })) {
            opened = false;
            break;
        }
    }
    // Every file whole in its temporary, and standard output written and
    // flushed, before any output replaces what was there.
    if (!opened || !outputs.open() || !outputs.write()) {
        err << program << outputs.error() << '\n';
        return 1;
    }
    if (to_stdout) {
        to_stdout->write(out, r, version);
    } else {
        write_report(out, r, o.quiet);
    }
    out.flush();
    if (!out) {
        outputs.discard();
        err << program << "standard output: writing failed\n";
        return 1;
    }
    if (!outputs.publish()) {
        err << program << outputs.error() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace hairpin::sweep
