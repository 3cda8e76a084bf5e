// The room's portable tangent, arctangent and complex division against the
// C library's (a few ulp apart at most), and its portable sine and cosine of an angle in degrees, and 10^(x/20)
// (numbers/portable_math.cpp), against mpmath: the table of
// make_portable_math_table.py holds the correctly rounded results of named
// arguments (the exact angles and decibels, the edges of the ranges, the
// hardest seen) and of a seeded random sample. Every result must be the
// correctly rounded double or one of its two neighbours (an error below one
// unit in the last place), and the exact ones exactly, zeros with their sign.
#include "sweep/numbers/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "sweep_reader_testing.h"

namespace hairpin::sweep::testing {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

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
    EXPECT_TRUE(std::isnan(portable_tan(infinity)));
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

TEST(SweepPortableMath, LogarithmAgainstTheCLibrary) {
    // portable_log is correctly rounded, glibc's log within an ulp: at most
    // one ulp apart.
    struct Row {
        const char* label;
        double x;
    } rows[] = {
        {"just above 1", 1.0000001},
        {"just below 1", 0.9999999},
        {"2", 2.0},
        {"e, rounded", 2.718281828459045},
        {"2S/d of a thin loop", 2000.0},
        {"2S/d of a thick loop", 25.0},
        {"a wire radius in metres", 0.0005},
        {"asinh's argument, near 1", 1.0003124512},
        {"large", 1e300},
        {"subnormal", 4.9406564584124654e-320},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const double expected = std::log(row.x);
        const double ulp = std::nextafter(std::abs(expected), infinity) - std::abs(expected);
        EXPECT_LE(std::abs(portable_log(row.x) - expected), ulp) << portable_log(row.x) << " against " << expected;
    }
    EXPECT_EQ(portable_log(1.0), 0.0);
    EXPECT_EQ(portable_log(infinity), infinity);
    EXPECT_TRUE(std::isnan(portable_log(0.0)));
    EXPECT_TRUE(std::isnan(portable_log(-1.0)));
    EXPECT_TRUE(std::isnan(portable_log(std::numeric_limits<double>::quiet_NaN())));
}

struct SinCosRow {
    std::string label;
    double degrees, sine, cosine;
    bool exact;
};
void PrintTo(const SinCosRow& row, std::ostream* out) { *out << row.label; }

struct DbRow {
    std::string label;
    double db, magnitude;
    bool exact;
};
void PrintTo(const DbRow& row, std::ostream* out) { *out << row.label; }

#include "portable_math_table.inc"

// Whether got is expected or a neighbour of it.
bool within_one_ulp(double got, double expected) {
    return got == expected || got == std::nextafter(expected, infinity) || got == std::nextafter(expected, -infinity);
}

// The same bits, a zero's sign included.
bool same(double got, double expected) { return got == expected && std::signbit(got) == std::signbit(expected); }

void expect_result(double got, double expected, bool exact, const char* what) {
    if (exact) {
        EXPECT_TRUE(same(got, expected)) << what << ": " << std::hexfloat << got << ", expected " << expected;
    } else {
        EXPECT_TRUE(within_one_ulp(got, expected))
            << what << ": " << std::hexfloat << got << ", correctly rounded " << expected;
    }
}

class PortableSinCos : public ::testing::TestWithParam<SinCosRow> {};
TEST_P(PortableSinCos, NamedAngle) {
    const SinCosRow& row = GetParam();
    const SineCosine got = portable_sin_cos_degrees(row.degrees);
    expect_result(got.sine, row.sine, row.exact, "sine");
    expect_result(got.cosine, row.cosine, row.exact, "cosine");
}
INSTANTIATE_TEST_SUITE_P(Angles, PortableSinCos, ::testing::ValuesIn(named_sin_cos), ByLabel());

class PortableDbMagnitude : public ::testing::TestWithParam<DbRow> {};
TEST_P(PortableDbMagnitude, NamedLevel) {
    const DbRow& row = GetParam();
    expect_result(portable_db_magnitude(row.db), row.magnitude, row.exact, "10^(db/20)");
}
INSTANTIATE_TEST_SUITE_P(Levels, PortableDbMagnitude, ::testing::ValuesIn(named_db), ByLabel());

TEST(PortableMath, SinCosOfARandomSample) {
    int correctly_rounded = 0;
    for (const SinCosRow& row : sample_sin_cos) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << row.degrees << " degrees");
        const SineCosine got = portable_sin_cos_degrees(row.degrees);
        expect_result(got.sine, row.sine, false, "sine");
        expect_result(got.cosine, row.cosine, false, "cosine");
        correctly_rounded += (got.sine == row.sine) + (got.cosine == row.cosine);
    }
    std::cout << correctly_rounded << " of " << 2 * sample_sin_cos.size() << " correctly rounded\n";
}

TEST(PortableMath, DbMagnitudeOfARandomSample) {
    int correctly_rounded = 0;
    for (const DbRow& row : sample_db) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << row.db << " dB");
        const double got = portable_db_magnitude(row.db);
        expect_result(got, row.magnitude, false, "10^(db/20)");
        correctly_rounded += got == row.magnitude;
    }
    std::cout << correctly_rounded << " of " << sample_db.size() << " correctly rounded\n";
}

// The symmetries hold to the bit: the sine is odd, the cosine even, and a
// turn more (where adding it is exact) changes nothing.
TEST(PortableMath, SinCosSymmetries) {
    for (const SinCosRow& row : sample_sin_cos) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << row.degrees << " degrees");
        const SineCosine got = portable_sin_cos_degrees(row.degrees);
        const SineCosine mirrored = portable_sin_cos_degrees(-row.degrees);
        EXPECT_TRUE(same(mirrored.sine, -got.sine));
        EXPECT_TRUE(same(mirrored.cosine, got.cosine));
        const double turned = row.degrees + 360.0;
        if (turned - 360.0 != row.degrees || turned == 0.0) continue;
        const SineCosine again = portable_sin_cos_degrees(turned);
        EXPECT_TRUE(same(again.sine, got.sine) || (again.sine == 0.0 && got.sine == 0.0));
        EXPECT_TRUE(same(again.cosine, got.cosine));
    }
}

TEST(PortableMath, NotFiniteArguments) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double x : {infinity, -infinity, nan}) {
        const SineCosine got = portable_sin_cos_degrees(x);
        EXPECT_TRUE(std::isnan(got.sine) && std::isnan(got.cosine)) << x;
    }
    EXPECT_TRUE(std::isnan(portable_db_magnitude(nan)));
    EXPECT_EQ(portable_db_magnitude(infinity), infinity);
    EXPECT_EQ(portable_db_magnitude(-infinity), 0.0);
}

}  // namespace
}  // namespace hairpin::sweep::testing
