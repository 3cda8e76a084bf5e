/*
 * Checks the single-precision match analysis and loop design bit for bit, against fixed worked
 * examples and at the edges of their inputs. It then checks the checked square root, logarithm and
 * arctangent, and the rounding of their Extended results. An Extended holds a 64-bit significand,
 * a binary exponent, and sign and infinity flags; round_to_single and round_product_to_double must
 * each round it only once. Where the compiler offers __float128, quad turns an Extended into an
 * exact quad value, so a quad product converted to double is the single-rounded reference that
 * round_product_to_double is held to.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "numeric/checked_math.h"
#include "formulas/loop_design.h"
#include "formulas/match.h"

namespace hairpin {
namespace {

// Comparing bit patterns rather than float values makes -0 differ from 0, and any change in the
// last bit fails the test.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }
// Rebuilds a float from a pattern, so a result checked in one test can be fed exactly into
// another, as WLin and XHP are below.
float single(std::uint32_t pattern) { return std::bit_cast<float>(pattern); }

// The frequency is entered in MHz, as FHz shows; the wavelength patterns must match to the bit,
// while Zin and Rho need only match within EXPECT_FLOAT_EQ's four ulps.
TEST(MatchAnalysis, WorkedExampleOneToTheBit) {
    const Wavelength w = compute_wavelength(14.2f);
    EXPECT_EQ(w.FHz, 14200000.0f);
    EXPECT_EQ(bits(w.WL), 0x41A8E552u);
    EXPECT_EQ(bits(w.WLin), 0x444FCB86u);

    // The arguments are frequency, FLI, Ra and Xa, as the edge cases below name them; stop none
    // means the analysis ran through every step.
    const MatchAnalysis m = analyse_match(14.2f, 50.0f, 25.0f, -30.0f);
    EXPECT_EQ(m.stop, MatchStop::none);
    EXPECT_EQ(m.XaReq, -25.0f);
    EXPECT_EQ(m.XHP, 50.0f);
    EXPECT_EQ(bits(m.L), 0x3F0F76AFu);
    EXPECT_EQ(bits(m.SWR), 0x3F9C49A6u);
    EXPECT_FLOAT_EQ(m.Zin.re, 60.97561f);
    EXPECT_FLOAT_EQ(m.Zin.im, 1.219511f);
    EXPECT_FLOAT_EQ(m.Rho, 0.09950374f);
}

// With Ra 30 no result is a round number, so each is held to an exact pattern; the XHP pattern
// here is the one the loop design tests feed in.
TEST(MatchAnalysis, WorkedExampleTwoToTheBit) {
    const MatchAnalysis m = analyse_match(14.2f, 50.0f, 30.0f, -20.0f);
    EXPECT_EQ(bits(m.XaReq), 0xC1C3F58Du);
    EXPECT_EQ(bits(m.XHP), 0x4274F2F0u);
    EXPECT_EQ(bits(m.L), 0x3F2FB4D1u);
    EXPECT_EQ(bits(m.SWR), 0x3F94AB31u);
}

TEST(MatchAnalysis, EdgesOfTheEnteredValues) {
    // Ra = 0: XaReq is -0, XHP and L are NaN, and the square root for Rho
    // meets the NaN after the inductance has been reported.
    const MatchAnalysis zero = analyse_match(14.2f, 50.0f, 0.0f, -30.0f);
    // -0 equals 0 as a float, so only its bit pattern shows that the sign came through from Ra =
    // 0.
    EXPECT_EQ(bits(zero.XaReq), 0x80000000u);
    EXPECT_TRUE(std::isnan(zero.XHP));
    EXPECT_TRUE(std::isnan(zero.L));
    // after_inductance records that the NaN inductance was reported before the square root failed,
    // and failure.kind says why the analysis stopped.
    EXPECT_EQ(zero.stop, MatchStop::after_inductance);
    EXPECT_EQ(zero.failure.kind, MathErrorKind::domain);

    // Ra negative: the first square root fails before any report line.
    const MatchAnalysis negative = analyse_match(14.2f, 50.0f, -10.0f, -30.0f);
    // The same domain kind as with Ra = 0, but an earlier stop, with nothing reported.
    EXPECT_EQ(negative.stop, MatchStop::before_report);
    EXPECT_EQ(negative.failure.kind, MathErrorKind::domain);

    // Freq = 0: infinite wavelengths and inductance, the SWR as usual.
    const Wavelength w = compute_wavelength(0.0f);
    EXPECT_EQ(w.WLin, std::numeric_limits<float>::infinity());
    const MatchAnalysis still = analyse_match(0.0f, 50.0f, 25.0f, -30.0f);
    EXPECT_EQ(still.L, std::numeric_limits<float>::infinity());
    // With the same FLI, Ra and Xa as example one, this is the same SWR pattern: the frequency
    // does not enter the SWR.
    EXPECT_EQ(bits(still.SWR), 0x3F9C49A6u);

    // Ra one ulp below FLI: a tiny XaReq, a huge XHP, all finite.
    const MatchAnalysis near = analyse_match(14.2f, 50.0f, std::nextafter(50.0f, 0.0f), -30.0f);
    EXPECT_EQ(near.stop, MatchStop::none);
    EXPECT_LT(near.XaReq, 0.0f);
    EXPECT_GT(near.XHP, 1000.0f);
    EXPECT_TRUE(std::isfinite(near.L));
}

// WLin is the pattern compute_wavelength(14.2) gives above, and the second design takes the XHP
// pattern of example two, so the match analysis and loop design are checked as one chain with no
// rounding between them.
TEST(LoopDesign, WorkedExamplesToTheBit) {
    const float WLin = single(0x444FCB86);
    const LoopDesign first = design_loop(0.1f, 1.0f, 50.0f, WLin);
    EXPECT_EQ(first.failure.kind, MathErrorKind::none);
    EXPECT_EQ(first.CoshArg, 199.0f);
    EXPECT_EQ(bits(first.ArcCosh), 0x40BF90F7u);
    EXPECT_EQ(bits(first.Z0HP), 0x43B3780Fu);
    EXPECT_EQ(bits(first.LoopLen), 0x41927A2Bu);

    const LoopDesign second = design_loop(0.0808f, 2.0f, single(0x4274F2F0), WLin);
    EXPECT_EQ(bits(second.CoshArg), 0x44990BD8u);
    EXPECT_EQ(bits(second.Z0HP), 0x43E9F00Fu);
    EXPECT_EQ(bits(second.LoopLen), 0x4189BAE9u);
}

TEST(LoopDesign, OnlyTheRatioOfDiameterAndSpacingCounts) {
    const float WLin = single(0x444FCB86);
    // Doubling both d and S must leave the length the same to the bit; the second line doubles the
    // second worked example and expects the pattern it gave.
    EXPECT_EQ(bits(design_loop(0.2f, 2.0f, 50.0f, WLin).LoopLen), bits(design_loop(0.1f, 1.0f, 50.0f, WLin).LoopLen));
    EXPECT_EQ(bits(design_loop(0.1616f, 4.0f, single(0x4274F2F0), WLin).LoopLen), 0x4189BAE9u);
}

TEST(LoopDesign, EdgesOfDiameterAndSpacing) {
    const float WLin = single(0x444FCB86);
    // S one ulp above d: a line impedance near zero, a length near a quarter wave.
    const LoopDesign touching = design_loop(1.0f, std::nextafter(1.0f, 2.0f), 50.0f, WLin);
    EXPECT_EQ(touching.failure.kind, MathErrorKind::none);
    EXPECT_GT(touching.LoopLen, 0.0f);
    // With S barely above d, the length falls just short of a quarter wave, bounded here by WLin /
    // 4 + 1.
    EXPECT_LT(touching.LoopLen, WLin / 4.0f + 1.0f);

    // d = 0: infinite CoshArg and impedance, length 0.
    const LoopDesign no_wire = design_loop(0.0f, 1.0f, 50.0f, WLin);
    EXPECT_EQ(no_wire.failure.kind, MathErrorKind::none);
    EXPECT_EQ(no_wire.CoshArg, std::numeric_limits<float>::infinity());
    EXPECT_EQ(no_wire.Z0HP, std::numeric_limits<float>::infinity());
    EXPECT_EQ(bits(no_wire.LoopLen), 0u);

    // S = -d with d negative: CoshArg 1, impedance 0, a quarter wave.
    const LoopDesign quarter = design_loop(-2.0f, 2.0f, 50.0f, WLin);
    EXPECT_EQ(quarter.failure.kind, MathErrorKind::none);
    EXPECT_EQ(quarter.CoshArg, 1.0f);
    EXPECT_EQ(quarter.Z0HP, 0.0f);
    EXPECT_NEAR(quarter.LoopLen, WLin / 4.0f, 0.001f);

    // d negative, S between d and -d: the square root fails.
    const LoopDesign root = design_loop(-2.0f, 1.0f, 50.0f, WLin);
    EXPECT_EQ(root.failure.kind, MathErrorKind::domain);
    // failure.routine names the function that failed, which tells this square root failure from
    // the log failure below, since both have the same kind.
    EXPECT_STREQ(root.failure.routine, "sqrt");

    // d negative, S = 0: CoshArg -1, the square root gives 0, the log fails.
    const LoopDesign logarithm = design_loop(-2.0f, 0.0f, 50.0f, WLin);
    EXPECT_EQ(logarithm.failure.kind, MathErrorKind::domain);
    EXPECT_STREQ(logarithm.failure.routine, "log");
}

// checked_sqrt returns a double, while checked_log and checked_atan return an Extended, read here
// through its significand and flags or rounded with round_to_double.
TEST(CheckedMath, ResultsAndErrorsOfEachFunction) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double signalling = std::numeric_limits<double>::signaling_NaN();

    EXPECT_EQ(checked_sqrt(4.0).value, 2.0);
    EXPECT_EQ(checked_sqrt(inf).value, inf);
    EXPECT_TRUE(std::signbit(checked_sqrt(-0.0).value));
    EXPECT_EQ(checked_sqrt(-0.0).error, MathErrorKind::none);
    // Every NaN, quiet, negated or signalling, is a domain error like a negative number, while -0
    // above passes with its sign kept.
    for (double bad : {-1.0, -inf, nan, -nan, signalling}) EXPECT_EQ(checked_sqrt(bad).error, MathErrorKind::domain) << bad;

    EXPECT_EQ(checked_log(1.0).value.significand, 0u);
    EXPECT_FALSE(checked_log(1.0).value.negative);
    EXPECT_TRUE(checked_log(inf).value.infinite);
    EXPECT_FALSE(checked_log(inf).value.negative);
    // The logarithm of zero of either sign is a singularity, kept apart from the domain errors of
    // negatives and NaN.
    EXPECT_EQ(checked_log(0.0).error, MathErrorKind::singularity);
    EXPECT_EQ(checked_log(-0.0).error, MathErrorKind::singularity);
    for (double bad : {-1.0, -inf, nan}) EXPECT_EQ(checked_log(bad).error, MathErrorKind::domain) << bad;

    EXPECT_EQ(checked_atan(-0.0).value.significand, 0u);
    EXPECT_TRUE(checked_atan(-0.0).value.negative);
    // Rounded to double, the arctangent of infinity of either sign lands exactly on ±M_PI_2.
    EXPECT_EQ(round_to_double(checked_atan(inf).value), M_PI_2);
    EXPECT_EQ(round_to_double(checked_atan(-inf).value), -M_PI_2);
    EXPECT_EQ(checked_atan(nan).error, MathErrorKind::domain);
}

#if defined(__SIZEOF_FLOAT128__)
// The exact value of an extended number in quad precision (113 bits hold
// the 64-bit significand; the scaling by powers of two stays exact).
__float128 quad(Extended value) {
    // A significand of up to 64 bits fits in quad's 113, so this start is exact.
    __float128 result = static_cast<__float128>(value.significand);
    for (int exponent = value.exponent; exponent != 0;) {
        // Steps of at most 1000 keep each power of two finite in quad even for exponents such as
        // -16463 in a case below; a power-of-two scaling is exact while the result stays in quad's
        // range.
        const int step = exponent > 1000 ? 1000 : (exponent < -1000 ? -1000 : exponent);
        __float128 power = 1;
        // Builds 2^|step| by repeated doubling, which is exact at every step.
        for (int index = 0; index < (step < 0 ? -step : step); ++index) power *= 2;
        result = step < 0 ? result / power : result * power;
        exponent -= step;
    }
    return value.negative ? -result : result;
}

// A positive, finite Extended worth significand * 2^exponent.
Extended extended(std::uint64_t significand, int exponent) { return Extended{significand, exponent, false, false}; }

TEST(CheckedMath, ExtendedProductIsRoundedOnceToDouble) {
    // The quad product of a 64-bit and a 24-bit significand is exact, and its
    // conversion to double is the single rounding wanted.
    std::mt19937_64 random(20261212);
    // Counts the draws where rounding twice gives a different double, to show that the corpus
    // reaches the cases that tell one rounding from two.
    int double_roundings_seen = 0;
    for (int index = 0; index < 200000; ++index) {
        // Setting bit 63 keeps the significand full-width; with exponents from -63 to -70 the
        // value lies between 2^-7 and 2.
        const Extended value = extended(random() | (1ull << 63), -63 - static_cast<int>(random() % 8));
        // The top 24 bits of a draw, with bit 23 forced on, make a full single significand, scaled
        // by 2^0 down to 2^-39 so the float stays normal.
        const float factor = std::ldexp(static_cast<float>((random() >> 40) | (1u << 23)), -static_cast<int>(random() % 40));
        // Sixty-four bits times twenty-four make at most 88, within quad's 113, so the quad
        // product is exact and its cast to double is the one rounding.
        const double expected = static_cast<double>(quad(value) * static_cast<__float128>(factor));
        ASSERT_EQ(round_product_to_double(value, factor), expected) << index;
        if (round_to_double(value) * static_cast<double>(factor) != expected) ++double_roundings_seen;
    }
    // Rounding the extended value to double first, then the product, rounds
    // twice and is wrong now and then; the cases above included some of those.
    EXPECT_GT(double_roundings_seen, 0);
}

TEST(CheckedMath, ExtendedProductAtTheEdgesOfTheDoubleRange) {
    // Products that round into the subnormal doubles (down to a tie at half
    // the smallest one), that overflow, and operands that are themselves
    // subnormal; every sign. The quad product stays exact for all of them.
    const std::uint64_t top = 1ull << 63;
    const std::uint64_t max_significand = ~0ull;  // 1 - 2^-64 at exponent -64
    struct Case {
        const char* label;
        Extended extended;
        float factor;
    };
    // One row traced: (2^64 - 1) * 2^-1086 is 2^-1022 - 2^-1086, finer than the subnormal step of
    // 2^-1074, so it rounds up to the smallest normal 2^-1022; with factor 0.75 it stays a
    // subnormal.
    const Case cases[] = {
        {"smallest subnormal, exact", extended(top, -1074 - 63), 1.0f},
        {"tie at half of it: to even, 0", extended(top, -1075 - 63), 1.0f},
        {"just above the tie: 2^-1074", extended(top + 1, -1075 - 63), 1.0f},
        {"0.75 of it: 2^-1074", extended(3ull << 62, -1076 - 62), 1.0f},
        {"rounds within the subnormals", extended(max_significand, -1022 - 64), 0.75f},
        {"rounds up to the smallest normal", extended(max_significand, -1022 - 64), 1.0f},
        {"across the normal boundary", extended(max_significand, -1000 - 64), 0x1p-40f},
        {"0.6 at 2^-1030", extended(0x999999999999999Aull, -1030 - 64), 0x1.fffffep-3f},
        {"far below: 0", extended(top, -1200 - 63), 0x1p-100f},
        {"2^-16382 times 2^100", extended(top, -16382 - 63), 0x1p100f},
        {"2^-16400 times 2^126", extended(top, -16400 - 63), 0x1p126f},
        {"a subnormal single", extended(3ull << 62, -900 - 64), std::ldexp(1.0f, -149)},
        {"rounds up to 2^1024: infinity", extended(max_significand, 1024 - 64), 1.0f},
        {"just below the overflow tie: DBL_MAX", extended(0xFFFFFFFFFFFFFC00ull, 1024 - 64), 1.0f},
        {"overflow", extended(top, 1000 - 63), 0x1p100f},
        {"far above: infinity", extended(top, 5000 - 63), 0x1p-126f},
    };
    for (const Case& c : cases) {
        // Each case runs with all four sign pairs, and the bit comparison checks the sign of zeros
        // and infinities as well.
        for (const bool extended_negative : {false, true}) {
            for (const float factor_sign : {1.0f, -1.0f}) {
                Extended value = c.extended;
                value.negative = extended_negative;
                const float factor = c.factor * factor_sign;
                const double expected = static_cast<double>(quad(value) * static_cast<__float128>(factor));
                const double got = round_product_to_double(value, factor);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                    << c.label << " (" << got << " for " << expected << ")";
            }
        }
    }
}
#endif

TEST(CheckedMath, ExtendedRoundsOnceToSingle) {
    // value = significand * 2^exponent; the expected singles follow from the
    // IEEE rules: ties to even, subnormals by steps of 2^-149, 2^128 and up
    // after rounding infinite.
    const std::uint64_t top = 1ull << 63;
    // The largest 24-bit significand; shifted left by 40, it fills the top of the 64-bit field.
    const std::uint64_t largest_24 = (1ull << 24) - 1;
    struct Case {
        const char* label;
        std::uint64_t significand;
        int exponent;
        std::uint32_t expected;  // of the positive value
    };
    // Row one traced: 2^63 * 2^-213 is 2^-150, halfway between 0 and the smallest subnormal
    // 2^-149, and ties to even give 0.
    const Case cases[] = {
        {"2^-150, a tie between 0 and 2^-149: 0", top, -213, 0x00000000},
        {"just above 2^-150: 2^-149", top + 1, -213, 0x00000001},
        {"1.5 * 2^-150: 2^-149", 3ull << 62, -213, 0x00000001},
        {"2^-151: 0", top, -214, 0x00000000},
        {"2.5 * 2^-149, a subnormal tie: down to even 2 * 2^-149", 5ull << 61, -211, 0x00000002},
        {"largest subnormal + half a step, a tie: up to the smallest normal", largest_24 << 40, -190, 0x00800000},
        {"FLT_MAX exactly", largest_24 << 40, 64, 0x7F7FFFFF},
        {"FLT_MAX + half an ulp, a tie: up to 2^128, infinite", ((1ull << 25) - 1) << 39, 64, 0x7F800000},
        {"just below that tie: FLT_MAX", (((1ull << 25) - 1) << 39) - 1, 64, 0x7F7FFFFF},
        {"1 + 2^-24, a tie: down to even 1", ((1ull << 24) + 1) << 39, -63, 0x3F800000},
        {"1 + 3 * 2^-24, a tie: up to even 1 + 2^-22", ((1ull << 24) + 3) << 39, -63, 0x3F800002},
        {"1 + 2^-24 + 2^-63, just above the tie: 1 + 2^-23", (((1ull << 24) + 1) << 39) + 1, -63, 0x3F800001},
        {"2^200: infinite", top, 137, 0x7F800000},
        {"2^-400: 0", top, -463, 0x00000000},
    };
    for (const Case& c : cases) {
        for (const bool negative : {false, true}) {
            const Extended value{c.significand, c.exponent, negative, false};
            // ORing in the sign bit lets each positive pattern serve for the negative run too.
            const std::uint32_t expected = c.expected | (negative ? 0x80000000u : 0u);
            EXPECT_EQ(bits(round_to_single(value)), expected) << c.label << (negative ? ", negative" : "");
        }
    }
    // A zero significand keeps its sign, giving -0.
    EXPECT_EQ(bits(round_to_single(Extended{0, 0, true, false})), 0x80000000u);
    // With the last flag set, the zero significand does not matter: the result is infinity, signed
    // by the sign flag.
    EXPECT_EQ(bits(round_to_single(Extended{0, 0, false, true})), 0x7F800000u);
    EXPECT_EQ(bits(round_to_single(Extended{0, 0, true, true})), 0xFF800000u);
}

// Zeros and infinities enter through extended_from_double, and each product must carry the sign
// that IEEE multiplication gives, compared bit for bit so that -0 and 0 differ.
TEST(CheckedMath, ExtendedProductWithZerosAndInfinities) {
    const double inf = std::numeric_limits<double>::infinity();
    const float single_inf = std::numeric_limits<float>::infinity();
    const Extended one = extended_from_double(1.0);
    const Extended negative_zero = extended_from_double(-0.0);
    const Extended infinity = extended_from_double(-inf);
    struct Case {
        const char* label;
        Extended extended;
        float factor;
        double expected;  // as IEEE multiplication gives it
    };
    const Case cases[] = {
        {"1 * -0", one, -0.0f, -0.0},
        {"-0 * -3", negative_zero, -3.0f, 0.0},
        {"-inf * 2", infinity, 2.0f, -inf},
        {"1 * inf", one, single_inf, inf},
        {"-inf * -inf", infinity, -single_inf, inf},
    };
    for (const Case& c : cases) {
        const double got = round_product_to_double(c.extended, c.factor);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.expected)) << c.label;
    }
    // Infinity times zero, in either order, and a NaN factor give NaN, so only isnan is checked,
    // not a pattern.
    EXPECT_TRUE(std::isnan(round_product_to_double(infinity, 0.0f)));
    EXPECT_TRUE(std::isnan(round_product_to_double(negative_zero, single_inf)));
    EXPECT_TRUE(std::isnan(round_product_to_double(one, std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace hairpin
