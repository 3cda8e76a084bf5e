// The curves against their definitions, and the bands with their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "sweep/analysis/sweep_curves.h"
#include "sweep/model/hairpin_model.h"

namespace hairpin::sweep {
namespace {

// An infinite SWR at a sample point makes the band's edge fall at the last point inside rather
// than at an interpolated crossing.
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(SweepCurves, ComputedCurvesMatchTheirDefinitions) {
    const std::vector<SweepPoint> points{{13e6, 20, -30}, {14e6, 25, -10}, {15e6, 30, 20}};
    const HairpinAcross h{HairpinModel::inductor, 45.0, 0.0, 14e6};
    // The 45 ohm hairpin reactance is given at 14 MHz and scales with frequency, so at 13 MHz the
    // expected shunt is j45·13/14, about j41.79 ohms.
    const auto curves = compute_curves(points, h, 50.0, -12.0);
    ASSERT_EQ(curves.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const double f = points[i].frequency_hz;
        const std::complex<double> za(points[i].r_ohm, points[i].x_ohm);
        const std::complex<double> jx(0, 45.0 * f / 14e6);
        // For the first point, 20 - 30j: |(-30 - 30j)/(70 - 30j)| ≈ 0.557, giving an SWR of about
        // 3.52.
        const auto swr_of = [](std::complex<double> zin) {
            const double g = std::abs((zin - 50.0) / (zin + 50.0));
            return (1 + g) / (1 - g);
        };
        EXPECT_NEAR(curves[i].swr_antenna, swr_of(za), 1e-12);
        // The hairpin sits in parallel with the antenna, so their admittances add.
        EXPECT_NEAR(curves[i].swr_hairpin, swr_of(1.0 / (1.0 / za + 1.0 / jx)), 1e-12);
        // A trim of -12 ohms goes in series with the antenna's reactance before the hairpin shunts
        // it.
        EXPECT_NEAR(curves[i].swr_trimmed, swr_of(1.0 / (1.0 / (za - std::complex<double>(0, 12)) + 1.0 / jx)), 1e-12);
    }
}

// Each edge is the frequency where the SWR crosses the limit on the segment between an inside and
// an outside point. For "both edges halfway", 3 at 1 MHz and 1 at 2 MHz cross 2 at (3-2)/(3-1) =
// 0.5, which is 1.5 MHz.
TEST(SweepBands, EdgesByLinearInterpolation) {
    const std::vector<double> f{1e6, 2e6, 3e6, 4e6, 5e6};
    struct Row {
        const char* label;
        std::vector<double> s;
        double around, limit;
        bool found;
        double low, high;
        bool open_low, open_high;
    } rows[] = {
        {"both edges halfway", {3, 1, 1, 3, 5}, 2.5e6, 2.0, true, 1.5e6, 3.5e6, false, false},
        {"edges a quarter in", {5, 1, 1, 5, 9}, 2.5e6, 2.0, true, 1.75e6, 3.25e6, false, false},
        {"open below", {1, 1, 1, 3, 5}, 2e6, 2.0, true, 1e6, 3.5e6, true, false},
        {"open above", {5, 3, 1, 1, 1}, 4e6, 2.0, true, 2.5e6, 5e6, false, true},
        {"open both ways", {1.1, 1.2, 1.3, 1.2, 1.1}, 3e6, 2.0, true, 1e6, 5e6, true, true},
        {"around a point between an inside and an outside point", {3, 1, 3, 3, 3}, 2.4e6, 2.0, true, 1.5e6,
         2.5e6, false, false},
        {"the SWR at x is above the bound", {3, 1, 3, 3, 3}, 3e6, 2.0, false, 0, 0, false, false},
        {"an infinite neighbour: the edge at the last point inside", {inf, 1.5, 1.5, inf, inf}, 2.5e6, 2.0,
         true, 2e6, 3e6, false, false},
        {"a point exactly on the bound is inside", {3, 2, 1, 2, 3}, 3e6, 2.0, true, 2e6, 4e6, false, false},
        {"a second dip beyond a peak is not counted", {1, 3, 1, 1, 1}, 4e6, 2.0, true, 2.5e6, 5e6, false, true},
    };
    // When the band reaches a sweep end, that end is the edge and its open flag is set. The centre
    // may lie between samples, as 2.4 MHz does in one row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const Band band = band_around(f, row.s, row.around, row.limit);
        ASSERT_EQ(band.found, row.found);
        if (!row.found) continue;
        EXPECT_NEAR(band.low_hz, row.low, 1e-6);
        EXPECT_NEAR(band.high_hz, row.high, 1e-6);
        EXPECT_EQ(band.open_low, row.open_low);
        EXPECT_EQ(band.open_high, row.open_high);
        EXPECT_NEAR(band.width_hz(), row.high - row.low, 1e-6);
    }
}

// Bands centre on the design frequency F when its SWR is within the bound, and otherwise on the
// lowest sample. In the last row, the first 1.3 is at 1 MHz, and the high edge lies 0.7/2.7 of the
// way to 2 MHz.
TEST(SweepBands, SummaryAroundFOrAroundTheLowest) {
    const std::vector<double> f{1e6, 2e6, 3e6, 4e6, 5e6, 6e6};
    struct Row {
        const char* label;
        std::vector<double> s;
        double design;
        double lowest, lowest_at;
        bool limit_around_f, tight_around_f;
        double limit_low, limit_high;
    } rows[] = {
        {"F inside both bands", {3, 1, 1.1, 1, 3, 6}, 3e6, 1.0, 2e6, true, true, 1.5e6, 4.5e6},
        {"F above 1.5 but within 2", {3, 1, 1.75, 3, 4, 6}, 3e6, 1.0, 2e6, true, false, 1.5e6, 3.2e6},
        {"F outside: around the lowest", {3, 1, 1, 3, 4, 6}, 5e6, 1.0, 2e6, false, false, 1.5e6, 3.5e6},
        {"the first of two equal lowest values", {1.3, 4, 4, 1.3, 4, 6}, 3e6, 1.3, 1e6, false, false, 1e6, 1e6 + 1e6 * 0.7 / 2.7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The limit band uses 2.0; at_1_5 is the tighter band.
        const CurveSummary s = summarise(f, row.s, row.design, 2.0);
        // Exact comparison holds because the lowest SWR and its frequency are sample values, not
        // interpolated ones.
        EXPECT_EQ(s.lowest_swr, row.lowest);
        EXPECT_EQ(s.lowest_at_hz, row.lowest_at);
        EXPECT_EQ(s.at_limit.around_f, row.limit_around_f);
        EXPECT_EQ(s.at_1_5.around_f, row.tight_around_f);
        ASSERT_TRUE(s.at_limit.found);
        EXPECT_NEAR(s.at_limit.low_hz, row.limit_low, 1e-6);
        EXPECT_NEAR(s.at_limit.high_hz, row.limit_high, 1e-6);
    }
}

}  // namespace
}  // namespace hairpin::sweep
