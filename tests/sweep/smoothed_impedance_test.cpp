// The fit over the points nearest F: which points, the value at F, the
// residual; against polynomials and departures whose fit is known exactly.
#include "sweep/analysis/smoothed_impedance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace hairpin::sweep {
namespace {

double hz(double mhz) { return std::round(mhz * 1e6); }

// Points at the frequencies (MHz, taken to the whole hertz, so that equal
// distances are equal), R and X from functions of f - 14.2 MHz.
std::vector<SweepPoint> sampled(const std::vector<double>& mhz, const std::function<double(double)>& r,
                                const std::function<double(double)>& x) {
    std::vector<SweepPoint> points;
    for (double f : mhz) points.push_back({hz(f), r(f - 14.2), x(f - 14.2)});
    return points;
}

std::vector<double> every(double first, double step, int count) {
    std::vector<double> mhz;
    for (int i = 0; i < count; ++i) mhz.push_back(first + step * i);
    return mhz;
}

TEST(SmoothedImpedance, NearestPoints) {
    const std::vector<SweepPoint> points = sampled(every(14.0, 0.05, 9), [](double) { return 1.0; },
                                                   [](double) { return 0.0; });  // 14.00 ... 14.40
    struct Row {
        const char* label;
        double f_mhz;
        std::size_t count;
        std::optional<std::size_t> first;
    } rows[] = {
        {"centred on a point", 14.2, 5, 2},
        {"between two points, nearer the lower", 14.22, 3, 3},
        {"between two points, nearer the upper", 14.23, 3, 4},
        {"ties go to the lower point", 14.225, 5, 2},
        {"at the sweep's start", 14.0, 5, 0},
        {"at the sweep's end", 14.4, 5, 4},
        {"near the end: the block stops at the last point", 14.38, 5, 4},
        {"the whole sweep", 14.1, 9, 0},
        {"more than the sweep", 14.2, 10, std::nullopt},
        {"none", 14.2, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(nearest_points(points, hz(row.f_mhz), row.count), row.first);
    }
}

TEST(SmoothedImpedance, FitsKnownCurves) {
    // The cubic and quartic departures of five equally spaced points are
    // orthogonal to 1, u and u^2: added to a parabola they leave its fit
    // alone, and their RMS is the residual.
    const std::vector<double> cubic{-1, 2, 0, -2, 1}, quartic{1, -4, 6, -4, 1};
    const auto departure = [](const std::vector<double>& shape, double scale) {
        return [shape, scale](double df) {
            const long k = std::lround(df / 0.05) + 2;  // -2 ... 2 around 14.2 MHz
            return k >= 0 && k < 5 ? scale * shape[static_cast<std::size_t>(k)] : 0.0;
        };
    };
    const auto parabola = [](double a, double b, double c) { return [=](double df) { return a + b * df + c * df * df; }; };
    struct Row {
        const char* label;
        std::vector<double> mhz;
        std::function<double(double)> r, x;
        double f_mhz;
        std::size_t count;
        double r_at_f, x_at_f, r_rms, x_rms;
    } rows[] = {
        {"a parabola, F on a point", every(14.0, 0.05, 9), parabola(20, 3, 40), parabola(5, -100, 0), 14.2, 5, 20, 5, 0,
         0},
        {"a parabola, F between points", every(14.0, 0.05, 9), parabola(20, 3, 40), parabola(5, -100, 7), 14.21, 7,
         20 + 3 * 0.01 + 40 * 1e-4, 5 - 1 + 7 * 1e-4, 0, 0},
        {"a parabola on uneven points", {13.9, 14.0, 14.13, 14.17, 14.2, 14.26, 14.4, 14.41}, parabola(30, -8, 15),
         parabola(-2, 60, -30), 14.18, 6, 30 + 8 * 0.02 + 15 * 4e-4, -2 - 60 * 0.02 - 30 * 4e-4, 0, 0},
        {"cubic departure on R", every(14.1, 0.05, 5),
         [&](double df) { return parabola(25, 1, 2)(df) + departure(cubic, 0.3)(df); }, parabola(0, 50, 0), 14.2, 5, 25,
         0, 0.3 * std::sqrt(2.0), 0},
        {"quartic departure on X", every(14.1, 0.05, 5), parabola(25, 1, 2),
         [&](double df) { return parabola(-4, 50, 0)(df) + departure(quartic, 0.1)(df); }, 14.2, 5, 25, -4, 0,
         0.1 * std::sqrt(70.0 / 5.0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::vector<SweepPoint> points = sampled(row.mhz, row.r, row.x);
        const std::optional<SmoothedImpedance> s = smoothed_impedance(points, hz(row.f_mhz), row.count);
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->at_f.r_ohm, row.r_at_f, 1e-9);
        EXPECT_NEAR(s->at_f.x_ohm, row.x_at_f, 1e-9);
        EXPECT_NEAR(s->r_rms_ohm, row.r_rms, 1e-9);
        EXPECT_NEAR(s->x_rms_ohm, row.x_rms, 1e-9);
        EXPECT_EQ(s->points, row.count);
        EXPECT_EQ(s->low_hz, points[s->first].frequency_hz);
        EXPECT_EQ(s->high_hz, points[s->first + row.count - 1].frequency_hz);
    }
}

TEST(SmoothedImpedance, NoFitWithoutEnoughDistinctPoints) {
    const std::vector<SweepPoint> points = sampled(every(14.0, 0.05, 9), [](double) { return 1.0; },
                                                   [](double) { return 0.0; });
    EXPECT_FALSE(fit_points(points, 14.2e6, 0, 2));   // fewer than the parabola's three terms
    EXPECT_FALSE(fit_points(points, 14.2e6, 5, 5));   // past the end
    EXPECT_FALSE(fit_points(points, 14.2e6, 10, 1));  // starts past the end
    const std::vector<SweepPoint> one_place(4, SweepPoint{14.2e6, 1.0, 0.0});
    EXPECT_FALSE(fit_points(one_place, 14.2e6, 0, 4));  // no spread in frequency
    EXPECT_TRUE(fit_points(points, 14.2e6, 4, 5));
}

}  // namespace
}  // namespace hairpin::sweep
