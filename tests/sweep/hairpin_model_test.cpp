// The hairpin across frequency, the antenna in parallel with it, and SWR.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "sweep/model/hairpin_model.h"

namespace hairpin::sweep {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(SweepCurves, HairpinAcrossFrequency) {
    const HairpinAcross inductor{HairpinModel::inductor, 50.0, 0.0, 14e6};
    const HairpinAcross stub{HairpinModel::stub, 50.0, 300.0, 14e6};
    // The loop: its own Z0 and electrical length at F, not XHP's.
    const HairpinAcross loop{HairpinModel::loop, 50.0, 300.0, 14e6, 400.0, 0.125};
    struct Row {
        const char* label;
        const HairpinAcross& h;
        double f;
        double expected;
    } rows[] = {
        {"inductor at F", inductor, 14e6, 50.0},
        {"inductor at 2F doubles", inductor, 28e6, 100.0},
        {"inductor at F/2 halves", inductor, 7e6, 25.0},
        {"stub at F", stub, 14e6, 50.0},
        {"stub at 2F: tan of twice the angle", stub, 28e6, 300.0 * std::tan(2 * std::atan(50.0 / 300.0))},
        {"stub at 1.1 F", stub, 15.4e6, 300.0 * std::tan(1.1 * std::atan(50.0 / 300.0))},
        {"loop at F", loop, 14e6, 400.0 * std::tan(0.125)},
        {"loop at 2F", loop, 28e6, 400.0 * std::tan(0.25)},
        {"loop at 0.9 F", loop, 12.6e6, 400.0 * std::tan(0.9 * 0.125)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_NEAR(hairpin_reactance(row.h, row.f), row.expected, 1e-9 * std::abs(row.expected));
    }
}

TEST(SweepCurves, SwrOfImpedances) {
    struct Row {
        const char* label;
        std::complex<double> z;
        double line;
        double expected;
    } rows[] = {
        {"matched", {50, 0}, 50, 1.0},
        {"half the line", {25, 0}, 50, 2.0},
        {"twice the line", {100, 0}, 50, 2.0},
        {"75 on 50", {75, 0}, 50, 1.5},
        {"pure reactance: |G| = 1", {0, 30}, 50, inf},
        {"short circuit", {0, 0}, 50, inf},
        {"a large pure reactance", {0, -12345.678}, 50, inf},
        {"negative resistance", {-10, 0}, 50, inf},
        // |G| for 50 + 50j on 50: |50j / (100 + 50j)| = 50 / sqrt(12500).
        {"50 + 50j", {50, 50}, 50, (1 + 50 / std::sqrt(12500.0)) / (1 - 50 / std::sqrt(12500.0))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const double s = swr(row.z, row.line);
        // The reflection coefficient itself, against its definition.
        const std::complex<double> g = reflection(row.z, row.line);
        const std::complex<double> expected_g = (row.z - row.line) / (row.z + row.line);
        EXPECT_NEAR(g.real(), expected_g.real(), 1e-15);
        EXPECT_NEAR(g.imag(), expected_g.imag(), 1e-15);
        if (std::isinf(row.expected)) {
            EXPECT_TRUE(std::isinf(s));
        } else {
            EXPECT_NEAR(s, row.expected, 1e-12);
        }
    }
    // A parallel pair: 100 || j100 = (100 j100) / (100 + j100) = 50 + 50j.
    const std::complex<double> z = with_hairpin({100, 0}, 100);
    EXPECT_NEAR(z.real(), 50.0, 1e-12);
    EXPECT_NEAR(z.imag(), 50.0, 1e-12);
}

}  // namespace
}  // namespace hairpin::sweep
