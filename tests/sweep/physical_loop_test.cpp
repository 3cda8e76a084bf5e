// The loop as built (model/physical_loop.h): its inductance against the
// handbooks' rectangle formula and the two-wire line's inductance per metre,
// both computed here with the C library in long double; its reactance
// against its own definition and its low-frequency limit; the leg for a
// reactance, back through the reactance. NEC-2 checks the physics:
// nec_loop_check.py.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "sweep/model/physical_loop.h"

namespace hairpin::sweep {
namespace {

constexpr long double mu0_over_pi = 4e-7L;
constexpr double c = 299792458.0;
constexpr double pi = 3.141592653589793;

// The handbooks' rectangle of round wire, a much below h and w.
long double handbook_rectangle(long double h, long double w, long double a) {
    const long double g = std::sqrt(h * h + w * w);
    return mu0_over_pi * (h * std::log(2 * h / a) + w * std::log(2 * w / a) - 2 * (h + w) + 2 * g -
                          h * std::asinh(h / w) - w * std::asinh(w / h));
}

TEST(SweepPhysicalLoop, InductanceOfTheRectangle) {
    // The sides' exact self-inductance is l ln(2l/a) - l + a - a^2/(4l) + ...
    // (times mu0 / 2 pi): the handbooks' form plus (mu0/pi)(2a), within the
    // a^2 terms.
    struct Row {
        const char* label;
        double leg, wire, spacing;
    } rows[] = {
        {"thin wire, long legs", 1.0, 0.001, 0.05},
        {"thin wire, square", 0.1, 0.0005, 0.1},
        {"thin wire, wider than long", 0.03, 0.0002, 0.1},
        {"2 mm wire at 50 mm, 30 cm legs", 0.3, 0.002, 0.05},
        {"10 mm wire at 125 mm, 6 cm legs", 0.0627, 0.01, 0.125},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const long double a = row.wire / 2.0L;
        const long double expected = handbook_rectangle(row.leg, row.spacing, a) + mu0_over_pi * 2 * a;
        const long double a2_terms = mu0_over_pi * (a * a / row.leg + a * a / row.spacing);
        EXPECT_NEAR(loop_inductance_h(row.leg, row.wire, row.spacing), static_cast<double>(expected),
                    static_cast<double>(a2_terms + 1e-13L * expected));
    }
}

TEST(SweepPhysicalLoop, LongLegsAreTheTwoWireLine) {
    // Lrect(h + 1) - Lrect(h) for h far above S: L' = (mu0/pi) ln(2S/d).
    struct Row {
        const char* label;
        double wire, spacing;
    } rows[] = {{"1 mm at 25 mm", 0.001, 0.025}, {"2 mm at 50 mm", 0.002, 0.05}, {"8 mm at 100 mm", 0.008, 0.1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const double expected = static_cast<double>(mu0_over_pi * std::log(2.0L * row.spacing / row.wire));
        EXPECT_NEAR(loop_line_inductance_h(row.wire, row.spacing), expected, 1e-15 * expected);
        const double slope =
            loop_inductance_h(101.0, row.wire, row.spacing) - loop_inductance_h(100.0, row.wire, row.spacing);
        EXPECT_NEAR(slope, expected, 1e-6 * expected);
        // The bar, the gap and the legs' ends add inductance for a spacing
        // well above the wire.
        EXPECT_GT(loop_line(PhysicalLoop{row.wire, row.spacing, 1.0}, 1.0).effective_m, 1.0);
    }
}

TEST(SweepPhysicalLoop, ReactanceAcrossFrequency) {
    const PhysicalLoop bare{0.002, 0.05, 1.0};
    const PhysicalLoop insulated{0.002, 0.05, 0.7};
    const double leg = 0.3;
    // Low frequency: the lumped inductance, whatever the velocity factor.
    for (const PhysicalLoop& loop : {bare, insulated}) {
        const double lumped = 2 * pi * 1e3 * loop_inductance_h(leg, loop.wire_m, loop.spacing_m);
        EXPECT_NEAR(physical_loop_reactance(loop, leg, 1e3), lumped, 1e-9 * lumped);
    }
    // Higher: the line's tangent, from its definition.
    for (const double f : {7e6, 14.2e6, 50e6, 144e6}) {
        for (const PhysicalLoop& loop : {bare, insulated}) {
            SCOPED_TRACE(f);
            const LoopLine line = loop_line(loop, leg);
            const double v = loop.velocity_factor * c;
            EXPECT_NEAR(line.z0_ohm, loop_line_inductance_h(loop.wire_m, loop.spacing_m) * v, 1e-12 * line.z0_ohm);
            const double expected = line.z0_ohm * std::tan(2 * pi * f * line.effective_m / v);
            EXPECT_NEAR(physical_loop_reactance(loop, leg, f), expected, 1e-12 * std::abs(expected));
            // The distribution raises X above the lumped 2 pi f Lrect.
            EXPECT_GT(physical_loop_reactance(loop, leg, f), 2 * pi * f * loop_inductance_h(leg, 0.002, 0.05));
        }
    }
}

struct LegRow {
    const char* label;
    double reactance, frequency, wire, spacing, velocity_factor;
};

class SweepPhysicalLoopLeg : public testing::TestWithParam<LegRow> {};

TEST_P(SweepPhysicalLoopLeg, GivesBackItsReactance) {
    const LegRow& row = GetParam();
    const PhysicalLoop loop{row.wire, row.spacing, row.velocity_factor};
    const std::optional<double> leg = leg_length_for(row.reactance, row.frequency, loop);
    ASSERT_TRUE(leg.has_value());
    EXPECT_NEAR(physical_loop_reactance(loop, *leg, row.frequency), row.reactance, 1e-12 * row.reactance);
    // The bisection's last bit: one step shorter is below the reactance.
    EXPECT_LT(physical_loop_reactance(loop, std::nextafter(*leg, 0.0), row.frequency), row.reactance);
}

INSTANTIATE_TEST_SUITE_P(Rows, SweepPhysicalLoopLeg,
                         testing::Values(LegRow{"40m_1mm_25mm", 50, 7.1e6, 0.001, 0.025, 1},
                                         LegRow{"20m_2mm_50mm", 44.32, 14.2e6, 0.002, 0.05, 1},
                                         LegRow{"6m_8mm_100mm_stubby", 50, 50.1e6, 0.008, 0.1, 1},
                                         LegRow{"6m_1mm_100mm_wider_than_long", 61.24, 50.1e6, 0.001, 0.1, 1},
                                         LegRow{"2m_3mm_25mm_insulated", 80, 145e6, 0.003, 0.025, 0.8},
                                         LegRow{"near_a_quarter_wave", 1e5, 14.2e6, 0.002, 0.05, 1}),
                         [](const testing::TestParamInfo<LegRow>& info) { return std::string(info.param.label); });

TEST(SweepPhysicalLoop, LegsAgainstTheIdealLine) {
    // Shorter than the ideal line's leg, by more on the higher bands.
    const PhysicalLoop loop{0.002, 0.05, 1.0};
    double previous = 0.0;
    for (const double f : {3.6e6, 7.1e6, 14.2e6, 28.5e6, 50.1e6}) {
        SCOPED_TRACE(f);
        const double z0 = static_cast<double>(mu0_over_pi * std::log(2.0L * 0.05 / 0.002)) * c;
        const double line_leg = std::atan(50.0 / z0) * c / (2 * pi * f);
        const double leg = leg_length_for(50.0, f, loop).value_or(0.0);
        const double shorter = 1.0 - leg / line_leg;
        EXPECT_GT(shorter, previous);
        previous = shorter;
    }
    // At low frequency the velocity factor leaves the leg alone but for the
    // tangent's (beta Leff)^2 / 3, about 2e-6 here (a short loop is an
    // inductance); at 50 MHz a slower line needs shorter legs.
    const PhysicalLoop insulated{0.002, 0.05, 0.66};
    EXPECT_NEAR(leg_length_for(1.0, 100e3, insulated).value_or(0.0), leg_length_for(1.0, 100e3, loop).value_or(1.0),
                1e-5);
    EXPECT_LT(leg_length_for(50.0, 50.1e6, insulated).value_or(1.0), leg_length_for(50.0, 50.1e6, loop).value_or(0.0));
}

TEST(SweepPhysicalLoop, NoLegToBuild) {
    const PhysicalLoop loop{0.002, 0.05, 1.0};
    // Legs as short as the wire is thick: the shortest loop considered.
    const double shortest = physical_loop_reactance(loop, 0.002, 14.2e6);
    struct Row {
        const char* label;
        double reactance;
    } rows[] = {
        {"below the shortest loop", shortest * 0.999},
        {"zero", 0.0},
        {"negative", -10.0},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"NaN", std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_FALSE(leg_length_for(row.reactance, 14.2e6, loop).has_value());
    }
    EXPECT_TRUE(leg_length_for(shortest * 1.001, 14.2e6, loop).has_value());
}

}  // namespace
}  // namespace hairpin::sweep
