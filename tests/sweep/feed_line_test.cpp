// The feed line (model/feed_line.h) and the portable maths it stands on
// (numbers/portable_math.h: exp, sine and cosine, tanh of a complex):
//  - the moved impedance where the answer is known without computing it: a
//    line of no length gives Zm back, a lossless quarter wave Z0^2 / Zm, a
//    half wave Zm again, a line of the measurement's own impedance Z0 gives
//    Z0 back;
//  - the moved impedance and every function against mpmath at 300 bits
//    (feed_line_table.inc, written by feed_line_table.py);
//  - the points that cannot be moved.
#include <gtest/gtest.h>

#include <optional>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

#include "sweep/model/feed_line.h"
#include "sweep/numbers/portable_math.h"

namespace hairpin::sweep {
namespace {

struct ExpRow {
    const char* label;
    double x, expected;
};
struct SineCosineRow {
    const char* label;
    double x, sine, cosine;
};
struct TanhRow {
    const char* label;
    double a, b, real, imag;
};
struct MoveRow {
    const char* label;
    double length;
    LengthUnit unit;
    double velocity_factor, z0, loss_db, design_hz, frequency_hz;
    double zm_r, zm_x, za_r, za_x;
};

#include "feed_line_table.inc"

constexpr double c = 299792458.0;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double eps = std::numeric_limits<double>::epsilon();

// |got - expected| in units of the last place of `expected` (the smallest
// subnormal for 0).
double ulps(double got, double expected) {
    const double magnitude = std::abs(expected);
    const double ulp = std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
    return std::abs(got - expected) / ulp;
}

double relative(std::complex<double> got, std::complex<double> expected) {
    return std::abs(got - expected) / std::abs(expected);
}

std::string test_name(const char* label) {
    std::string name;
    for (const char* p = label; *p; ++p) {
        const bool word = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9');
        if (word) {
            name += *p;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

FeedLine line_of(double metres, double vf, double z0, double loss_db, double design_hz) {
    return FeedLine{{metres, LengthUnit::m}, vf, z0, loss_db, design_hz};
}

// --- Known answers -------------------------------------------------------

struct KnownRow {
    const char* label;
    double wavelengths;   // the line's length in wavelengths at f (in the line)
    double vf, z0, f;
    std::complex<double> zm;
    std::complex<double> (*expected)(std::complex<double> zm, double z0);
    double tolerance;     // relative, on |Za|
};

std::complex<double> same(std::complex<double> zm, double) { return zm; }
std::complex<double> inverted(std::complex<double> zm, double z0) { return z0 * z0 / zm; }
std::complex<double> line_impedance(std::complex<double>, double z0) { return z0; }

class FeedLineKnown : public testing::TestWithParam<KnownRow> {};

TEST_P(FeedLineKnown, MovedImpedance) {
    const KnownRow& row = GetParam();
    const double metres = row.wavelengths * row.vf * c / row.f;
    const FeedLine line = line_of(metres, row.vf, row.z0, 0.0, row.f);
    const MovedImpedance moved = move_to_feed_point(line, row.f, row.zm);
    ASSERT_TRUE(moved.has_value());
    const std::complex<double> expected = row.expected(row.zm, row.z0);
    EXPECT_LE(relative(*moved, expected), row.tolerance)
        << *moved << " expected " << expected << " (" << metres << " m)";
}

// A quarter or half wave is pi/2 or pi only to the rounding of its length
// and of b l: tan(b l) is near 1e16 or 1e-16, and Za is within a few 1e-16
// of the ideal.
const KnownRow known_rows[] = {
    {"zero length gives Zm back", 0.0, 0.66, 50, 14.2e6, {25, -30}, same, 2 * eps},
    {"zero length, a 75 ohm line", 0.0, 0.82, 75, 7.1e6, {120, 310}, same, 2 * eps},
    {"quarter wave gives Z0 squared over Zm", 0.25, 0.66, 50, 14.2e6, {25, -30}, inverted, 1e-14},
    {"quarter wave of 75 ohms", 0.25, 0.78, 75, 28.4e6, {12, 45}, inverted, 1e-14},
    {"quarter wave, a large Zm", 0.25, 0.66, 50, 70.33e6, {2000, -5000}, inverted, 1e-14},
    {"three quarter waves", 0.75, 0.66, 50, 14.2e6, {25, -30}, inverted, 1e-14},
    {"half wave gives Zm back", 0.5, 0.66, 50, 14.2e6, {25, -30}, same, 1e-14},
    {"half wave, a small Zm", 0.5, 0.66, 50, 144e6, {0.5, -2}, same, 1e-14},
    {"five half waves", 2.5, 0.85, 50, 3.6e6, {80, 20}, same, 1e-14},
    {"Zm equal to Z0 stays Z0 on any length", 0.1234, 0.66, 50, 14.2e6, {50, 0}, line_impedance, 4 * eps},
};

INSTANTIATE_TEST_SUITE_P(Table, FeedLineKnown, testing::ValuesIn(known_rows),
                         [](const testing::TestParamInfo<KnownRow>& info) { return test_name(info.param.label); });

TEST(FeedLineKnown, LossyQuarterWaveIsZ0CothOverZm) {
    // tanh(a + j pi/2) = coth a: Za = Z0 (Zm - Z0 coth a) / (Z0 - Zm coth a),
    // with coth a from the C library (within an ulp on glibc).
    const double f = 14.2e6, vf = 0.66, loss = 1.0;
    const FeedLine line = line_of(0.25 * vf * c / f, vf, 50.0, loss, f);
    const double coth = 1.0 / std::tanh(loss / (20.0 / std::numbers::ln10));
    const std::complex<double> zm(25, -30);
    const std::complex<double> expected = 50.0 * (zm - 50.0 * coth) / (50.0 - zm * coth);
    const MovedImpedance moved = move_to_feed_point(line, f, zm);
    ASSERT_TRUE(moved.has_value());
    EXPECT_LE(relative(*moved, expected), 1e-14) << *moved << " expected " << expected;
}

TEST(FeedLineKnown, Propagation) {
    struct Row {
        const char* label;
        FeedLine line;
        double f;
        double nepers, radians;
    } rows[] = {
        // 1.66 m at VF 0.66 and 70.33 MHz: 2 pi 70.33e6 1.66 / (0.66 c).
        {"phase at F", line_of(1.66, 0.66, 50, 0.0, 70.33e6), 70.33e6, 0.0,
         2 * std::numbers::pi * 70.33e6 * 1.66 / (0.66 * c)},
        {"the phase grows with f", line_of(1.66, 0.66, 50, 0.0, 70.33e6), 140.66e6, 0.0,
         2 * std::numbers::pi * 140.66e6 * 1.66 / (0.66 * c)},
        // 20 log10 e dB is one neper.
        {"one neper at F", line_of(10, 1.0, 50, 20.0 / std::numbers::ln10, 14e6), 14e6, 1.0,
         2 * std::numbers::pi * 14e6 * 10 / c},
        {"twice at 4 F: sqrt(f / F)", line_of(10, 1.0, 50, 20.0 / std::numbers::ln10, 14e6), 56e6, 2.0,
         2 * std::numbers::pi * 56e6 * 10 / c},
        {"half at F / 4", line_of(10, 1.0, 50, 20.0 / std::numbers::ln10, 14e6), 3.5e6, 0.5,
         2 * std::numbers::pi * 3.5e6 * 10 / c},
        {"12 in is 0.3048 m", FeedLine{{12, LengthUnit::in}, 0.8, 300, 0.0, 28e6}, 28e6, 0.0,
         2 * std::numbers::pi * 28e6 * 0.3048 / (0.8 * c)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::complex<double> gl = line_propagation(row.line, row.f);
        EXPECT_NEAR(gl.real(), row.nepers, 4 * eps * row.nepers);
        EXPECT_NEAR(gl.imag(), row.radians, 4 * eps * row.radians);
    }
}

// --- Against mpmath ------------------------------------------------------

class FeedLineMpmath : public testing::TestWithParam<MoveRow> {};

TEST_P(FeedLineMpmath, MovedImpedance) {
    const MoveRow& row = GetParam();
    const FeedLine line{{row.length, row.unit}, row.velocity_factor, row.z0, row.loss_db, row.design_hz};
    const MovedImpedance moved = move_to_feed_point(line, row.frequency_hz, {row.zm_r, row.zm_x});
    ASSERT_TRUE(moved.has_value());
    // b l carries the roundings of its product and quotient, and the formula
    // a few more: Za within 1e-13 of mpmath's on these lines.
    EXPECT_LE(relative(*moved, {row.za_r, row.za_x}), 1e-13)
        << *moved << " expected (" << row.za_r << "," << row.za_x << ")";
}

INSTANTIATE_TEST_SUITE_P(Table, FeedLineMpmath, testing::ValuesIn(move_rows),
                         [](const testing::TestParamInfo<MoveRow>& info) { return test_name(info.param.label); });

TEST(PortableFeedLineMaths, ExpWithinAnUlp) {
    double worst = 0.0;
    for (const ExpRow& row : exp_rows) {
        SCOPED_TRACE(row.label);
        const double error = ulps(portable_exp(row.x), row.expected);
        EXPECT_LE(error, 1.0) << portable_exp(row.x) << " expected " << row.expected;
        worst = std::max(worst, error);
    }
    RecordProperty("worst_ulps", std::to_string(worst));
    struct Row {
        const char* label;
        double x, expected;
    } ends[] = {
        {"zero is exactly one", 0.0, 1.0},
        {"above 709.8: infinite", 710.0, std::numeric_limits<double>::infinity()},
        {"far above", 1e300, std::numeric_limits<double>::infinity()},
        {"below -745.2: zero", -746.0, 0.0},
        {"far below", -1e300, 0.0},
        {"infinite", std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
        {"minus infinite", -std::numeric_limits<double>::infinity(), 0.0},
    };
    for (const Row& row : ends) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(portable_exp(row.x), row.expected);
    }
    EXPECT_TRUE(std::isnan(portable_exp(std::numeric_limits<double>::quiet_NaN())));
}

TEST(PortableFeedLineMaths, SineAndCosineWithinTwoUlps) {
    // Two ulp of the value, and near a zero the reduction's absolute error
    // (|x| 2^-86 from the two parts of pi/2).
    double worst = 0.0;
    for (const SineCosineRow& row : sine_cosine_rows) {
        SCOPED_TRACE(row.label);
        const SineCosine got = portable_sine_cosine(row.x);
        const double reduction = std::abs(row.x) * std::ldexp(1.0, -86);
        for (const auto& [value, expected] : {std::pair{got.sine, row.sine}, std::pair{got.cosine, row.cosine}}) {
            const double error = ulps(value, expected);
            const double ulp = std::nextafter(std::abs(expected), inf) - std::abs(expected);
            EXPECT_LE(error, 2.0 + reduction / ulp) << value << " expected " << expected;
            if (reduction < ulp) worst = std::max(worst, error);
        }
    }
    RecordProperty("worst_ulps", std::to_string(worst));
    const SineCosine nan = portable_sine_cosine(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(nan.sine) && std::isnan(nan.cosine));
    const SineCosine zero = portable_sine_cosine(0.0);
    EXPECT_EQ(zero.sine, 0.0);
    EXPECT_EQ(zero.cosine, 1.0);
}

TEST(PortableFeedLineMaths, TanhEachPartWithinSixUlps) {
    // Six ulp of each part, and the reduction's absolute error in b
    // (|b| 2^-86) times |d tanh / db| = |1 - tanh^2|, which shows near a
    // pole or a zero of tan b (a lossless quarter or half wave).
    double worst = 0.0;
    for (const TanhRow& row : tanh_rows) {
        SCOPED_TRACE(row.label);
        const std::complex<double> got = portable_tanh({row.a, row.b});
        const std::complex<double> expected(row.real, row.imag);
        const double reduction = std::abs(row.b) * std::ldexp(1.0, -86) * std::abs(1.0 - expected * expected);
        for (const auto& [value, part] : {std::pair{got.real(), row.real}, std::pair{got.imag(), row.imag}}) {
            const double error = ulps(value, part);
            const double ulp = std::nextafter(std::abs(part), inf) - std::abs(part);
            EXPECT_LE(error, 6.0 + reduction / ulp) << got << " expected " << expected;
            if (reduction < ulp) worst = std::max(worst, error);
        }
    }
    RecordProperty("worst_ulps", std::to_string(worst));
}

// --- Points that cannot be moved -------------------------------------------

TEST(FeedLineFailures, Table) {
    // A lossless line: tanh(gl) = j t exactly (its real part is exactly 0,
    // and t does not depend on Z0). With Zm = -50j and Z0 = 50 t as the
    // program rounds it, Z0 - Zm tanh(gl) = 50 t - 50 t is 0.
    FeedLine line = line_of(1.0, 0.66, 50.0, 0.0, 14.2e6);
    const double f = 14.2e6;
    const std::complex<double> t = portable_tanh(line_propagation(line, f));
    ASSERT_EQ(t.real(), 0.0);
    ASSERT_GT(t.imag(), 0.0);
    line.z0_ohm = -(-50.0 * t.imag());

    struct Row {
        const char* label;
        std::complex<double> zm;
        std::optional<MoveFailure> expected;  // nothing: moved
    } rows[] = {
        {"Z0 - Zm tanh(gl) is 0: an open circuit at the far end", {0.0, -50.0}, MoveFailure::open_circuit},
        {"an impedance that overflows the arithmetic", {1e300, 0.0}, MoveFailure::not_finite},
        {"not a number", {std::numeric_limits<double>::quiet_NaN(), 0.0}, MoveFailure::not_finite},
        {"infinite", {std::numeric_limits<double>::infinity(), 0.0}, MoveFailure::not_finite},
        {"next to the open circuit: moved, and large", {0.0, std::nextafter(-50.0, 0.0)}, std::nullopt},
        {"an ordinary impedance", {25.0, -30.0}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const MovedImpedance moved = move_to_feed_point(line, f, row.zm);
        ASSERT_EQ(moved.has_value(), !row.expected);
        if (row.expected) {
            EXPECT_EQ(moved.error(), *row.expected);
        } else {
            EXPECT_TRUE(std::isfinite(moved->real()) && std::isfinite(moved->imag()));
        }
    }
    // The same open circuit through the formula alone, with tanh(gl) = j.
    const MovedImpedance open = move_through({0.0, -50.0}, 50.0, {0.0, 1.0});
    ASSERT_FALSE(open.has_value());
    EXPECT_EQ(open.error(), MoveFailure::open_circuit);
}

}  // namespace
}  // namespace hairpin::sweep
