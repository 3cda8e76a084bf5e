// The curves over a window (analysis/window_curves.cpp): which points they
// take, which they evaluate where the sweep has none, and that each curve
// point is the calculator's on that point.
#include "sweep/analysis/window_curves.h"

#include <gtest/gtest.h>

#include <vector>

namespace hairpin::sweep {
namespace {

// Every 250 kHz from 13.5 to 15 MHz, R and X rising along the sweep so that
// an interpolated point is told from its neighbours.
std::vector<SweepPoint> sweep_13_5_to_15() {
    std::vector<SweepPoint> points;
    for (int i = 0; i <= 6; ++i) points.push_back({13.5e6 + 250e3 * i, 20.0 + 2.0 * i, -40.0 + 5.0 * i});
    return points;
}

// Za at f by the straight line between the sweep's neighbours.
SweepPoint between(const std::vector<SweepPoint>& s, double f) {
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (f < s[i].frequency_hz || f > s[i + 1].frequency_hz) continue;
        const double t = (f - s[i].frequency_hz) / (s[i + 1].frequency_hz - s[i].frequency_hz);
        return {f, s[i].r_ohm + t * (s[i + 1].r_ohm - s[i].r_ohm), s[i].x_ohm + t * (s[i + 1].x_ohm - s[i].x_ohm)};
    }
    ADD_FAILURE() << f << " Hz outside the sweep";
    return {};
}

TEST(WindowCurves, TakesThePointsInsideAndEvaluatesTheEndsAndF) {
    struct Row {
        const char* label;
        double low_hz, high_hz, f_hz;
        std::vector<double> frequencies;  // the curve points'
        std::vector<bool> measured;
    } rows[] = {
        {"the header's example: the low end and F evaluated", 13.585e6, 15e6, 14.3e6,
         {13.585e6, 13.75e6, 14e6, 14.25e6, 14.3e6, 14.5e6, 14.75e6, 15e6},
         {false, true, true, true, false, true, true, true}},
        {"the whole sweep, F on a point: nothing evaluated", 13.5e6, 15e6, 14e6,
         {13.5e6, 13.75e6, 14e6, 14.25e6, 14.5e6, 14.75e6, 15e6},
         {true, true, true, true, true, true, true}},
        {"both ends and F between points", 13.6e6, 14.9e6, 14.1e6,
         {13.6e6, 13.75e6, 14e6, 14.1e6, 14.25e6, 14.5e6, 14.75e6, 14.9e6},
         {false, true, true, false, true, true, true, false}},
        {"a window inside one step: the ends and F alone", 14.05e6, 14.2e6, 14.1e6,
         {14.05e6, 14.1e6, 14.2e6}, {false, false, false}},
    };
    const HairpinAcross hairpin{HairpinModel::inductor, 30.0, 0.0, 14.2e6, 0.0, 0.0};
    const CurveCalculator at(hairpin, 50.0, 5.0);
    const std::vector<SweepPoint> sweep = sweep_13_5_to_15();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const WindowCurves curves(sweep, row.low_hz, row.high_hz, row.f_hz, at);
        ASSERT_EQ(curves.size(), row.frequencies.size());
        EXPECT_EQ(curves.sweep().size(), sweep.size());
        for (std::size_t i = 0; i < curves.size(); ++i) {
            SCOPED_TRACE(i);
            const SweepPoint p = curves.point(i);
            EXPECT_EQ(p.frequency_hz, row.frequencies[i]);
            EXPECT_EQ(curves.measured(i), row.measured[i]);
            const SweepPoint expected = between(sweep, row.frequencies[i]);
            EXPECT_NEAR(p.r_ohm, expected.r_ohm, 1e-12);
            EXPECT_NEAR(p.x_ohm, expected.x_ohm, 1e-12);
            // The curve point is the calculator's on that point, bit for bit.
            const CurvePoint c = curves[i];
            const CurvePoint direct = at(p);
            EXPECT_EQ(c.frequency_hz, p.frequency_hz);
            EXPECT_EQ(c.swr_antenna, direct.swr_antenna);
            EXPECT_EQ(c.swr_hairpin, direct.swr_hairpin);
            EXPECT_EQ(c.swr_trimmed, direct.swr_trimmed);
            EXPECT_EQ(c.measured, row.measured[i]);
        }
        // The iterator gives the same points in order.
        std::size_t count = 0;
        for (const CurvePoint& c : curves) EXPECT_EQ(c.frequency_hz, row.frequencies[count++]);
        EXPECT_EQ(count, curves.size());
    }
    EXPECT_TRUE(WindowCurves().empty());
}

}  // namespace
}  // namespace hairpin::sweep
