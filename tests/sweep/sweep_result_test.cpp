// The curves of a run over its window: the points inside it, F and the
// window's ends evaluated where the sweep has no point, and the summaries
// taking them.
#include <gtest/gtest.h>

#include <vector>

#include "sweep/analysis/sweep_result.h"

namespace hairpin::sweep {
namespace {

// A series RLC with R rising across the band, every 250 kHz from 13.5 to
// 15 MHz: resonant near 14.5 MHz, so that the trimmed curve's best match,
// at F, falls between points.
std::vector<SweepPoint> rlc_points() {
    std::vector<SweepPoint> points;
    for (int k = 0; k <= 6; ++k) {
        const double f = 13.5e6 + k * 0.25e6;
        const double w = 2 * 3.141592653589793 * f;
        points.push_back({f, 20.0 + 2.0 * (f - 14e6) / 1e6, w * 4e-6 - 1.0 / (w * 30.1e-12)});
    }
    return points;
}

SweepResult run(const std::vector<SweepPoint>& points, double f_hz, const BandRequest& band) {
    SweepResult r;
    r.inputs.frequency_mhz = f_hz / 1e6;
    r.inputs.Freq = static_cast<float>(f_hz / 1e6);
    r.inputs.at_f = *interpolate_impedance(points, f_hz);
    r.design = design_at(r.inputs);
    r.hairpin = {HairpinModel::inductor, r.design.match.XHP, 0.0, f_hz};
    r.window = *choose_window(band, points.front().frequency_hz, points.back().frequency_hz, f_hz);
    compute_result(points, r);
    return r;
}

TEST(SweepResult, EvaluatedAtFAndAtTheWindowsEnds) {
    const auto points = rlc_points();
    struct Row {
        const char* label;
        double f_hz;
        BandRequest band;
        std::vector<double> frequencies;  // of the curves, in order
        std::vector<bool> measured;
    } rows[] = {
        {"F and the low end between points", 14.3e6, {},
         {13.585e6, 13.75e6, 14e6, 14.25e6, 14.3e6, 14.5e6, 14.75e6, 15e6}, {0, 1, 1, 1, 0, 1, 1, 1}},
        {"F a point, both ends between points", 14.25e6, {WindowChoice::given, 13.6e6, 14.9e6},
         {13.6e6, 13.75e6, 14e6, 14.25e6, 14.5e6, 14.75e6, 14.9e6}, {0, 1, 1, 1, 1, 1, 0}},
        {"F at the window's end", 14.9e6, {WindowChoice::given, 13.6e6, 14.9e6},
         {13.6e6, 13.75e6, 14e6, 14.25e6, 14.5e6, 14.75e6, 14.9e6}, {0, 1, 1, 1, 1, 1, 0}},
        {"the whole sweep: nothing added but F", 14.3e6, {WindowChoice::all, 0, 0},
         {13.5e6, 13.75e6, 14e6, 14.25e6, 14.3e6, 14.5e6, 14.75e6, 15e6}, {1, 1, 1, 1, 0, 1, 1, 1}},
        {"a window between two points", 14.3e6, {WindowChoice::given, 14.26e6, 14.4e6},
         {14.26e6, 14.3e6, 14.4e6}, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const SweepResult r = run(points, row.f_hz, row.band);
        ASSERT_EQ(r.curves.size(), row.frequencies.size());
        for (std::size_t i = 0; i < r.curves.size(); ++i) {
            EXPECT_DOUBLE_EQ(r.curves[i].frequency_hz, row.frequencies[i]) << i;
            EXPECT_EQ(r.curves[i].measured, row.measured[i]) << i;
        }
    }
}

TEST(SweepResult, TrimmedCurveIsBestAtFItself) {
    // F between points: the trimmed curve's SWR at F is the design's own
    // (1, to the singles' precision), and its lowest is there, not at the
    // nearest point: found between the points, it lies within a tenth of
    // a hertz of F (the singles' design puts the exact match a hair off F,
    // here 5 mHz).
    const SweepResult r = run(rlc_points(), 14.3e6, {});
    EXPECT_LT(r.trimmed.swr_at_design, 1.0 + 1e-6);
    EXPECT_NEAR(r.trimmed.lowest_at_hz, 14.3e6, 0.1);
    EXPECT_LE(r.trimmed.lowest_swr, r.trimmed.swr_at_design);
    EXPECT_LT(r.trimmed.lowest_swr, 1.0 + 1e-6);
    for (const CurvePoint& c : r.curves) {
        if (c.measured) {
            EXPECT_GT(c.swr_trimmed, 1.001) << c.frequency_hz;
        }
    }
}

TEST(SweepResult, BandsEndAtTheWindow) {
    // A band that would run on past the window ends exactly at its bound.
    const SweepResult r = run(rlc_points(), 14.3e6, {WindowChoice::given, 14.2e6, 14.4e6});
    const Band& band = r.trimmed.at_limit;
    ASSERT_TRUE(band.found);
    EXPECT_TRUE(band.open_low);
    EXPECT_TRUE(band.open_high);
    EXPECT_EQ(band.low_hz, 14.2e6);
    EXPECT_EQ(band.high_hz, 14.4e6);
}

}  // namespace
}  // namespace hairpin::sweep
