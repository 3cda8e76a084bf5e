// The checked square root, logarithm and arctangent (numeric/checked_math.cpp):
// each function's results at its edges and the errors of its domain.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numeric/checked_math.h"

namespace hairpin {
namespace {

// The square root returns a double directly; the logarithm and arctangent return an Extended,
// checked by its significand and flags or by rounding it to double.
TEST(CheckedMath, ResultsAndErrorsOfEachFunction) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double signalling = std::numeric_limits<double>::signaling_NaN();

    EXPECT_EQ(checked_sqrt(4.0).value, 2.0);
    EXPECT_EQ(checked_sqrt(inf).value, inf);
    // The sign of -0 survives the square root with no error, while every NaN, quiet, negated or
    // signalling, counts as a domain error.
    EXPECT_TRUE(std::signbit(checked_sqrt(-0.0).value));
    EXPECT_EQ(checked_sqrt(-0.0).error, MathErrorKind::none);
    for (double bad : {-1.0, -inf, nan, -nan, signalling}) EXPECT_EQ(checked_sqrt(bad).error, MathErrorKind::domain) << bad;

    EXPECT_EQ(checked_log(1.0).value.significand, 0u);
    EXPECT_FALSE(checked_log(1.0).value.negative);
    EXPECT_TRUE(checked_log(inf).value.infinite);
    EXPECT_FALSE(checked_log(inf).value.negative);
    // Zero of either sign is a singularity for the logarithm, apart from the domain errors of
    // negatives and NaN.
    EXPECT_EQ(checked_log(0.0).error, MathErrorKind::singularity);
    EXPECT_EQ(checked_log(-0.0).error, MathErrorKind::singularity);
    for (double bad : {-1.0, -inf, nan}) EXPECT_EQ(checked_log(bad).error, MathErrorKind::domain) << bad;

    EXPECT_EQ(checked_atan(-0.0).value.significand, 0u);
    EXPECT_TRUE(checked_atan(-0.0).value.negative);
    // Rounded to double, the arctangent of ±infinity equals ±M_PI_2 exactly.
    EXPECT_EQ(round_to_double(checked_atan(inf).value), M_PI_2);
    EXPECT_EQ(round_to_double(checked_atan(-inf).value), -M_PI_2);
    EXPECT_EQ(checked_atan(nan).error, MathErrorKind::domain);
}

}  // namespace
}  // namespace hairpin
