// The design at the design frequency F, from a measured sweep.
//
// Ra and Xa at F come from linear interpolation in frequency between the two
// neighbouring points (a point exactly at F gives its own values); F outside
// the sweep gives nothing. The design then runs the dialogue's own formulas
// (analyse_match, compute_wavelength, design_loop) on singles, exactly as the
// dialogue stores its entered values, so every design value is the very one
// the dialogue prints for the same inputs.
//
// Examples (points {14.0 MHz, 20 - 40j}, {14.4 MHz, 30 - 20j}):
//   interpolate_impedance(points, 14.2e6) -> {25, -30}
//   interpolate_impedance(points, 14.0e6) -> {20, -40}
//   interpolate_impedance(points, 15.0e6) -> nullopt
//   design_at({14.2 MHz, line 50 (and 14.2f, 50f), Ra 25, Xa -30, wire 0.1 in, spacing 1 in})
//     -> XaReq -25, XHP 50, L 0.5604047 uH, SWR 1.220998,
//        loop 18.30965 in (the dialogue's figures for these answers)
//   trim_ohm = XaReq - Xa(F) = 5: Xa must rise, so the element is lengthened.
// With the wire, the loop as built is designed too (model/physical_loop.h):
// the leg whose rectangle of wire has the reactance XHP at F (double XHP,
// F in Hz, VF as given); for the example with F 14.2 MHz, d 0.1 in,
// S 1 in: each leg 0.44964 m (the ideal line's 18.30965 in is 0.46507 m).
// A reactance below the loop of legs d leaves physical_leg empty.
// A formula that fails leaves its FormulaFailure (formula_failure.h) in
// match.failure or loop.failure, and the values it did not reach as 0; the
// caller reports it and uses nothing else of the design:
//   design_at({... line 50, Ra 60, Xa -30 ...}) -> match.failure {domain, "sqrt"}
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "formulas/loop_design.h"
#include "formulas/match.h"
#include "sweep/input/sweep_file.h"
#include "sweep/model/lengths.h"
#include "sweep/model/physical_loop.h"

namespace hairpin::sweep {

struct Impedance {
    double r_ohm = 0.0;
    double x_ohm = 0.0;
};

// Za at `frequency_hz`; nothing when the points are empty or F lies outside.
std::optional<Impedance> interpolate_impedance(const std::vector<SweepPoint>& points, double frequency_hz);

struct DesignInputs {
    double frequency_mhz = 0.0;
    double frequency_hz = 0.0;         // F as the curves take it (the physical loop's F)
    double line_ohm = 50.0;
    // The same two as the dialogue holds them: each decimal rounded once to
    // a single (a double rounded to single could differ in the last bit).
    float Freq = 0.0f;
    float FLI = 50.0f;
    Impedance at_f;                    // Ra, Xa at F, in double
    std::optional<Hairpin> hairpin;    // with it, the loop is designed too
};

struct SweepDesign {
    // The entered values as the dialogue holds them.
    float Freq = 0.0f;
    float FLI = 0.0f;
    float Ra = 0.0f;
    float Xa = 0.0f;
    Wavelength wavelength;
    MatchAnalysis match;
    // With a hairpin: d and S in the wire's unit, as singles.
    bool has_loop = false;
    float d = 0.0f;
    float S = 0.0f;
    LoopDesign loop;
    float loop_length_in = 0.0f;     // the dialogue's inches times the velocity factor
    double loop_length_m = 0.0;      // the same length in metres
    // The loop as built: its legs (to cut) and the line they make.
    PhysicalLoop physical;
    std::optional<double> physical_leg_m;
    LoopLine physical_line;
    // XaReq - Xa(F): positive means the reactance must rise (lengthen the
    // element), negative that it must fall (shorten it).
    double trim_ohm = 0.0;
    // Ra's change with it: 0 but with the coupling from two sweeps (the run
    // sets it and trim_ohm from the coupled design, coupled_cut.h).
    double trim_r_ohm = 0.0;
};

SweepDesign design_at(const DesignInputs& inputs);

}  // namespace hairpin::sweep
