// The extended log and atan, the rounding to single and the rounding step
// against MPFR: labelled tables of edges, near-ties and the worked examples,
// then random samples. The exhaustive stage runs the random part at scale
// (extended_math_exhaustive).
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "mpfr_reference.h"
#include "numeric/extended_math_internal.h"

namespace hairpin {
namespace {

using reference::error_in_units;
using reference::reference_atan;
using reference::reference_log;
using reference::reference_single;

// Used as an argument on its own, so that the log of +inf and the atan rows at ±inf can be written
// without repeating the long name.
constexpr double inf = std::numeric_limits<double>::infinity();

// Renders an Extended for failure messages only: sign, an "inf " marker, the 64-bit significand in
// 16 hex digits and the binary exponent, so two results that differ in one bit show that bit.
std::string text(const Extended& value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%s0x%016llX * 2^%d", value.negative ? "-" : "+", value.infinite ? "inf " : "",
                  static_cast<unsigned long long>(value.significand), value.exponent);
    return buffer;
}

// Infinities match on sign alone, since their significand and exponent carry nothing. A zero
// significand matches whatever the exponent, but the sign still counts, so +0 and -0 differ. Every
// other value needs significand, sign and exponent equal.
bool same(const Extended& a, const Extended& b) {
    if (a.infinite || b.infinite) return a.infinite == b.infinite && a.negative == b.negative;
    return a.significand == b.significand && a.negative == b.negative && (a.significand == 0 || a.exponent == b.exponent);
}

// Floats are compared through their bit patterns rather than with ==, so a result of -0 against +0
// fails, and so would any NaN.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// One labelled argument; the label is streamed into every failing expectation so a table row can
// be found without its index.
struct Row {
    const char* label;
    double argument;
};

// Every precision the computation may use must round to the reference, and
// its approximation must lie within the stated bound (2^8 units).
void check_attempts(const char* label, bool logarithm, double argument, const Extended& expected) {
    // Each precision is checked on its own: a wider attempt that happens to round right does not
    // excuse a narrower one that does not, and the error bound of 256 units must hold at 2, 4 and
    // 6 words alike.
    for (const int words : {2, 4, 6}) {
        const ExtendedAttempt attempt =
            logarithm ? extended_log_attempt(argument, words) : extended_atan_attempt(argument, words);
        EXPECT_TRUE(same(attempt.rounded, expected)) << label << " at " << words << " words: " << text(attempt.rounded);
        EXPECT_LT(error_in_units(attempt, words, logarithm, argument), 256.0) << label << " at " << words << " words";
    }
}

// Arguments at the edges of the argument reduction. These include ulps on either side of 1 and of
// powers of two, subnormals, the sqrt 2 point where the significand is halved, the table
// boundaries, the ArcCosh arguments x + sqrt(x^2 - 1) and near-ties of the 64-bit rounding.
const Row log_rows[] = {
    {"1: exactly 0", 1.0},
    {"one ulp above 1", 0x1.0000000000001p+0},
    {"one ulp below 1", 0x1.fffffffffffffp-1},
    {"1 + 2^-30", 0x1.00000004p+0},
    {"1 - 2^-30", 0x1.fffffff8p-1},
    {"2: ln 2", 2.0},
    {"0.5: -ln 2", 0.5},
    {"power of two 2^100", 0x1p+100},
    {"power of two 2^-600", 0x1p-600},
    {"just below 2^20", 0x1.fffffffffffffp+19},
    {"just above 2^20", 0x1.0000000000001p+20},
    {"just below 2^-1: e ln 2 against ln m at e = -1", 0x1.fffffffffffffp-2},
    {"smallest subnormal", 0x0.0000000000001p-1022},
    {"largest subnormal", 0x0.fffffffffffffp-1022},
    {"smallest normal", 0x1p-1022},
    {"largest double", DBL_MAX},
    {"significand just below sqrt 2 (no halving)", 0x1.6a09e667f3bccp+0},
    {"significand just above sqrt 2 (halved)", 0x1.6a09e667f3bcdp+0},
    {"table boundary 1 + 1/256 (between k = 0 and 1)", 0x1.01p+0},
    {"just above it", 0x1.0100000000001p+0},
    {"table boundary 1 + 3/256, k = 1 against 2 atanh s", 0x1.03p+0},
    {"table boundary 1 - 1/256", 0x1.fep-1},
    {"ArcCosh of 1: argument 1", 1.0},
    {"ArcCosh argument of 1 + 2^-23", 1.0 + 0x1p-23 + std::sqrt((1.0 + 0x1p-23) * (1.0 + 0x1p-23) - 1.0)},
    {"ArcCosh argument of FLT_MAX", static_cast<double>(FLT_MAX) + std::sqrt(static_cast<double>(FLT_MAX) * FLT_MAX - 1.0)},
    // Found by tests/numeric/find_near_ties.py: the 64-bit rounding.
    {"log 64-bit near-tie (1 + k 2^-52): 2^-18 unit above the midpoint", 0x1.0000000481359p+0},
    {"log 64-bit near-tie (1 + k 2^-52): 2^-16 unit above the midpoint", 0x1.00000007d63f1p+0},
    {"log 64-bit near-tie (1 + k 2^-52): 2^-17 unit below the midpoint", 0x1.00000000ce0dbp+0},
    {"log 64-bit near-tie (1 + k 2^-52): 2^-17 unit below the midpoint", 0x1.00000007afcddp+0},
    {"log 64-bit near-tie ([0.5, 4)): 2^-17 unit above the midpoint", 0x1.a108b024cd81cp+0},
    {"log 64-bit near-tie ([0.5, 4)): 2^-15 unit above the midpoint", 0x1.0407f2107b492p+0},
    {"log 64-bit near-tie ([0.5, 4)): 2^-19 unit below the midpoint", 0x1.ec658dfeaf7e3p+0},
    {"log 64-bit near-tie ([0.5, 4)): 2^-16 unit below the midpoint", 0x1.be669acf07136p+1},
    {"log 64-bit near-tie (ArcCosh arguments): 2^-17 unit above the midpoint", 0x1.17813d64f0302p+14},
    {"log 64-bit near-tie (ArcCosh arguments): 2^-15 unit above the midpoint", 0x1.cfc16c68d2428p+11},
    {"log 64-bit near-tie (ArcCosh arguments): 2^-16 unit below the midpoint", 0x1.fbc2a520567c2p+11},
    {"log 64-bit near-tie (ArcCosh arguments): 2^-15 unit below the midpoint", 0x1.ab572a7a2aca8p+13},
};

// Signed zeros and infinities, the switch to the reciprocal branch just above 1, tiny arguments
// where atan x rounds to x, huge ones near pi/2, table boundaries of both branches and 64-bit
// near-ties.
const Row atan_rows[] = {
    {"+0", 0.0},
    {"-0", -0.0},
    {"+inf: pi/2", inf},
    {"-inf: -pi/2", -inf},
    {"1: pi/4", 1.0},
    {"-1", -1.0},
    {"one ulp below 1", 0x1.fffffffffffffp-1},
    {"one ulp above 1 (the reciprocal branch)", 0x1.0000000000001p+0},
    {"smallest subnormal: atan x rounds to x", 0x0.0000000000001p-1022},
    {"smallest normal", -0x1p-1022},
    {"tiny 2^-33: the cubic term below the 64th bit", 0x1.5555555555555p-33},
    {"small 2^-20: the cubic term inside the 64 bits", 0x1.23456789abcdep-20},
    {"largest double: pi/2 - 1/x", DBL_MAX},
    {"2^53", 0x1p+53},
    {"-2^1000", -0x1p+1000},
    {"table boundary 1/256 (between k = 0 and 1)", 0x1p-8},
    {"table boundary 3/256", 0x1.8p-7},
    {"reciprocal table boundary 256 (1/x = 1/256)", 256.0},
    {"just above it", 0x1.0000000000001p+8},
    {"2: atan c at k = 64 of the reciprocal", 2.0},
    // Found by tests/numeric/find_near_ties.py: the 64-bit rounding.
    {"atan 64-bit near-tie ([0, 2)): 2^-14 unit above the midpoint", 0x1.552c95ffd40f8p-1},
    {"atan 64-bit near-tie ([0, 2)): 2^-14 unit above the midpoint", 0x1.0ca0c544bc5dep-1},
    {"atan 64-bit near-tie ([0, 2)): 2^-19 unit below the midpoint", 0x1.0a03cd09df64fp+0},
    {"atan 64-bit near-tie ([0, 2)): 2^-17 unit below the midpoint", 0x1.c4f0602d7646cp-1},
    {"atan 64-bit near-tie (tiny): 2^-14 unit above the midpoint", 0x1.f44d7020d9e62p-26},
    {"atan 64-bit near-tie (tiny): 2^-14 unit above the midpoint", 0x1.03c084fb2fd6cp-25},
    {"atan 64-bit near-tie (tiny): 2^-16 unit below the midpoint", 0x1.581c6bcbb08fap-27},
    {"atan 64-bit near-tie (tiny): 2^-16 unit below the midpoint", 0x1.fc4e8b5f68849p-29},
    {"atan 64-bit near-tie (large): 2^-19 unit above the midpoint", 0x1.ee7131149eab7p+19},
    {"atan 64-bit near-tie (large): 2^-18 unit above the midpoint", 0x1.5dcd2f1402434p+13},
    {"atan 64-bit near-tie (large): 2^-18 unit below the midpoint", 0x1.07ae44cbdac95p+9},
    {"atan 64-bit near-tie (large): 2^-17 unit below the midpoint", 0x1.cd205520664a2p+8},
};

// The full result must match MPFR, and its single rounding must match the reference rounding of
// the MPFR value, so a wrong log cannot be hidden by a single rounding that agrees with itself.
TEST(ExtendedMath, LogOfTheTableAgreesWithMpfr) {
    for (const Row& row : log_rows) {
        const Extended expected = reference_log(row.argument);
        const Extended got = extended_log(row.argument);
        EXPECT_TRUE(same(got, expected)) << row.label << ": " << text(got) << " for " << text(expected);
        EXPECT_EQ(bits(round_to_single(got)), bits(reference_single(expected))) << row.label;
        // An argument of 1 is left out of the precision checks; its log is exactly zero.
        if (row.argument != 1.0) check_attempts(row.label, true, row.argument, expected);
    }
    // +inf has no row because reference_log is not consulted for it; only the infinite flag is
    // checked.
    EXPECT_TRUE(extended_log(inf).infinite);
}

TEST(ExtendedMath, AtanOfTheTableAgreesWithMpfr) {
    for (const Row& row : atan_rows) {
        const Extended expected = reference_atan(row.argument);
        const Extended got = extended_atan(row.argument);
        EXPECT_TRUE(same(got, expected)) << row.label << ": " << text(got) << " for " << text(expected);
        // Zeros and infinities skip the per-precision checks and are tested only through the final
        // result.
        if (row.argument != 0.0 && std::isfinite(row.argument)) check_attempts(row.label, false, row.argument, expected);
    }
}

// 24-bit rounding of ln x: exact ties of the 64-bit result between two
// singles, and results next to such a midpoint that a rounding through a
// double would carry onto it.
enum class TieKind { exact_tie, double_rounding_trap };
// The kind says which property the row must show beyond agreeing with MPFR: an exact tie or a
// double-rounding trap.
struct TieRow {
    const char* label;
    double argument;
    TieKind kind;
};

const TieRow single_tie_rows[] = {
    // Found by tests/numeric/find_near_ties.py.
    {"log 24-bit exact tie of the 64-bit result: to even is up", 0x1.6ab24d3dfd2aep+9, TieKind::exact_tie},
    {"log 24-bit exact tie of the 64-bit result: to even is up", 0x1.d0777327617b6p+12, TieKind::exact_tie},
    {"log 24-bit exact tie of the 64-bit result: to even is down", 0x1.0b23425b37eb5p+3, TieKind::exact_tie},
    {"log 24-bit exact tie of the 64-bit result: to even is down", 0x1.ba82a9ff8dcefp+14, TieKind::exact_tie},
    {"log 24-bit double-rounding trap: 64-bit result just above a single midpoint, its double on it, the tie the other way", 0x1.a1245c3d66df9p+12, TieKind::double_rounding_trap},
    {"log 24-bit double-rounding trap: 64-bit result just below a single midpoint, its double on it, the tie the other way", 0x1.1ba433a28faa2p+13, TieKind::double_rounding_trap},
    {"log 24-bit double-rounding trap: 64-bit result just below a single midpoint, its double on it, the tie the other way", 0x1.1ba433a28faa1p+13, TieKind::double_rounding_trap},
    {"log 24-bit double-rounding trap: 64-bit result just below a single midpoint, its double on it, the tie the other way", 0x1.346023d07994ep+4, TieKind::double_rounding_trap},
};

TEST(ExtendedMath, LogRoundsToSingleOnceAtTies) {
    for (const TieRow& row : single_tie_rows) {
        const Extended value = extended_log(row.argument);
        // ASSERT stops this row here: if the 64-bit value were wrong, the tie and trap checks
        // below would test a different number.
        ASSERT_TRUE(same(value, reference_log(row.argument))) << row.label;
        const float single = round_to_single(value);
        EXPECT_EQ(bits(single), bits(reference_single(value))) << row.label;
        // The row is what its label says: an exact midpoint has 39 zero bits
        // after the 25th; a trap differs from the rounding through a double.
        if (row.kind == TieKind::exact_tie) {
            // The mask (1 << 40) - 1 keeps the 40 bits that a 24-bit rounding of a 64-bit
            // significand drops. An exact midpoint leaves exactly the top one of them set:
            // 0x8000000000.
            EXPECT_EQ(value.significand & ((1ull << 40) - 1), 1ull << 39) << row.label;
        } else {
            // A trap row must really be one: rounding the 64-bit value to a double first and then
            // to float has to give a different single than the direct rounding.
            EXPECT_NE(bits(static_cast<float>(round_to_double(value))), bits(single)) << row.label;
        }
    }
}

TEST(ExtendedMath, WorkedExamplesOfTheLoopDesign) {
    // The arguments as the loop design forms them, from its singles.
    const auto arccosh_argument = [](float cosh_arg) {
        // The product of the single with itself is formed in double, and the 1.0f is widened, so
        // the argument is the double that x + sqrt(x^2 - 1) gives when built from singles.
        return std::sqrt(static_cast<double>(cosh_arg) * cosh_arg - 1.0f) + cosh_arg;
    };
    const double first = arccosh_argument(199.0f);
    EXPECT_TRUE(same(extended_log(first), reference_log(first)));
    // Beyond agreeing with MPFR, the first example is pinned to a fixed single bit pattern.
    EXPECT_EQ(bits(round_to_single(extended_log(first))), 0x40BF90F7u);

    const double second = arccosh_argument(std::bit_cast<float>(0x44990BD8u));
    EXPECT_TRUE(same(extended_log(second), reference_log(second)));
    EXPECT_EQ(bits(round_to_single(extended_log(second))), bits(reference_single(reference_log(second))));

    // The angles of the two lengths: XHP / Z0HP.
    const double first_angle = 50.0 / static_cast<double>(std::bit_cast<float>(0x43B3780Fu));
    const double second_angle =
        static_cast<double>(std::bit_cast<float>(0x4274F2F0u)) / std::bit_cast<float>(0x43E9F00Fu);
    EXPECT_TRUE(same(extended_atan(first_angle), reference_atan(first_angle)));
    EXPECT_TRUE(same(extended_atan(second_angle), reference_atan(second_angle)));
    // The lengths the loop design makes of them are checked by the loop
    // design's own tests.
}

// The rounding step on made-up approximations: the bound of 2^8 units
// around a midpoint is where it gives up, carries and ties.
TEST(ExtendedMath, RoundingStepDecidesOutsideTheBound) {
    const std::uint64_t half = 1ull << 63;
    const std::uint64_t ones = ~0ull;
    struct Case {
        const char* label;
        int count;
        std::uint64_t words[6];
        bool decided;
        std::uint64_t significand;  // of the rounding
        int exponent;
    };
    // Each row is the top significand word followed by the rest of the approximation. The margin
    // is counted in units of the last word at every precision: at 4 words, half + 255 stays open
    // while half + 2^64 decides. Exactly 256 units is still open and 257 decides. Undecided rows
    // still name the candidate rounding, nearest with ties to even; the all-ones row carries to
    // 2^64, which comes back as 2^63 with the exponent one higher, -62 instead of -63.
    const Case cases[] = {
        {"2 words: 257 units above half, up", 2, {0x8000000000000001, half + 257}, true, 0x8000000000000002, -63},
        {"2 words: 256 units above half, open", 2, {0x8000000000000001, half + 256}, false, 0x8000000000000002, -63},
        {"2 words: 256 units below half, open", 2, {0x8000000000000001, half - 256}, false, 0x8000000000000001, -63},
        {"2 words: 257 units below half, down", 2, {0x8000000000000001, half - 257}, true, 0x8000000000000001, -63},
        {"2 words: exact half, odd: up to even", 2, {0x8000000000000001, half}, false, 0x8000000000000002, -63},
        {"2 words: exact half, even: stays", 2, {0x8000000000000002, half}, false, 0x8000000000000002, -63},
        {"2 words: all ones, above half: carries", 2, {ones, half + 300}, true, half, -62},
        {"2 words: just above 0 of the rest, down", 2, {0x8000000000000001, 1}, true, 0x8000000000000001, -63},
        {"4 words: rest half - 1, open", 4, {half, half - 1, ones, ones}, false, half, -63},
        {"4 words: rest half - 2^64, decided down", 4, {half, half - 1, ones - 1, ones}, true, half, -63},
        {"4 words: rest half + 2^64, decided up", 4, {half, half, 1, 0}, true, half + 1, -63},
        {"4 words: rest half + 255, open", 4, {half, half, 0, 255}, false, half + 1, -63},
        {"6 words: rest half + 2^128, decided up", 6, {half, half, 1, 0, 0, 0}, true, half + 1, -63},
        {"6 words: rest half - 256, open", 6, {half, half - 1, ones, ones, ones, ones - 255}, false, half, -63},
    };
    for (const Case& c : cases) {
        // Each case runs for both signs with the same expected significand, and the sign must pass
        // through unchanged. Rounding to nearest acts on the magnitude.
        for (const bool negative : {false, true}) {
            // The exponent argument is 0 in every case, so the expected exponents (-63, or -62
            // after a carry) come from the normalisation alone.
            const ExtendedAttempt attempt = round_approximation(c.words, c.count, 0, negative);
            EXPECT_EQ(attempt.decided, c.decided) << c.label;
            EXPECT_EQ(attempt.rounded.significand, c.significand) << c.label;
            EXPECT_EQ(attempt.rounded.exponent, c.exponent) << c.label;
            EXPECT_EQ(attempt.rounded.negative, negative) << c.label;
        }
    }
}

TEST(ExtendedMath, RandomLogAndAtanAgreeWithMpfr) {
    std::mt19937_64 random(1212);
    int undecided = 0;
    for (int index = 0; index < 100000; ++index) {
        const double x = reference::random_log_argument(random);
        const Extended got = extended_log(x);
        // ASSERT rather than EXPECT ends the loop on the first failure instead of flooding the
        // output over 100000 draws.
        ASSERT_TRUE(same(got, reference_log(x))) << std::hexfloat << x << ": " << text(got);
        ASSERT_EQ(bits(round_to_single(got)), bits(reference_single(got))) << std::hexfloat << x;
        const double y = reference::random_atan_argument(random);
        ASSERT_TRUE(same(extended_atan(y), reference_atan(y))) << std::hexfloat << y;
        // Only every tenth draw probes the 2-word attempts, 10000 of each function, which keeps
        // the test fast while still making an undecided case visible.
        if (index % 10 == 0) {
            if (x != 1.0 && !extended_log_attempt(x, 2).decided) ++undecided;
            if (y != 0.0 && !extended_atan_attempt(y, 2).decided) ++undecided;
        }
    }
    // The 2-word approximation decides nearly always (odds of 2^-54 per call).
    EXPECT_EQ(undecided, 0);
}

TEST(ExtendedMath, ErrorOfEveryPrecisionStaysInsideTheBound) {
    std::mt19937_64 random(31);
    // Indexed by function (0 log, 1 atan) and level (0, 1, 2 for 2, 4, 6 words), these keep the
    // largest error seen, so the printout shows how close each precision comes to the bound.
    double worst[2][3] = {};
    for (int index = 0; index < 3000; ++index) {
        const double x = reference::random_log_argument(random);
        const double y = reference::random_atan_argument(random);
        for (int level = 0; level < 3; ++level) {
            const int words = 2 + 2 * level;
            if (x != 1.0) {
                const ExtendedAttempt attempt = extended_log_attempt(x, words);
                // Before its error is measured, each precision must already round to the reference
                // on its own.
                ASSERT_TRUE(same(attempt.rounded, reference_log(x))) << std::hexfloat << x << " at " << words;
                worst[0][level] = std::max(worst[0][level], error_in_units(attempt, words, true, x));
            }
            if (y != 0.0) {
                const ExtendedAttempt attempt = extended_atan_attempt(y, words);
                ASSERT_TRUE(same(attempt.rounded, reference_atan(y))) << std::hexfloat << y << " at " << words;
                worst[1][level] = std::max(worst[1][level], error_in_units(attempt, words, false, y));
            }
        }
    }
    for (int function = 0; function < 2; ++function) {
        for (int level = 0; level < 3; ++level) {
            EXPECT_LT(worst[function][level], 256.0) << (function == 0 ? "log" : "atan") << " at " << 2 + 2 * level;
        }
    }
    std::printf("largest error in units of the last place (2, 4, 6 words): log %.1f %.1f %.1f, atan %.1f %.1f %.1f\n",
                worst[0][0], worst[0][1], worst[0][2], worst[1][0], worst[1][1], worst[1][2]);
}

TEST(ExtendedMath, RoundToSingleAgreesWithMpfrOverTheWholeRange) {
    // Random significands at exponents from far below the subnormal singles
    // to beyond the largest, and significands whose 40 dropped bits are an
    // exact tie or one unit off it.
    std::mt19937_64 random(77);
    for (int index = 0; index < 100000; ++index) {
        Extended value;
        // Setting the top bit makes the significand normalised, as the rounding expects of a
        // 64-bit value.
        value.significand = random() | (1ull << 63);
        switch (index % 4) {
        // Case 1 makes the 40 dropped bits an exact tie, 0x8000000000. Cases 2 and 3 place them
        // one unit below and above it. Case 0 keeps the random bits.
        case 1: value.significand = (value.significand & ~((1ull << 40) - 1)) | (1ull << 39); break;
        case 2: value.significand = (value.significand & ~((1ull << 40) - 1)) | ((1ull << 39) - 1); break;
        case 3: value.significand = (value.significand & ~((1ull << 40) - 1)) | ((1ull << 39) + 1); break;
        default: break;
        }
        // Taking r in 0..299, the exponent runs from -223 to 76, so the top bit sits at 2^(r -
        // 160). That reaches below the smallest subnormal single, 2^-149, and above the largest
        // finite single, which lies below 2^128.
        value.exponent = -63 + static_cast<int>(random() % 300) - 160;  // tops from 2^-160 to 2^139
        value.negative = (random() & 1) != 0;
        // The comparison is on bits, so the sign of a zero and of an infinity must agree with the
        // reference as well.
        ASSERT_EQ(bits(round_to_single(value)), bits(reference_single(value)))
            << text(value) << " gave " << round_to_single(value);
    }
}

}  // namespace
}  // namespace hairpin
