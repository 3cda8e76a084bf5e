/*
 * Builds the plain-text report of a sweep and its hairpin design, plus the sentences that other
 * parts reuse. write_report writes in a fixed order: the sweep and window, the impedance at F, the
 * design dialogue, trim and cut, coupling, the line model, a summary table of three SWR curves,
 * the element's trim, the table of points unless quiet, and last the cut list. cut_list gathers
 * its steps, then numbers them. legs_to_cut decides which leg length both the cut list and its bar
 * position use.
 */
#include "sweep/output/report_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "formulas/design_lines.h"
#include "numeric/format_real.h"
#include "sweep/numbers/number_text.h"

namespace hairpin::sweep {

// Appends exactly real_field_width characters from the field, so the value keeps its full fixed
// width whether or not format_real ends it with a null.
std::string dialogue_line(std::string_view text, float value) {
    char field[real_field_width];
    format_real(value, field);
    std::string line = " ";
    line += text;
    line.append(field, real_field_width);
    return line;
}

std::string trim_sentence(double trim_ohm) {
    // Only an exact zero gives this sentence; any other value, however small, asks for a change.
    if (trim_ohm == 0.0) return "Xa is as required: leave the element as it is";
    // A positive trim gets an explicit "+" and "lengthen". A negative one keeps the sign fixed
    // gives it and reads "shorten".
    std::string amount = trim_ohm > 0.0 ? "+" : "";
    amount += fixed(trim_ohm, 2);
    return "Xa must change by " + amount + " ohms: " + (trim_ohm > 0.0 ? "lengthen" : "shorten") + " the element";
}

std::string through_sentence(const FeedLine& line) {
    return "Moved to the feed point through " + shortest(line.length.value) + " " +
           std::string(unit_name(line.length.unit)) + " of line, VF " + shortest(line.velocity_factor) + ", Z0 " +
           shortest(line.z0_ohm) + " ohms, loss " + shortest(line.loss_db) + " dB at " + mhz_text(line.design_hz) +
           " MHz";
}

// Picks the unit by size. For example, 25000 Hz gives "25 kHz", 2500 Hz gives "2.5 kHz", and 800
// Hz gives "800 Hz".
std::string width_text(double hz) {
    if (hz >= 9999.5) return fixed(hz / 1e3, 0) + " kHz";
    if (hz >= 999.95) return fixed(hz / 1e3, 1) + " kHz";
    return fixed(hz, 0) + " Hz";
}

// Gives "none" for a band not found. Otherwise the edges are in MHz to three decimals, an edge
// flagged open is marked "(open)", and the width comes from width_hz. A trailing " *" marks a band
// not around F; write_report explains it in a footnote.
std::string band_text(const Band& band) {
    if (!band.found) return "none";
    std::string text = fixed(band.low_hz / 1e6, 3);
    if (band.open_low) text += " (open)";
    text += " to " + fixed(band.high_hz / 1e6, 3);
    if (band.open_high) text += " (open)";
    text += " MHz (" + width_text(band.width_hz()) + ")";
    if (!band.around_f) text += " *";
    return text;
}

std::string window_text(const BandWindow& window) {
    std::string text = mhz_text(window.low_hz) + " to " + mhz_text(window.high_hz) + " MHz";
    switch (window.choice) {
        case WindowChoice::around_f:
            // For a window around F, whole_sweep means the sweep itself was narrower than F +- 5
            // %, so the whole of it is used.
            return text + (window.whole_sweep ? " (the whole sweep, narrower than F +- 5 %)" : " (F +- 5 %, --band to change)");
        case WindowChoice::given: return text + " (--band)";
        case WindowChoice::all: return text + " (the whole sweep, --band all)";
    }
    // Reached only for a choice outside the three cases above.
    return text;
}

// Lists the length in mm and inches besides the chosen unit, leaving out whichever of the two is
// the chosen one. The prefix "each leg " is 9 characters, which callers strip with substr(9) when
// they want the length alone.
std::string loop_length_text(double metres, LengthUnit unit) {
    std::string text = "each leg " + length_text(metres, unit);
    std::string others;
    if (unit != LengthUnit::mm) others = length_text(metres, LengthUnit::mm);
    if (unit != LengthUnit::in) others += (others.empty() ? "" : ", ") + length_text(metres, LengthUnit::in);
    return text + " (" + others + ")";
}

namespace {

// An infinite SWR prints as "inf" rather than going through fixed.
std::string swr_text(double swr) { return std::isinf(swr) ? "inf" : fixed(swr, 3); }

}  // namespace

// The bar's slide is printed in whole centimetres, with inches added when the wire's unit is
// inches.
std::string tuning_sentence(const TuningRate& rate, LengthUnit unit) {
    std::string slide = fixed(rate.bar_slide_m * 100.0, 0) + " cm";
    if (unit == LengthUnit::in) slide += " (" + length_text(rate.bar_slide_m, LengthUnit::in) + ")";
    std::string text = "slide the bar " + slide + " toward the feed point: ";
    // Without a known shift, the best match sat at the window's edge, so no shift is stated.
    if (!rate.shift_known) {
        text += "the best match lies at the window's edge (--band to widen it)";
    } else {
        const double shift = rate.best_match_shift_hz();
        // The shift is rounded to 0.1 kHz and its direction is given by its sign. For example,
        // -1234 Hz gives "moves 1.2 kHz down". A shift that rounds to "0.0" is stated as staying
        // within 0.05 kHz.
        const std::string khz = fixed(std::abs(shift) / 1e3, 1);
        text += khz == "0.0" ? std::string("the best match stays within 0.05 kHz")
                             : "the best match moves " + khz + " kHz " + (shift < 0.0 ? "down" : "up");
    }
    text += " (its SWR " + swr_text(rate.best_swr) + " to " + swr_text(rate.moved_best_swr) + ")";
    const double change = rate.reactance_change_ohm;
    // on_antenna chooses whether the change is told as the loop's reactance on the antenna or as
    // the hairpin's own; the sign of the change picks "falls" or "rises".
    text += std::string(rate.on_antenna ? ", the loop's reactance on the antenna " : ", the hairpin's reactance ") +
            (change < 0.0 ? "falls " : "rises ") + fixed(std::abs(change), 2) + " ohms";
    return text;
}

std::vector<std::string> finish_steps(const SweepResult& r) {
    std::vector<std::string> steps;
    // Finishing steps exist only with a coupling, its finishing step and a hairpin; otherwise the
    // list is empty.
    if (!r.coupling || !r.coupling->finish || !r.inputs.hairpin) return steps;
    const FinishingStep& f = *r.coupling->finish;
    const LengthUnit unit = r.inputs.hairpin->wire.unit;
    // The move is the new bar position minus the legs of the sweep taken with the hairpin fitted;
    // negative means toward the feed point.
    const double move = f.step.leg_m - f.leg_m;
    const std::string moved = length_text(std::abs(move), unit);
    steps.push_back("Finish: put the bar at " + length_text(f.step.leg_m, unit) + " from the feed point to its centre" +
                    (moved == length_text(0.0, unit)
                         ? std::string(" (where it is)")
                         : " (" + moved + (move < 0.0 ? " toward the feed point)" : " away from the feed point)")) +
                    ".");
    // Without coupling rates, element_change_m holds ohms of Xa, not metres, so it is told as a
    // reactance change with a 0.05 ohm threshold.
    if (r.coupling->rates == CouplingRates::none) {
        const double ohms = f.element_change_m;  // ohms of Xa without the element's length
        steps.push_back(std::abs(ohms) < 0.05 ? std::string("Leave the element as it is.")
                                              : "Element: Xa must change by " + fixed(ohms, 2) + " ohms (" +
                                                    (ohms < 0.0 ? "shorten" : "lengthen") + " it).");
    } else {
        const LengthUnit change_in = r.element_trim ? change_unit(*r.element_trim) : LengthUnit::mm;
        const double change = f.element_change_m;
        // With rates, the change is in metres. Under half a unit of the trim's change unit (or of
        // mm without a trim) it is left alone; otherwise half of it is cut or added at each end.
        steps.push_back(from_metres(std::abs(change), change_in) < 0.5
                            ? std::string("Leave the element as it is.")
                            : std::string(change < 0.0 ? "Shorten" : "Lengthen") + " the element by about " +
                                  length_text(std::abs(change), change_in) + " in total (" +
                                  length_text(std::abs(change) / 2, change_in) + " at each end).");
    }
    steps.push_back("Sweep again to check (a second finishing step: --with-hairpin with that sweep).");
    return steps;
}

// Prefers the leg of the hairpin for the trimmed element when the trim was found and gave one;
// otherwise uses the design's physical leg. No loop, or no leg, gives no legs. A coupling adds the
// longer cut length.
std::optional<LegsToCut> legs_to_cut(const SweepResult& r) {
    // The element is cut first: the legs are those of the hairpin for the
    // element as trimmed, where there is one.
    const ElementTrim* trim =
        r.element_trim && r.element_trim->outcome == TrimOutcome::found ? &*r.element_trim : nullptr;
    const std::optional<double> leg_m = trim && trim->hairpin_leg_m ? trim->hairpin_leg_m : r.design.physical_leg_m;
    if (!r.design.has_loop || !leg_m) return std::nullopt;
    LegsToCut legs{*leg_m, std::nullopt};
    if (r.coupling) legs.cut_m = r.coupling->leg_cut_m();
    return legs;
}

// Collects the steps in a fixed order: the element's trim, the legs and the bar, one next-sweep
// instruction, any finishing steps, then tuning. They are then numbered under a "Cut list:"
// heading.
std::vector<std::string> cut_list(const SweepResult& r) {
    std::vector<std::string> steps;
    const ElementTrim* trim =
        r.element_trim && r.element_trim->outcome == TrimOutcome::found ? &*r.element_trim : nullptr;
    if (trim) {
        const LengthUnit unit = change_unit(*trim);
        const double change = std::abs(trim->change_m);
        // A change under 0.05 of its unit is not worth cutting, so only the element's length in
        // its measured unit is given.
        if (from_metres(change, unit) < 0.05) {
            steps.push_back("Leave the element at " + length_text(trim->length_m, trim->measured.unit) + ".");
        } else {
            steps.push_back(std::string(trim->change_m < 0.0 ? "Shorten" : "Lengthen") + " the element by about " +
                            length_text(change, unit) + " in total (" + length_text(change / 2, unit) +
                            " at each end) to " + length_text(trim->length_m, trim->measured.unit) + ".");
        }
    }
    const std::optional<LegsToCut> legs = legs_to_cut(r);
    // bar_at_m is where the bar goes. With a coupling, the legs are cut longer (cut_m) to leave
    // the bar room to travel.
    const std::optional<double> leg_m = legs ? std::optional<double>(legs->bar_at_m) : std::nullopt;
    const bool leg = legs.has_value();
    if (leg && legs->cut_m) {
        // Cut long for the bar's travel; the bar clamped first where the design puts it.
        const Hairpin& h = *r.inputs.hairpin;
        const CoupledCut& c = *r.coupling;
        steps.push_back("Legs: two, each cut " + loop_length_text(*legs->cut_m, h.wire.unit).substr(9) +
                        " long (" + length_text(c.allowance_m, h.wire.unit) + " for the bar's travel);\n"
                        "     clamp the bar first at " + length_text(*leg_m, h.wire.unit) +
                        " from the feed point to its centre.");
        steps.push_back("Bar: " + length_text(to_metres(h.spacing), h.wire.unit) + " between wire centres, of the " +
                        length_text(to_metres(h.wire), h.wire.unit) + " wire.");
    } else if (leg) {
        const Hairpin& h = *r.inputs.hairpin;
        // loop_length_text's "each leg 368.8 mm (14.519 in)" without its "each leg ".
        const std::string length = loop_length_text(*leg_m, h.wire.unit).substr(9);
        steps.push_back("Legs: two, each " + length + ", from the feed point to the centre of the bar" +
                        (leg_m == r.design.physical_leg_m
                             ? std::string(".")
                             : ",\n     for the element as trimmed (Ra " + fixed(trim->trimmed.r_ohm, 3) +
                                   " ohms then; the Cut line's legs are for the element as measured)."));
        steps.push_back("Bar: " + length_text(to_metres(h.spacing), h.wire.unit) + " between wire centres, of the " +
                        length_text(to_metres(h.wire), h.wire.unit) + " wire.");
    }
    // Exactly one next-sweep step is chosen. With a coupling and no finishing step yet, the user
    // sweeps with the hairpin fitted and passes --leg (1 decimal in mm, 3 in inches). A trim by
    // frequency scaling instead asks for a second sweep with --changed-by, signed. Otherwise a
    // plain check is added, unless finishing steps follow with their own.
    if (leg && r.coupling && !r.coupling->finish) {
        const Hairpin& h = *r.inputs.hairpin;
        const int decimals = h.wire.unit == LengthUnit::in ? 3 : 1;
        const LengthUnit unit = h.wire.unit == LengthUnit::in ? LengthUnit::in : LengthUnit::mm;
        steps.push_back("Sweep at the feed point with the hairpin fitted: that sweep as --with-hairpin,\n"
                        "     with --leg " + fixed(from_metres(*leg_m, unit), decimals) + std::string(unit_name(unit)) +
                        ", gives where to put the bar.");
    } else if (trim && trim->method == TrimMethod::frequency_scaling) {
        const LengthUnit unit = change_unit(*trim);
        const int decimals = unit == LengthUnit::in ? 3 : 1;
        steps.push_back("Sweep again: that sweep as --after, with --changed-by " +
                        std::string(trim->change_m < 0.0 ? "-" : "") +
                        fixed(from_metres(std::abs(trim->change_m), unit), decimals) + std::string(unit_name(unit)) +
                        ", gives the rest of the change.");
    } else if ((trim || leg) && !(r.coupling && r.coupling->finish)) {
        steps.push_back("Sweep again to check.");
    }
    if (r.coupling && r.coupling->finish) {
        for (std::string& step : finish_steps(r)) steps.push_back(std::move(step));
    }
    if (leg && r.tuning) {
        steps.push_back("Tuning: " + tuning_sentence(*r.tuning, r.inputs.hairpin->wire.unit) +
                        "\n     (away from the feed point: the other way)");
    }
    // With no step at all, the list is empty and has no heading.
    if (steps.empty()) return steps;
    std::vector<std::string> lines{"Cut list:"};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Steps are numbered from 1. A step split at its first newline becomes two lines of the
        // list, the second keeping its own indent.
        std::string step = "  " + std::to_string(i + 1) + ". " + steps[i];
        // A step of two lines: the second as one line of the list.
        const std::size_t end = step.find('\n');
        if (end == std::string::npos) {
            lines.push_back(step);
        } else {
            lines.push_back(step.substr(0, end));
            lines.push_back(step.substr(end + 1));
        }
    }
    return lines;
}

namespace {

// After the table of points, a blank line; after the summary, which ends in
// one, none.
void write_cut_list(std::ostream& out, const SweepResult& r, bool after_points) {
    const std::vector<std::string> lines = cut_list(r);
    // Nothing is written, not even a blank line, when there is no cut list.
    if (lines.empty()) return;
    if (after_points) out << '\n';
    for (const std::string& line : lines) out << line << '\n';
}

// Text longer than the width is returned whole, never cut; the same holds for pad_right.
std::string pad_left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string pad_right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Only measured points are in either pass, so skipped points never widen a column. Each cell is
// formatted twice, once to measure and once to print.
void write_points(std::ostream& out, const WindowCurves& curves) {
    // The points, in columns as wide as their widest entry: one pass to
    // measure, one to print, nothing held for a million points.
    const std::array<std::string, 6> head{"MHz", "R ohm", "X ohm", "SWR antenna", "SWR hairpin", "SWR trimmed"};
    const auto cells = [](const CurvePoint& p) {
        return std::array<std::string, 6>{fixed(p.frequency_hz / 1e6, 6), fixed(p.r_ohm, 3),     fixed(p.x_ohm, 3),
                                          swr_text(p.swr_antenna),         swr_text(p.swr_hairpin), swr_text(p.swr_trimmed)};
    };
    std::array<std::size_t, 6> w{};
    for (std::size_t c = 0; c < 6; ++c) w[c] = head[c].size();
    for (const CurvePoint& p : curves) {
        if (!p.measured) continue;
        const auto line = cells(p);
        for (std::size_t c = 0; c < 6; ++c) w[c] = std::max(w[c], line[c].size());
    }
    const auto print = [&](const std::array<std::string, 6>& line) {
        std::string text;
        // Columns are right-aligned to their widest entry, header included, and two blanks apart.
        for (std::size_t c = 0; c < 6; ++c) text += (c ? "  " : "") + pad_left(line[c], w[c]);
        out << text << '\n';
    };
    print(head);
    for (const CurvePoint& p : curves) {
        if (p.measured) print(cells(p));
    }
}

// Writes the design as dialogue lines in order: Xa required, the reactance and inductance each
// under their heading, the SWR-one line, then the SWR available. Lines holding a single blank
// separate them.
void write_design(std::ostream& out, const SweepResult& r) {
    const SweepDesign& d = r.design;
    const MatchAnalysis& m = d.match;
    out << " \n";
    out << dialogue_line(design_lines::xa_required, m.XaReq) << '\n';
    out << " \n";
    out << ' ' << design_lines::reactance_heading << '\n';
    out << dialogue_line(design_lines::reactance, m.XHP) << '\n';
    out << ' ' << design_lines::inductance_heading << '\n';
    out << dialogue_line(design_lines::inductance, m.L) << '\n';
    out << ' ' << design_lines::for_swr_one << '\n';
    out << " \n";
    out << dialogue_line(design_lines::swr_available, m.SWR) << '\n';
    out << " \n";
}

std::string signed_fixed(double value, int decimals) {
    const std::string text = fixed(value, decimals);
    // Any value not printed with a leading '-' gets a '+', so zero reads "+0.000" at three
    // decimals.
    return text.front() == '-' ? text : "+" + text;
}

// The coupling the cut includes, and with --with-hairpin what that sweep shows.
void write_coupling(std::ostream& out, const SweepResult& r) {
    const CoupledCut& c = *r.coupling;
    const LengthUnit unit = r.inputs.hairpin->wire.unit;
    const std::complex<double> zm = c.design.zm;
    // Zm is printed as a real part and "+ j" or "- j" with the imaginary part's magnitude, two
    // decimals each.
    out << "Coupling: the loop and the element share the feed gap of " << length_text(c.input.geometry.gap_m, unit)
        << ": Zm " << fixed(zm.real(), 2) << (zm.imag() < 0.0 ? " - j" : " + j") << fixed(std::abs(zm.imag()), 2)
        << " ohms at the cut's legs (the loop alone " << fixed(c.design.loop_ohm, 2) << " ohms);\n"
        << "      the cut and the curves include it (--model loop leaves it out)\n";
    // The element's diameter is shown only when its line gives the rates, and is marked when a
    // typical value stood in for one not given.
    if (c.rates == CouplingRates::element_line) {
        out << "Element at the feed: " << length_text(c.element_diameter_m, LengthUnit::mm)
            << (c.diameter_typical ? " (not given: a typical wavelength / 800; --element-diameter)" : "")
            << ", for its line's rate\n";
    }
    if (c.finish) {
        const FinishingStep& f = *c.finish;
        const std::complex<double> fitted = f.step.zm;
        out << "With the hairpin fitted: " << r.with_hairpin_name << ", legs " << length_text(f.leg_m, unit)
            << ": Zin " << fixed(f.zin.real(), 3) << (f.zin.imag() < 0.0 ? " - j" : " + j")
            << fixed(std::abs(f.zin.imag()), 3) << " ohms at F, SWR " << swr_text(f.swr_measured) << ";\n"
            << "      Zm fitted " << fixed(fitted.real(), 2) << (fitted.imag() < 0.0 ? " - j" : " + j")
            << fixed(std::abs(fitted.imag()), 2) << " ohms; after the finishing step SWR "
            << swr_text(f.swr_expected) << " at F in the model\n";
    }
}

// The element's trim as a length (with --element-length): how it was found;
// what to cut is in the cut list at the report's end.
void write_element_trim(std::ostream& out, const SweepResult& r) {
    // Nothing is written without an element trim.
    if (!r.element_trim) return;
    const ElementTrim& t = *r.element_trim;
    const LengthUnit unit = change_unit(t);
    // per_unit turns rates per metre into rates per change unit. With mm it is 0.001, so 120 ohms
    // per metre prints as +0.120 ohms per mm.
    const double per_unit = to_metres({1.0, unit});
    const std::string rate_unit = " ohms per " + std::string(unit_name(unit));
    const std::string measured = shortest(t.measured.value) + " " + std::string(unit_name(t.measured.unit));
    const std::string at_f = mhz_text(r.hairpin.design_hz) + " MHz";
    const bool found = t.outcome == TrimOutcome::found;
    const auto scaling_rates = [&] {
        return "Xa " + signed_fixed(t.scaling.x_ohm_per_m * per_unit, 3) + ", Ra " +
               signed_fixed(t.scaling.r_ohm_per_m * per_unit, 3) + rate_unit;
    };

    out << "Element: " << measured << " tip to tip when " << r.input_name << " was measured";
    if (t.method == TrimMethod::two_sweeps) {
        out << ", " << length_text(t.present_m, t.measured.unit) << " ("
            << length_text(std::abs(t.changed_by_m), unit) << (t.changed_by_m < 0.0 ? " shorter" : " longer")
            << ") when " << r.after_name << " was\n";
        // The first sweep's values are recovered from the second by undoing the rate times the
        // change. For example, with X 10 ohms, a rate of 200 ohms per metre and a change of -0.02
        // m, first_x = 10 - 200 x (-0.02) = 14 ohms.
        const double first_r = t.second.r_ohm - t.measured_rates.r_ohm_per_m * t.changed_by_m;
        const double first_x = t.second.x_ohm - t.measured_rates.x_ohm_per_m * t.changed_by_m;
        out << "  At " << at_f << " Xa went from " << fixed(first_x, 3) << " to " << fixed(t.second.x_ohm, 3)
            << " ohms, Ra from " << fixed(first_r, 3) << " to " << fixed(t.second.r_ohm, 3) << " ohms: Xa "
            << signed_fixed(t.measured_rates.x_ohm_per_m * per_unit, 3) << ", Ra "
            << signed_fixed(t.measured_rates.r_ohm_per_m * per_unit, 3) << rate_unit << '\n';
        out << "  (frequency scaling of the first sweep: " << scaling_rates() << ")\n";
        if (found) {
            out << "  With Ra following" << (r.coupling ? " and the coupling at the feed gap" : "")
                << ", Xa is the required " << fixed(t.trimmed.x_ohm, 3) << " ohms (Ra "
                << fixed(t.trimmed.r_ohm, 3) << " ohms) at " << length_text(t.length_m, t.measured.unit) << '\n';
        }
    } else if (t.method == TrimMethod::element_line) {
        out << '\n';
        const CoupledCut& c = *r.coupling;
        out << "  The element's own line (" << length_text(c.element_diameter_m, LengthUnit::mm)
            << " at the feed): Xa " << signed_fixed(c.input.rate_x_ohm_per_m * per_unit, 3)
            << rate_unit << ", Ra taken as not changing\n";
        out << "  (frequency scaling of the sweep: " << scaling_rates()
            << "; it moves the parasitic elements too)\n";
        out << "  With the coupling at the feed gap, Xa is to be " << fixed(t.trimmed.x_ohm, 3) << " ohms (Ra "
            << fixed(t.trimmed.r_ohm, 3) << " ohms) at " << length_text(t.length_m, t.measured.unit) << '\n';
    } else {
        out << '\n';
        // scaled_hz is dereferenced only when the trim was found.
        if (found) {
            out << "  By frequency scaling of the sweep: Xa is the required " << fixed(t.trimmed.x_ohm, 3)
                << " ohms (Ra " << fixed(t.trimmed.r_ohm, 3) << " ohms)\n  at " << mhz_text(*t.scaled_hz)
                << " MHz, so the element wants " << measured << " x " << mhz_text(*t.scaled_hz) << " / "
                << mhz_text(r.hairpin.design_hz) << " = " << length_text(t.length_m, t.measured.unit) << '\n';
            out << "  (rates at " << at_f << " by frequency scaling: " << scaling_rates() << ")\n";
            out << "  Frequency scaling takes the parasitic elements as changed too, which they are not: in a Yagi\n"
                   "  it falls short of the full change, so cutting this never overshoots; measure again after\n"
                   "  cutting.\n";
        }
    }
    // A trim without a length states why, using the sweep's limits; no_length_reason gives the
    // reason.
    if (!found) out << "  No length: " << no_length_reason(t, r.sweep_low_hz, r.sweep_high_hz) << ".\n";

    out << '\n';
}

}  // namespace

// The report always ends with the cut list, if there is one. When quiet drops the points table, no
// blank line goes before the cut list, since the element trim, or the blank after the summary,
// already ends in one.
void write_report(std::ostream& out, const SweepResult& r, bool quiet) {
    const auto& curves = r.curves;
    out << "Sweep: " << r.input_name << ", " << format_name(r.format) << ", " << r.sweep_points << " points, "
        << mhz_text(r.sweep_low_hz) << " to " << mhz_text(r.sweep_high_hz) << " MHz\n";
    if (r.through) out << through_sentence(*r.through) << '\n';
    out << "Window: " << window_text(r.window) << '\n';
    out << "At " << mhz_text(r.hairpin.design_hz) << " MHz: Ra = " << fixed(r.inputs.at_f.r_ohm, 3)
        << " ohms, Xa = " << fixed(r.inputs.at_f.x_ohm, 3) << " ohms; line " << shortest(r.inputs.line_ohm)
        << " ohms\n";
    if (r.smoothing) {
        const SmoothedImpedance& s = *r.smoothing;
        out << "      (Ra and Xa fitted by least squares, a parabola through the " << s.points << " points from "
            << mhz_text(s.low_hz) << " to " << mhz_text(s.high_hz) << " MHz; residual RMS R " << fixed(s.r_rms_ohm, 3)
            << ", X " << fixed(s.x_rms_ohm, 3) << " ohms)\n";
    }
    write_design(out, r);

    out << "Trim: " << (r.coupling ? "with the coupling at the feed gap, " : "") << trim_sentence(r.design.trim_ohm)
        << '\n';
    if (r.design.has_loop) {
        const Hairpin& h = *r.inputs.hairpin;
        // The loop as built (legs, bar and feed gap as wire): the length to cut.
        if (r.design.physical_leg_m) {
            out << "Cut: " << loop_length_text(*r.design.physical_leg_m, h.wire.unit)
                << " from the feed point to the centre of the bar; bar "
                << length_text(to_metres(h.spacing), h.wire.unit) << " between wire centres\n";
        }
        if (r.coupling) write_coupling(out, r);
        // The dialogue's ideal line, for comparison: not the length to cut
        // when the loop as built is there.
        out << "Line model: " << loop_length_text(r.design.loop_length_m, h.wire.unit)
            << " from the feed point to the short, as the ideal two-wire line of Z0 "
            << fixed(r.design.loop.Z0HP, 1) << " ohms, velocity factor " << shortest(h.velocity_factor) << '\n';
        out << (r.design.physical_leg_m
                    ? "      (it leaves out the bar and the feed connection: longer than the cut)\n"
                    : "      (no loop of this wire and spacing has that little reactance: no cut)\n");
    }
    out << "Hairpin across the sweep: " << model_name(r.hairpin.model) << " model\n";
    out << '\n';

    const std::string limit_head = "SWR <= " + shortest(r.limit);
    // The first row is the header. The other rows are the antenna alone, with the hairpin, and the
    // trimmed estimate, each taken from one CurveSummary below.
    std::array<std::array<std::string, 4>, 4> table{{
        {"", "lowest SWR", limit_head, "SWR <= 1.5"},
        {"antenna alone", "", "", ""},
        {"with hairpin", "", "", ""},
        {"trimmed (estimate)", "", "", ""},
    }};
    const CurveSummary* summaries[3] = {&r.antenna, &r.matched, &r.trimmed};
    bool marked = false;
    for (int i = 0; i < 3; ++i) {
        const CurveSummary& s = *summaries[i];
        table[i + 1][1] = swr_text(s.lowest_swr) + " at " + fixed(s.lowest_at_hz / 1e6, 3) + " MHz" +
                          (s.lowest_at_window_end ? " (at the window's edge)" : "");
        table[i + 1][2] = band_text(s.at_limit);
        table[i + 1][3] = band_text(s.at_1_5);
        // Any found band not around F gets a "*" in its cell and turns on the footnote below the
        // table.
        marked = marked || (s.at_limit.found && !s.at_limit.around_f) || (s.at_1_5.found && !s.at_1_5.around_f);
    }
    std::array<std::size_t, 4> widths{};
    for (const auto& row : table) {
        for (std::size_t c = 0; c < 4; ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    for (const auto& row : table) {
        std::string line;
        // Columns are three blanks apart. The last one is padded to width 0, so no line ends in
        // blanks.
        for (std::size_t c = 0; c < 4; ++c) line += (c ? "   " : "") + pad_right(row[c], c == 3 ? 0 : widths[c]);
        out << line << '\n';
    }
    if (marked) out << "* around the lowest SWR: the SWR at " << mhz_text(r.hairpin.design_hz) << " MHz is above the bound\n";
    out << '\n';
    write_element_trim(out, r);

    if (!quiet) write_points(out, curves);
    write_cut_list(out, r, !quiet);
}

}  // namespace hairpin::sweep
