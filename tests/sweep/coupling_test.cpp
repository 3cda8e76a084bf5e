// The coupling at the feed gap (model/coupling.h):
//  - each function against the Python reference coupling_model.py, whose
//    figures coupling_table.py writes into coupling_table.inc (the model
//    that nec_coupling_check.py checks against NEC-2): partial
//    inductances, the shared inductance on every deck's geometry, the
//    two-branch impedance, the design on each deck, Zin across frequency,
//    the finishing step and the loop's change on the antenna;
//  - what holds without a reference: the fitted Zm undoes the two-branch
//    impedance, the design's own Zin is the line, no coupling gives the
//    parallel circuit, and the designs refused.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "sweep/model/coupling.h"
#include "sweep/model/hairpin_model.h"

namespace hairpin::sweep {
namespace {

// The arguments of parallel_filaments_h in the order it takes them, and the value it must return
// within the tight bound.
struct FilamentRow {
    const char* label;
    double a1, b1, a2, b2, distance, expected;
};
// A deck's gap, spacing, wire and element half, with a leg length for shared_inductance_h and its
// expected value.
struct SharedRow {
    const char* label;
    double gap, spacing, wire, half, leg, expected;
};
// Za, Zh and Zm as real and imaginary parts, and the expected two-branch impedance r + jx; rows
// with a zero Zm also check the plain parallel circuit.
struct BranchRow {
    const char* label;
    double za_r, za_x, zh_r, zh_x, zm_r, zm_x, r, x;
};
// The inputs input_of reads, then the expected design: element change, leg, Za at the design and
// Zm.
struct DesignRow {
    const char* label;
    double gap, spacing, wire, half, frequency, line, za_r, za_x, rate_r, rate_x;
    double change, leg, zad_r, zad_x, zm_r, zm_x;
};

// The inputs, the change and leg a sweep was taken at and the Zin it saw, then the expected next
// change and leg and the Zm fitted from that sweep.
struct FinishRow {
    const char* label;
    double gap, spacing, wire, half, frequency, line, za_r, za_x, rate_r, rate_x;
    double change, leg, zin_r, zin_x, new_change, new_leg, zm_r, zm_x;
};
// The inputs, a change and a leg, and the expected loop_change_on_antenna for a 0.01 step in the
// leg.
struct TuningRow {
    const char* label;
    double gap, spacing, wire, half, frequency, line, za_r, za_x, rate_r, rate_x;
    double change, leg, expected;
};

// A design's geometry, line and leg, and another frequency with the antenna's Za there, for the
// expected Zin r + jx at that frequency.
struct CurveRow {
    const char* label;
    double gap, spacing, wire, half, design_hz, line, leg, frequency, za_r, za_x, r, x;
};

#include "coupling_table.inc"

// Relative bound for the closed forms; fitted and designed values use looser bounds below.
constexpr double tight = 1e-12;

// The error must not exceed bound × |expected|, so an expected zero demands an exact zero.
void expect_relative(double got, double expected, double bound, const char* label) {
    EXPECT_LE(std::abs(got - expected), bound * std::abs(expected)) << label << ": " << got << " against " << expected;
}

// Builds the design input from any row carrying these fields; share, fitted_zm and fitted_leg_m
// keep the struct's defaults, and tests that need other values set them afterwards.
template <class Row>
CoupledDesignInput input_of(const Row& row) {
    CoupledDesignInput input;
    input.za = {row.za_r, row.za_x};
    input.rate_r_ohm_per_m = row.rate_r;
    input.rate_x_ohm_per_m = row.rate_x;
    input.frequency_hz = row.frequency;
    input.line_ohm = row.line;
    input.loop = {row.wire, row.spacing, 1.0};
    input.geometry = {row.gap, row.spacing, row.wire, row.half};
    return input;
}

TEST(Coupling, PartialInductancesAgainstTheReference) {
    for (const auto& row : filament_rows)
        expect_relative(parallel_filaments_h(row.a1, row.b1, row.a2, row.b2, row.distance), row.expected, tight,
                        row.label);
    // The shared inductance is held to 1e-11 rather than the tight bound.
    for (const auto& row : shared_rows)
        expect_relative(shared_inductance_h({row.gap, row.spacing, row.wire, row.half}, row.leg), row.expected, 1e-11,
                        row.label);
}

TEST(Coupling, TwoBranchesAgainstTheReferenceAndBack) {
    for (const auto& row : branch_rows) {
        const std::complex<double> za(row.za_r, row.za_x), zh(row.zh_r, row.zh_x), zm(row.zm_r, row.zm_x);
        const auto zin = two_branch_impedance(za, zh, zm);
        EXPECT_LE(std::abs(zin - std::complex<double>(row.r, row.x)), tight * std::abs(zin)) << row.label;
        // The fitted coupling gives back the one that made it.
        EXPECT_LE(std::abs(fitted_mutual_impedance(zin, za, zh) - zm), 1e-9 * std::abs(za)) << row.label;
        // Without it, the parallel circuit.
        if (row.zm_r == 0.0 && row.zm_x == 0.0) {
            EXPECT_LE(std::abs(zin - with_hairpin(za, row.zh_x)), tight * std::abs(zin)) << row.label;
        }
    }
}

TEST(Coupling, RequiredElementMatches) {
    for (const auto& row : branch_rows) {
        // Only the rows' reactances are used, as purely reactive loop and gap impedances.
        const std::complex<double> zh(0.0, row.zh_x), zg(0.0, row.zm_x);
        // required_element solves for the Za that, with zh and a coupling of zg plus element_share
        // × Za, makes the two-branch impedance 50 ohm; rebuilding that impedance from the answer
        // must give 50 to within 1e-9 ohm.
        const auto za = required_element(zh, zg, 50.0);
        const auto zin = two_branch_impedance(za, zh, zg + element_share * za);
        EXPECT_LE(std::abs(zin - 50.0), 1e-9) << row.label;
    }
}

TEST(Coupling, DesignOnEachDeckAgainstTheReference) {
    for (const auto& row : design_rows) {
        const auto input = input_of(row);
        const auto design = design_with_coupling(input);
        ASSERT_TRUE(design) << row.label;
        expect_relative(design->leg_m, row.leg, 1e-9, row.label);
        EXPECT_LE(std::abs(design->change_m - row.change), 1e-9) << row.label;
        EXPECT_LE(std::abs(design->za - std::complex<double>(row.zad_r, row.zad_x)), 1e-8) << row.label;
        EXPECT_LE(std::abs(design->zm - std::complex<double>(row.zm_r, row.zm_x)), 1e-8) << row.label;
        // The design's own antenna is matched.
        EXPECT_LE(swr(coupled_input_impedance(input, design->change_m, design->leg_m), row.line), 1.0 + 1e-9)
            << row.label;
        // The coupling makes the legs longer than the loop alone would need.
        const double ra = row.za_r;
        // The leg the uncoupled loop needs, from a shunt reactance of line × Ra / sqrt(Ra × (line
        // − Ra)). For example, Ra 25 on a 50 ohm line gives 50 × 25 / sqrt(25 × 25) = 50 ohm. Ra
        // must be below the line for the root to be real.
        const auto alone = leg_length_for(row.line * ra / std::sqrt(ra * (row.line - ra)), row.frequency, input.loop);
        ASSERT_TRUE(alone) << row.label;
        EXPECT_GT(design->leg_m, *alone) << row.label;
    }
}

TEST(Coupling, FittedCouplingAtItsLegGivesTheSameDesign) {
    // A finishing sweep that saw exactly the model's coupling changes nothing.
    const auto input = input_of(design_rows[0]);
    const auto first = design_with_coupling(input);
    ASSERT_TRUE(first);
    auto fitted = input;
    // A fit at leg 0.3 using the model's own mutual impedance there agrees with the model, so the
    // design must not move.
    fitted.fitted_leg_m = 0.3;
    fitted.fitted_zm = mutual_impedance(input.geometry, 0.3, input.frequency_hz, input.za);
    const auto again = design_with_coupling(fitted);
    ASSERT_TRUE(again);
    EXPECT_NEAR(again->leg_m, first->leg_m, 1e-9);
    EXPECT_NEAR(again->change_m, first->change_m, 1e-9);
}

TEST(Coupling, FinishingStepAgainstTheReference) {
    for (const auto& row : finish_rows) {
        const auto input = input_of(row);
        const std::complex<double> zin(row.zin_r, row.zin_x);
        const auto step = finishing_step(input, row.change, row.leg, zin);
        ASSERT_TRUE(step) << row.label;
        EXPECT_LE(std::abs(step->change_m - row.new_change), 1e-9) << row.label;
        expect_relative(step->leg_m, row.new_leg, 1e-9, row.label);
        // The fitted Zm, at the leg it was fitted at, gives the sweep's Zin back.
        const std::complex<double> za_now =
            input.za + row.change * std::complex<double>(row.rate_r, row.rate_x);
        // The loop's reactance at the leg the sweep was taken at. With za_now, the antenna moved
        // by the change along its rates, fitted_mutual_impedance recovers the Zm that explains the
        // swept Zin.
        const std::complex<double> zh(0.0, physical_loop_reactance(input.loop, row.leg, row.frequency));
        const auto fitted = fitted_mutual_impedance(zin, za_now, zh);
        EXPECT_LE(std::abs(fitted - std::complex<double>(row.zm_r, row.zm_x)), 1e-9) << row.label;
        EXPECT_LE(std::abs(two_branch_impedance(za_now, zh, fitted) - zin), 1e-9) << row.label;
        // The step's own antenna is matched.
        auto now = input;
        now.za = za_now;
        now.fitted_zm = fitted;
        now.fitted_leg_m = row.leg;
        // The new input already holds the old change in its Za and the fitted Zm at the old leg,
        // so only the step's change minus the old change is applied.
        EXPECT_LE(swr(coupled_input_impedance(now, step->change_m - row.change, step->leg_m), row.line), 1.0 + 1e-9)
            << row.label;
    }
}

TEST(Coupling, LoopChangeOnTheAntennaAgainstTheReference) {
    for (const auto& row : tuning_rows) {
        const auto input = input_of(row);
        // The bound is relative to 1 + |expected|, so values near zero are not held to an exact
        // match.
        const double got = loop_change_on_antenna(input, row.change, row.leg, 0.01);
        EXPECT_LE(std::abs(got - row.expected), 1e-9 * (1.0 + std::abs(row.expected))) << row.label;
        // Without the coupling it is the loop alone's change.
        auto bare = input;
        // Zero share and zero gap, spacing and element half take the coupling out, so the
        // difference in effective reactance must equal the physical loop's own difference between
        // leg − 0.01 and leg.
        bare.share = 0.0;
        bare.geometry.gap_m = 0.0;
        bare.geometry.spacing_m = 0.0;
        bare.geometry.element_half_m = 0.0;
        const double alone = physical_loop_reactance(input.loop, row.leg - 0.01, row.frequency) -
                             physical_loop_reactance(input.loop, row.leg, row.frequency);
        EXPECT_NEAR(effective_loop_reactance(coupled_input_impedance(bare, row.change, row.leg - 0.01),
                                             input.za + row.change * std::complex<double>(row.rate_r, row.rate_x)) -
                        effective_loop_reactance(coupled_input_impedance(bare, row.change, row.leg),
                                                 input.za + row.change * std::complex<double>(row.rate_r, row.rate_x)),
                    alone, 1e-9 * std::abs(alone))
            << row.label;
    }
}

TEST(Coupling, ImpedanceAcrossFrequencyAgainstTheReference) {
    for (const auto& row : curve_rows) {
        CoupledDesignInput input;
        input.frequency_hz = row.design_hz;
        input.line_ohm = row.line;
        input.loop = {row.wire, row.spacing, 1.0};
        input.geometry = {row.gap, row.spacing, row.wire, row.half};
        // The antenna's Za is given at each swept frequency, and the Zin there is checked to 1e-10
        // relative to its magnitude.
        const auto z = coupled_impedance_at(input, row.leg, row.frequency, {row.za_r, row.za_x});
        EXPECT_LE(std::abs(z - std::complex<double>(row.r, row.x)), 1e-10 * std::abs(z)) << row.label;
    }
}

TEST(Coupling, DesignsRefused) {
    struct Case {
        const char* label;
        std::complex<double> za;
        double rate_x;
    };
    // Each case alters only Za or the rate of Xa of the first design row, so that value alone must
    // make design_with_coupling return nothing: Ra above the line or zero, a zero rate of Xa, or a
    // NaN rate.
    const Case cases[] = {
        {"Ra above the line", {60.0, -20.0}, 120.0},
        {"Ra zero", {0.0, -20.0}, 120.0},
        {"no rate of Xa", {30.0, -20.0}, 0.0},
        {"a rate of Xa not a number", {30.0, -20.0}, std::nan("")},
    };
    for (const auto& c : cases) {
        auto input = input_of(design_rows[0]);
        input.za = c.za;
        input.rate_x_ohm_per_m = c.rate_x;
        EXPECT_FALSE(design_with_coupling(input)) << c.label;
    }
}

}  // namespace
}  // namespace hairpin::sweep
