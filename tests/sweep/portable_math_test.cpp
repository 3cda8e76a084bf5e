// The portable maths against the C library's.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "sweep/numbers/portable_math.h"

namespace hairpin::sweep {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(SweepPortableMath, AgainstTheCLibrary) {
    // glibc's tan and atan are within an ulp: a few ulp apart at most.
    struct Row {
        const char* label;
        double x;
    } rows[] = {
        {"zero", 0.0},
        {"tiny", 1e-9},
        {"a small stub angle", 0.1234},
        {"near pi/4, below", 0.7853981},
        {"near pi/4, above", 0.7853982},
        {"one radian", 1.0},
        {"near a pole, below pi/2", 1.5707},
        {"beyond pi/2 (odd quadrant)", 2.0},
        {"3 pi/4", 2.356194490192345},
        {"negative", -0.6},
        {"negative, odd quadrant", -2.0},
        {"negative, several turns", -10.5},
        {"several turns", 10.5},
        {"far out", 12345.678},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const double expected = std::tan(row.x);
        EXPECT_NEAR(portable_tan(row.x), expected, 8 * std::numeric_limits<double>::epsilon() * std::abs(expected) +
                                                       1e-300);
        EXPECT_NEAR(portable_atan(row.x), std::atan(row.x), 2 * std::numeric_limits<double>::epsilon());
    }
    EXPECT_TRUE(std::isnan(portable_tan(inf)));
    struct Division {
        const char* label;
        std::complex<double> n, d;
    } divisions[] = {
        {"real by real", {6, 0}, {3, 0}},
        {"by j", {1, 0}, {0, 1}},
        {"general", {3.5, -2.25}, {-1.5, 4.0}},
        {"an antenna on the line", {-25, -30}, {75, -30}},
    };
    for (const Division& row : divisions) {
        SCOPED_TRACE(row.label);
        const std::complex<double> got = divide(row.n, row.d), expected = row.n / row.d;
        EXPECT_NEAR(got.real(), expected.real(), 1e-15 * std::abs(expected));
        EXPECT_NEAR(got.imag(), expected.imag(), 1e-15 * std::abs(expected));
    }
    EXPECT_EQ(magnitude({3, 4}), 5.0);
}

}  // namespace
}  // namespace hairpin::sweep
