// The design at F from a sweep: interpolation of Ra and Xa, and the dialogue's
// formulas run on them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "sweep/analysis/sweep_design.h"

namespace hairpin::sweep {
namespace {

TEST(SweepInterpolation, Table) {
    const std::vector<SweepPoint> points{{14.0e6, 20.0, -40.0}, {14.4e6, 30.0, -20.0}, {15.0e6, 60.0, 40.0}};
    struct Row {
        const char* label;
        double f;
        bool inside;
        double r, x;
    } rows[] = {
        {"first point exactly", 14.0e6, true, 20.0, -40.0},
        {"middle point exactly", 14.4e6, true, 30.0, -20.0},
        {"last point exactly", 15.0e6, true, 60.0, 40.0},
        {"halfway in the first interval", 14.2e6, true, 25.0, -30.0},
        {"a quarter into the second interval", 14.55e6, true, 37.5, -5.0},
        {"just below the sweep", 13.999999e6, false, 0, 0},
        {"above the sweep", 15.1e6, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const auto at = interpolate_impedance(points, row.f);
        ASSERT_EQ(at.has_value(), row.inside);
        if (!row.inside) continue;
        EXPECT_NEAR(at->r_ohm, row.r, 1e-12);
        EXPECT_NEAR(at->x_ohm, row.x, 1e-12);
    }
    EXPECT_FALSE(interpolate_impedance({}, 14e6).has_value()) << "an empty sweep has no value anywhere";
    const std::vector<SweepPoint> single{{14.2e6, 25.0, -30.0}};
    EXPECT_TRUE(interpolate_impedance(single, 14.2e6).has_value()) << "a one-point sweep at its point";
    EXPECT_FALSE(interpolate_impedance(single, 14.3e6).has_value()) << "a one-point sweep elsewhere";
}

TEST(SweepDesign, TheDialoguesExampleCase) {
    // The dialogue's own example: 14.2 MHz, 50 ohms, 25 - 30j, d 0.1, S 1.
    DesignInputs inputs;
    inputs.frequency_mhz = 14.2;
    inputs.line_ohm = 50.0;
    inputs.Freq = 14.2f;
    inputs.FLI = 50.0f;
    inputs.at_f = {25.0, -30.0};
    inputs.hairpin = Hairpin{{0.1, LengthUnit::in}, {1.0, LengthUnit::in}, 1.0};
    const SweepDesign d = design_at(inputs);
    // sqrt((50 - 25) 25) = 25; XHP = (25^2 + 25^2) / 25 = 50.
    EXPECT_EQ(d.match.XaReq, -25.0f);
    EXPECT_EQ(d.match.XHP, 50.0f);
    EXPECT_NEAR(d.match.L, 50.0 / (2 * std::numbers::pi * 14.2), 1e-6);
    EXPECT_DOUBLE_EQ(d.trim_ohm, 5.0) << "-25 required, -30 measured: the reactance must rise";
    // Z0HP = 120 acosh(2 (S/d)^2 - 1) ~ 120 ln(2 S/d); length = atan(XHP/Z0HP) lambda / (2 pi).
    const double z0 = 188.365 / std::numbers::pi * std::acosh(2 * 100.0 - 1);
    const double inches = std::atan(50.0 / z0) * (2.9979e8 / 14.2e6 * 100 / 2.54) / (2 * std::numbers::pi);
    EXPECT_NEAR(d.loop.Z0HP, z0, 1e-3);
    EXPECT_NEAR(d.loop_length_in, inches, 1e-4);
    EXPECT_NEAR(d.loop_length_m, inches * 0.0254, 1e-6);
    // Without F in Hz, no loop as built.
    EXPECT_FALSE(d.physical_leg_m.has_value());

    // The loop as built: 2.54 mm wire at 25.4 mm, its leg the one whose
    // rectangle has 50 ohms at F, shorter than the ideal line's.
    inputs.frequency_hz = 14.2e6;
    const SweepDesign built = design_at(inputs);
    ASSERT_TRUE(built.physical_leg_m.has_value());
    EXPECT_DOUBLE_EQ(built.physical.wire_m, 0.00254);
    EXPECT_DOUBLE_EQ(built.physical.spacing_m, 0.0254);
    EXPECT_NEAR(physical_loop_reactance(built.physical, *built.physical_leg_m, 14.2e6), 50.0, 1e-9);
    EXPECT_LT(*built.physical_leg_m, built.loop_length_m);
    EXPECT_GT(*built.physical_leg_m, 0.9 * built.loop_length_m);
    EXPECT_EQ(built.loop_length_m, d.loop_length_m) << "the ideal line's leg stays the dialogue's";

    inputs.hairpin->velocity_factor = 0.5;
    inputs.hairpin->spacing = {2.54, LengthUnit::cm};  // 1 in, in another unit
    const SweepDesign half = design_at(inputs);
    EXPECT_FLOAT_EQ(half.S, 1.0f) << "the spacing is taken in the wire's unit";
    EXPECT_NEAR(half.loop_length_in, d.loop_length_in * 0.5, 1e-5) << "velocity factor 0.5 halves the loop";
}

}  // namespace
}  // namespace hairpin::sweep
