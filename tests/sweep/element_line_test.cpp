// The element's own rate of reactance per length (model/element_line.h)
// against the Python reference coupling_model.py (element_line_table.inc,
// written by coupling_table.py; NEC-2's rates in nec_coupling_check.py),
// and what holds without it: the line's impedance is Schelkunoff's for a
// uniform tube, the rate is least at a half wave and grows away from it.
#include <gtest/gtest.h>

#include <cmath>

#include "sweep/model/element_line.h"

namespace hairpin::sweep {
namespace {

struct RateRow {
    const char* label;
    double length, tube, feed, frequency, expected;
};

#include "element_line_table.inc"

TEST(ElementLine, RateAgainstTheReference) {
    for (const auto& row : rate_rows) {
        const double got = element_reactance_rate(row.length, row.tube, row.feed, row.frequency);
        EXPECT_LE(std::abs(got - row.expected), 1e-12 * row.expected) << row.label;
    }
}

TEST(ElementLine, UniformTubeAndHalfWave) {
    // A uniform 25 mm tube of 10 m: (mu0 c / pi)(ln(10 / 0.0125) - 1).
    EXPECT_NEAR(element_line_impedance_ohm(10.0, 0.025, 0.025), 119.9169832 * (std::log(800.0) - 1.0), 1e-6);
    // At a half wave (k h = pi / 2) the rate is Zc k / 2; shorter or longer, more.
    const double f = 14.2e6, half_wave = 299792458.0 / f / 2.0;
    const double k = 2.0 * 3.141592653589793 * f / 299792458.0;
    const double at = element_reactance_rate(half_wave, 0.025, 0.025, f);
    EXPECT_NEAR(at, element_line_impedance_ohm(half_wave, 0.025, 0.025) * k / 2.0, 1e-9 * at);
    EXPECT_GT(element_reactance_rate(0.9 * half_wave, 0.025, 0.025, f), at);
    EXPECT_GT(element_reactance_rate(1.1 * half_wave, 0.025, 0.025, f), at);
    // A thinner feed section raises the line's impedance and the rate.
    EXPECT_GT(element_reactance_rate(10.0, 0.025, 0.004, f), element_reactance_rate(10.0, 0.025, 0.025, f));
}

}  // namespace
}  // namespace hairpin::sweep
