// The roundings out of extended precision (numeric/extended_math.cpp):
// round_to_single against the IEEE rules, and round_product_to_double
// against the exact product in quad precision where the compiler has it.
// The logarithm and the arctangent themselves are checked against MPFR in
// tests/numeric/extended_math_test.cpp.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "case_name.h"
#include "numeric/extended_math.h"

namespace hairpin {
namespace {

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

#if defined(__SIZEOF_FLOAT128__)
Extended extended(std::uint64_t significand, int exponent) { return Extended{significand, exponent, false, false}; }

// The exact value of an extended number in quad precision (113 bits hold
// the 64-bit significand; the scaling by powers of two stays exact).
__float128 quad(Extended value) {
    __float128 result = static_cast<__float128>(value.significand);
    for (int exponent = value.exponent; exponent != 0;) {
        const int step = exponent > 1000 ? 1000 : (exponent < -1000 ? -1000 : exponent);
        __float128 power = 1;
        for (int index = 0; index < (step < 0 ? -step : step); ++index) power *= 2;
        result = step < 0 ? result / power : result * power;
        exponent -= step;
    }
    return value.negative ? -result : result;
}

TEST(ExtendedRounding, ProductIsRoundedOnceToDouble) {
    // The quad product of a 64-bit and a 24-bit significand is exact, and its
    // conversion to double is the single rounding wanted.
    std::mt19937_64 random(20261212);
    int double_roundings_seen = 0;
    for (int index = 0; index < 200000; ++index) {
        const Extended value = extended(random() | (1ull << 63), -63 - static_cast<int>(random() % 8));
        const float factor = std::ldexp(static_cast<float>((random() >> 40) | (1u << 23)), -static_cast<int>(random() % 40));
        const double expected = static_cast<double>(quad(value) * static_cast<__float128>(factor));
        ASSERT_EQ(round_product_to_double(value, factor), expected) << index;
        if (round_to_double(value) * static_cast<double>(factor) != expected) ++double_roundings_seen;
    }
    // Rounding the extended value to double first, then the product, rounds
    // twice and is wrong now and then; the cases above included some of those.
    EXPECT_GT(double_roundings_seen, 0);
}

// Products that round into the subnormal doubles (down to a tie at half the
// smallest one), that overflow, and operands that are themselves subnormal.
struct ProductEdgeCase {
    const char* label;
    Extended extended;
    float factor;
};

constexpr std::uint64_t top = 1ull << 63;
constexpr std::uint64_t max_significand = ~0ull;  // 1 - 2^-64 at exponent -64

const ProductEdgeCase product_edge_cases[] = {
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

class ProductAtTheEdgesOfTheDoubleRange : public ::testing::TestWithParam<ProductEdgeCase> {};

TEST_P(ProductAtTheEdgesOfTheDoubleRange, IsTheQuadProductRoundedOnceForEverySign) {
    // The quad product stays exact for all of these.
    const ProductEdgeCase& c = GetParam();
    for (const bool extended_negative : {false, true}) {
        for (const float factor_sign : {1.0f, -1.0f}) {
            Extended value = c.extended;
            value.negative = extended_negative;
            const float factor = c.factor * factor_sign;
            const double expected = static_cast<double>(quad(value) * static_cast<__float128>(factor));
            const double got = round_product_to_double(value, factor);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                << (extended_negative ? "negative" : "positive") << " extended, factor sign " << factor_sign << " ("
                << got << " for " << expected << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ExtendedRounding, ProductAtTheEdgesOfTheDoubleRange, ::testing::ValuesIn(product_edge_cases),
                         test::LabelName());
#endif

// value = significand * 2^exponent; the expected singles follow from the
// IEEE rules: ties to even, subnormals by steps of 2^-149, 2^128 and up after
// rounding infinite.
struct SingleCase {
    const char* label;
    std::uint64_t significand;
    int exponent;
    std::uint32_t expected;  // of the positive value
};

constexpr std::uint64_t largest_24 = (1ull << 24) - 1;

const SingleCase single_cases[] = {
    {"2^-150, a tie between 0 and 2^-149: 0", 1ull << 63, -213, 0x00000000},
    {"just above 2^-150: 2^-149", (1ull << 63) + 1, -213, 0x00000001},
    {"1.5 * 2^-150: 2^-149", 3ull << 62, -213, 0x00000001},
    {"2^-151: 0", 1ull << 63, -214, 0x00000000},
    {"2.5 * 2^-149, a subnormal tie: down to even 2 * 2^-149", 5ull << 61, -211, 0x00000002},
    {"largest subnormal + half a step, a tie: up to the smallest normal", largest_24 << 40, -190, 0x00800000},
    {"FLT_MAX exactly", largest_24 << 40, 64, 0x7F7FFFFF},
    {"FLT_MAX + half an ulp, a tie: up to 2^128, infinite", ((1ull << 25) - 1) << 39, 64, 0x7F800000},
    {"just below that tie: FLT_MAX", (((1ull << 25) - 1) << 39) - 1, 64, 0x7F7FFFFF},
    {"1 + 2^-24, a tie: down to even 1", ((1ull << 24) + 1) << 39, -63, 0x3F800000},
    {"1 + 3 * 2^-24, a tie: up to even 1 + 2^-22", ((1ull << 24) + 3) << 39, -63, 0x3F800002},
    {"1 + 2^-24 + 2^-63, just above the tie: 1 + 2^-23", (((1ull << 24) + 1) << 39) + 1, -63, 0x3F800001},
    {"2^200: infinite", 1ull << 63, 137, 0x7F800000},
    {"2^-400: 0", 1ull << 63, -463, 0x00000000},
};

class RoundToSingle : public ::testing::TestWithParam<SingleCase> {};

TEST_P(RoundToSingle, RoundsOnceWithEitherSign) {
    const SingleCase& c = GetParam();
    for (const bool negative : {false, true}) {
        const Extended value{c.significand, c.exponent, negative, false};
        const std::uint32_t expected = c.expected | (negative ? 0x80000000u : 0u);
        EXPECT_EQ(bits(round_to_single(value)), expected) << (negative ? "negative" : "positive");
    }
}

INSTANTIATE_TEST_SUITE_P(ExtendedRounding, RoundToSingle, ::testing::ValuesIn(single_cases), test::LabelName());

TEST(ExtendedRounding, SignedZeroAndInfinitiesToSingle) {
    EXPECT_EQ(bits(round_to_single(Extended{0, 0, true, false})), 0x80000000u);
    EXPECT_EQ(bits(round_to_single(Extended{0, 0, false, true})), 0x7F800000u);
    EXPECT_EQ(bits(round_to_single(Extended{0, 0, true, true})), 0xFF800000u);
}

// Zeros and infinities in the product: as IEEE multiplication gives it.
struct ZeroInfinityProductCase {
    const char* label;
    Extended extended;
    float factor;
    double expected;
};

const ZeroInfinityProductCase zero_infinity_product_cases[] = {
    {"1 * -0", extended_from_double(1.0), -0.0f, -0.0},
    {"-0 * -3", extended_from_double(-0.0), -3.0f, 0.0},
    {"-inf * 2", extended_from_double(-std::numeric_limits<double>::infinity()), 2.0f,
     -std::numeric_limits<double>::infinity()},
    {"1 * inf", extended_from_double(1.0), std::numeric_limits<float>::infinity(),
     std::numeric_limits<double>::infinity()},
    {"-inf * -inf", extended_from_double(-std::numeric_limits<double>::infinity()),
     -std::numeric_limits<float>::infinity(), std::numeric_limits<double>::infinity()},
};

class ProductWithZerosAndInfinities : public ::testing::TestWithParam<ZeroInfinityProductCase> {};

TEST_P(ProductWithZerosAndInfinities, IsAsIeeeMultiplicationGivesIt) {
    const ZeroInfinityProductCase& c = GetParam();
    const double got = round_product_to_double(c.extended, c.factor);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.expected));
}

INSTANTIATE_TEST_SUITE_P(ExtendedRounding, ProductWithZerosAndInfinities, ::testing::ValuesIn(zero_infinity_product_cases),
                         test::LabelName());

TEST(ExtendedRounding, ProductOfZeroAndInfinityOrOfNanIsNan) {
    const Extended one = extended_from_double(1.0);
    const Extended negative_zero = extended_from_double(-0.0);
    const Extended infinity = extended_from_double(-std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(round_product_to_double(infinity, 0.0f)));
    EXPECT_TRUE(std::isnan(round_product_to_double(negative_zero, std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(round_product_to_double(one, std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace hairpin
